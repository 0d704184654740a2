#include "ui/form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRawFont>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyleOptionButton>

#include <algorithm>

#include "ui/application.h"
#include "ui/controls.h"

namespace ui {
namespace {

constexpr int kDesignTextHeight = 13;
const QString kFontFamily = QStringLiteral("Tahoma");
constexpr int kFontPointSize = 8;

// Where distributions install the free Tahoma-compatible face without announcing it to the
// system's font configuration (Debian and Ubuntu: fonts-wine, in /usr/share), relative to
// the data folders of the desktop.
const QString kTahomaFile = QStringLiteral("wine/fonts/tahoma.ttf");

// Asks the font database for the family rather than matching a font: matching loads a face,
// that of whatever stands in for a missing family, only for it to be dropped again when the
// free face is registered.
void RegisterTahomaIfMissing() {
    if (QFontDatabase::families().contains(kFontFamily)) {
        return;
    }
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, kTahomaFile);
    if (!file.isEmpty()) {
        QFontDatabase::addApplicationFont(file);
    }
}

// Every window uses the window font, so one measurement serves them all.
double WindowScale() {
    static const double scale = static_cast<double>(TextHeight(WindowFont())) / kDesignTextHeight;
    return scale;
}

// How many times wider (or taller) a control's room must become for its text to show whole:
// above 1 where the text is cut off or runs into its neighbour, at most 1 where it fits. A
// half pixel on top keeps the rounding of the scaled layout from undoing the growth.
double Growth(int needed, int room) {
    if (needed <= room) {
        return 1.0;
    }
    return room > 0 ? (needed + 0.5) / room : 2.0;
}

// Where a label's text must end: at the nearest control to its right on its line, or at the
// inside edge of its parent. Hidden controls count, as they can be shown.
int RightLimit(const QLabel* label) {
    const QRect line = label->geometry();
    int limit = label->parentWidget()->contentsRect().right() + 1;
    for (const QObject* child : label->parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling != nullptr && sibling != label && sibling->x() > line.x() &&
            sibling->y() <= line.bottom() && sibling->geometry().bottom() >= line.y()) {
            limit = std::min(limit, sibling->x());
        }
    }
    return limit;
}

double LabelGrowth(const QLabel* label) {
    const QSize text = label->sizeHint();
    return std::max(Growth(text.width(), RightLimit(label) - label->x()),
                    Growth(text.height(), label->height()));
}

// Radio buttons and push buttons keep the indicator, bevel and margins of the style beside
// their text, which do not grow with the layout.
double ButtonGrowth(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    const QRect contents = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
    const int beside_text = button->width() - contents.width();
    const QFontMetrics metrics = button->fontMetrics();
    return std::max(
        Growth(metrics.horizontalAdvance(button->text()) + beside_text, button->width()),
        Growth(metrics.height(), contents.height()));
}

double TextGrowth(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return LabelGrowth(label);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return ButtonGrowth(button);
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        return Growth(frame->minimumSizeHint().width(), frame->width());
    }
    if (const auto* panel = qobject_cast<const TPanel*>(control)) {
        return Growth(panel->fontMetrics().horizontalAdvance(panel->Caption()),
                      panel->contentsRect().width());
    }
    return 1.0;
}

quint16 BigEndian16(const QByteArray& table, qsizetype offset) {
    return static_cast<quint16>((static_cast<quint8>(table[offset]) << 8) |
                                static_cast<quint8>(table[offset + 1]));
}

}  // namespace

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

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

TForm::TForm(const forms::Window& description)
    : description_(description),
      scroller_(new QScrollArea(this)),
      client_(new QWidget),
      scale_(WindowScale()) {
    setFont(WindowFont());
    setWindowTitle(Text(description.caption));

    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);  // only the controls are tab stops
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    client_->setObjectName(QStringLiteral("Client"));
    scroller_->setWidget(client_);
    setCentralWidget(scroller_);
    SizeToClient();
}

void TForm::SizeToClient() {
    // The scaled client, and the pixel more that rounding can give a control's scaled place
    // plus its scaled size at the right or bottom edge, so that no control leaves the client.
    QSize size(Scaled(description_.client_width), Scaled(description_.client_height));
    for (const Placement& placement : placements_) {
        if (placement.control->parentWidget() == client_) {
            const QRect at = placement.control->geometry();
            size = size.expandedTo(QSize(at.right() + 1, at.bottom() + 1));
        }
    }
    client_->setFixedSize(size);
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

void TForm::OpenFile(const platform::NativePath& /*file*/) {}

int TForm::Scaled(int design_pixels) const {
    return qRound(design_pixels * scale_);
}

QWidget* TForm::ParentOf(const forms::Control& described) const {
    if (described.parent == description_.name) {
        return client_;
    }
    for (const auto& [made, widget] : described_) {
        if (made->name == described.parent) {
            return widget;
        }
    }
    return nullptr;  // made before its parent: a window of its own, which the tests see
}

void TForm::Describe(QWidget* control, const forms::Control& described) {
    const forms::Rect& design = described.design;
    placements_.push_back({control, QRect(design.left, design.top, design.width, design.height)});
    Apply(placements_.back());
    described_.emplace_back(&described, control);
    if (described.hidden) {
        control->hide();
    }
    control->setEnabled(!described.disabled);
    if (auto* const button = qobject_cast<QAbstractButton*>(control); described.checked) {
        button->setChecked(true);
    }
    if (!described.tooltip.empty()) {
        control->setToolTip(Text(described.tooltip));
    }
    for (const forms::Control& label : description_.controls) {
        if (!described.label.empty() && label.name == described.label) {
            control->setAccessibleName(Text(label.caption));
        }
    }
}

void TForm::ArrangeAsDescribed() {
    std::vector<std::pair<const forms::Control*, QWidget*>> order = described_;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first->stack < b.first->stack; });
    for (const auto& [described, control] : order) {
        control->raise();  // in front of every sibling raised before it
    }
    std::erase_if(order, [](const auto& made) { return made.first->tab == 0; });
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first->tab < b.first->tab; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1].second, order[i].second);
    }
}

void TForm::Apply(const Placement& placement) const {
    const QRect& design = placement.design;
    // A label has no width of its own: it takes that of its text.
    const int width =
        design.width() == 0 ? placement.control->sizeHint().width() : Scaled(design.width());
    placement.control->setGeometry(Scaled(design.x()), Scaled(design.y()), width,
                                   Scaled(design.height()));
}

void TForm::FitTextsToFont() {
    // A few rounds at most: each grows the layout by exactly what the widest text lacks, and
    // only the rounding to whole pixels can leave a last pixel for the next.
    for (int round = 0; round < 3; ++round) {
        double growth = 1.0;
        for (const Placement& placement : placements_) {
            growth = std::max(growth, TextGrowth(placement.control));
        }
        if (growth <= 1.0) {
            break;
        }
        scale_ *= growth;
        for (const Placement& placement : placements_) {
            Apply(placement);
        }
    }
    SizeToClient();
}

void TForm::closeEvent(QCloseEvent* event) {
    // Every way of closing a window ends here; the application decides what closing means.
    event->ignore();
    Application()->CloseWindow(this);
}

}  // namespace ui
