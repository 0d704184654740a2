#include "ui/form.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QRawFont>
#include <QScrollArea>

#include "ui/application.h"

namespace ui {
namespace {

constexpr int kDesignTextHeight = 13;
const QString kFontFamily = QStringLiteral("Tahoma");
constexpr int kFontPointSize = 8;

// Where distributions install the free Tahoma-compatible face without announcing it to
// the system's font configuration (Debian and Ubuntu: fonts-wine).
constexpr const char* kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf"};

void RegisterTahomaIfMissing() {
    if (QFontInfo(QFont(kFontFamily)).family() == kFontFamily) {
        return;
    }
    for (const char* file : kTahomaFiles) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0) {
            return;
        }
    }
}

// Every window uses the window font, so one measurement serves them all.
double WindowScale() {
    static const double scale = static_cast<double>(TextHeight(WindowFont())) / kDesignTextHeight;
    return scale;
}

quint16 BigEndian16(const QByteArray& table, qsizetype offset) {
    return static_cast<quint16>((static_cast<quint8>(table[offset]) << 8) |
                                static_cast<quint8>(table[offset + 1]));
}

}  // namespace

QFont WindowFont() {
    static const bool registered = (RegisterTahomaIfMissing(), true);
    Q_UNUSED(registered);
    QFont font(kFontFamily);
    font.setPointSize(kFontPointSize);
    return font;
}

int TextHeight(const QFont& font) {
    // The OS/2 table's usWinAscent and usWinDescent, at offsets 74 and 76.
    constexpr qsizetype kWinDescentEnd = 78;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (!raw.isValid() || os2.size() < kWinDescentEnd || raw.unitsPerEm() <= 0) {
        return QFontMetrics(font).height();
    }
    const double pixels_per_unit = raw.pixelSize() / raw.unitsPerEm();
    return qRound(BigEndian16(os2, 74) * pixels_per_unit) +
           qRound(BigEndian16(os2, 76) * pixels_per_unit);
}

TForm::TForm(const QString& caption, QSize design_client_size)
    : scroller_(new QScrollArea(this)), client_(new QWidget), scale_(WindowScale()) {
    setFont(WindowFont());
    setWindowTitle(caption);

    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);  // only the controls are tab stops
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setFixedSize(Scaled(design_client_size.width()), Scaled(design_client_size.height()));
    scroller_->setWidget(client_);
    setCentralWidget(scroller_);
    resize(client_->size());
}

void TForm::Show() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TForm::Close() {
    close();
}

int TForm::Scaled(int design_pixels) const {
    return qRound(design_pixels * scale_);
}

void TForm::Place(QWidget* control, QRect design) const {
    control->setGeometry(Scaled(design.x()), Scaled(design.y()), Scaled(design.width()),
                         Scaled(design.height()));
}

void TForm::PlaceLabel(QLabel* label, QPoint design) const {
    label->setGeometry(Scaled(design.x()), Scaled(design.y()), label->sizeHint().width(),
                       Scaled(kDesignTextHeight));
}

void TForm::closeEvent(QCloseEvent* event) {
    // Every way of closing a window ends here; the application decides what closing means.
    event->ignore();
    Application()->CloseWindow(this);
}

}  // namespace ui
