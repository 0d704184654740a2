// Both windows laid out under one display condition, set by the environment the test runs in
// (scale factor, screen resolution, and whether the window font's face is installed): every
// control stands at its scaled design place, no text is cut off, and no control runs into
// another. TARVIMO_TEST_FACE ("Tahoma", or another face that stands in for it),
// TARVIMO_TEST_SCALE (the device pixel ratio) and, on Windows, TARVIMO_TEST_WINDOWS (the
// version the system reports, "11" for Windows 11) say which condition the run is meant to
// be, so that a condition that did not take effect fails instead of passing unnoticed.

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"

namespace {

const QString kDesignFace = QStringLiteral("Tahoma");

// Whether the window font's face is drawn with the metrics the design was made with. Wine
// draws the free Tahoma, which stands in for Windows' own, a few pixels wider at 8 points
// than Windows does (and than FreeType does on Linux), so there the layout grows to fit.
bool FaceDrawnAsDesigned() {
#ifdef Q_OS_WIN
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
#else
    return true;
#endif
}

QString CaptionOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (auto* frame = qobject_cast<const QGroupBox*>(control)) {
        return frame->title();
    }
    if (auto* panel = qobject_cast<const ui::TPanel*>(control)) {
        return panel->Caption();
    }
    return {};
}

// The controls of a window, found by their names.
QList<QWidget*> Controls(const QWidget* window) {
    return window->findChildren<QWidget*>(QRegularExpression(
        QStringLiteral("^(Panel|Button|Label|RadioGroup|RadioButton|Edit|Memo)\\d+$")));
}

// A button as it draws itself, with its text and without it.
struct Drawing {
    explicit Drawing(QAbstractButton* button) {
        const QString text = button->text();
        with_text = button->grab().toImage();
        button->setText(QString());
        without_text = button->grab().toImage();
        button->setText(text);
    }

    // Where the text lies: the box of the pixels, in device pixels, that it changes.
    QRect Ink() const {
        QRect ink;
        for (int y = 0; y < with_text.height(); ++y) {
            for (int x = 0; x < with_text.width(); ++x) {
                if (with_text.pixel(x, y) != without_text.pixel(x, y)) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }

    // The columns of a push button's face, between its bevels: along the middle row of the
    // button without its text, as far out from the middle as the face's colour goes.
    QRect Face() const {
        const int y = without_text.height() / 2;
        const int middle = without_text.width() / 2;
        const QRgb face = without_text.pixel(middle, y);
        int left = middle;
        while (left > 0 && without_text.pixel(left - 1, y) == face) {
            --left;
        }
        int right = middle;
        while (right + 1 < without_text.width() && without_text.pixel(right + 1, y) == face) {
            ++right;
        }
        return QRect(QPoint(left, 0), QPoint(right, without_text.height() - 1));
    }

    QImage with_text;
    QImage without_text;
};

// Whether `button` shows its text whole, measured on what it draws rather than on the style's
// room for the text, which the layout itself is computed from: the text's ink must be exactly
// as large as that of the same text on a button of the same kind with room to spare, and on a
// push button it must lie between the bevels. The roomier button is larger by an even number
// of pixels that scales to whole device pixels, so that its text, centred or set at the left,
// falls on the device pixels in the same way.
bool TextDrawnWhole(QAbstractButton* button) {
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    QAbstractButton* const roomy =
        radio ? static_cast<QAbstractButton*>(
                    new ui::TRadioButton(button->parentWidget(), {}, button->text()))
              : new ui::TButton(button->parentWidget(), {}, button->text());
    roomy->resize(button->size() + QSize(40, 40));
    const QRect whole = Drawing(roomy).Ink();
    delete roomy;
    const Drawing drawing(button);
    const QRect ink = drawing.Ink();
    return !whole.isEmpty() && ink.size() == whole.size() &&
           (radio || drawing.Face().contains(ink));
}

// Where a control's text would not show whole: a description, or nothing.
QString CutText(QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    const auto fits = [&](const QString& text, const QRect& room) {
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    };
    const QString name = control->objectName();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return TextDrawnWhole(button) ? QString() : name + ": " + button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return fits(label->text(), label->contentsRect()) ? QString() : name + ": " + label->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.textAlignment = Qt::AlignLeft;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        return frame->rect().contains(title) && fits(frame->title(), title)
                   ? QString()
                   : name + ": " + frame->title();
    }
    if (const auto* panel = qobject_cast<const ui::TPanel*>(control)) {
        return fits(panel->Caption(), panel->contentsRect()) ? QString()
                                                             : name + ": " + panel->Caption();
    }
    return {};
}

// The main window's controls that the layout places, with their captions.
constexpr struct {
    const char* name;
    const char* caption;
} kCaptions[] = {
    {"Panel1", "Druckerauflösung"},
    {"Panel2", ""},
    {"Button1", "Werte berechnen"},
    {"Panel3", ""},
    {"Button3", "Ende"},
    {"Button4", "Info"},
    {"Label1", "Freier Wert in DPI:"},
    {"RadioGroup1", "Druckerauflösung in DPI"},
    {"RadioButton1", "4800"},
    {"RadioButton2", "3600"},
    {"RadioButton3", "2400"},
    {"RadioButton4", "9600"},
    {"RadioButton5", "7200"},
    {"RadioButton6", "1800"},
    {"RadioButton7", "1200"},
    {"RadioButton8", "600"},
    {"RadioButton9", "300"},
    {"RadioButton10", "freier Wert"},
    {"Edit1", ""},
    {"Label2", "Mögliche Drucker-DPI-Werte:"},
    {"Memo1", ""},
    {"Label3", "DPI-Wert eingeben:"},
    {"Edit2", ""},
    {"Label4", "Pixelzahl der längeren Bildseite:"},
    {"Edit3", ""},
    {"RadioGroup2", "Format / Ratio"},
    {"RadioButton11", "4 : 3 (Kompakt oder 4/3)"},
    {"RadioButton12", "3 : 2 (DSLR)"},
    {"Button2", "Ausdruckgröße berechnen:"},
    {"Label5", "Breite (in cm):"},
    {"Label7", "noch nicht berechnet"},
    {"Label6", "Höhe (in cm):"},
    {"Label8", "noch nicht berechnet"},
};

// A control's design place: its parent ("Client" for the window's client area) and its
// rectangle in design pixels.
struct DesignPlace {
    QString parent;
    QRect rect;
};

// The main window's design, by control, from the tests' table of it, which the page's tests
// read too (tests/cases/layout.json): a radio button's place is that of its "-box", and a
// label's width, given as null, reads as 0.
QHash<QString, DesignPlace> MainWindowDesign() {
    QFile file(QStringLiteral(TARVIMO_DESIGN_LAYOUT));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", TARVIMO_DESIGN_LAYOUT);
    }
    const QJsonObject controls = QJsonDocument::fromJson(file.readAll())
                                     .object()
                                     .value(QStringLiteral("controls"))
                                     .toObject();
    QHash<QString, DesignPlace> places;
    for (auto control = controls.begin(); control != controls.end(); ++control) {
        const QJsonArray entry = control.value().toArray();
        const QString parent = entry.at(0).toString();
        if (parent == QStringLiteral("Form1")) {
            continue;
        }
        const QJsonArray r = entry.at(1).toArray();
        QString name = control.key();
        name.remove(QRegularExpression(QStringLiteral("-box$")));
        places.insert(name,
                      {parent == QStringLiteral("Form2") ? QStringLiteral("Client") : parent,
                       QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(0), r.at(3).toInt())});
    }
    return places;
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theConditionIsInEffect();
    void atTheDesignScaleNothingMoves();
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void everyControlOfTheDesignIsChecked();
    void noTextIsCutOff_data();
    void noTextIsCutOff();
    void nothingOverlapsOrLeavesItsParent_data();
    void nothingOverlapsOrLeavesItsParent();
};

void LayoutTest::init() {
    QVERIFY(StartWindows());
    Form2->frei_an(Form2->RadioButton10);  // the free-value edit shown as well
}

void LayoutTest::cleanup() {
    ui::Application()->DestroyForms();
}

void LayoutTest::theConditionIsInEffect() {
    const QString face = QFontInfo(Form2->font()).family();
    if (qEnvironmentVariable("TARVIMO_TEST_FACE", kDesignFace) == kDesignFace) {
        QCOMPARE(face, kDesignFace);
    } else {
        QVERIFY2(face != kDesignFace, qPrintable(face));
    }
    QCOMPARE(QFontInfo(Form1->font()).family(), face);
    const double scale = qEnvironmentVariable("TARVIMO_TEST_SCALE", QStringLiteral("1")).toDouble();
    QCOMPARE(Form2->devicePixelRatioF(), scale);
#ifdef Q_OS_WIN
    if (qEnvironmentVariable("TARVIMO_TEST_WINDOWS") == u"11") {
        QVERIFY(QOperatingSystemVersion::current() >= QOperatingSystemVersion::Windows11);
    }
    // The layout is given at the classic metrics, which this style draws on every version.
    QCOMPARE(Form2->style()->name(), QStringLiteral("windowsvista"));
#endif
}

void LayoutTest::atTheDesignScaleNothingMoves() {
    const bool design_face = QFontInfo(Form2->font()).family() == kDesignFace;
    if (!design_face || !qFuzzyCompare(Form2->devicePixelRatioF(), 1.0)) {
        QSKIP("only the window font's own face at 96 DPI has the design's pixels");
    }
    if (!FaceDrawnAsDesigned()) {
        QSKIP("Wine draws the free Tahoma wider than the design's Tahoma");
    }
    // Every control's place is checked against the design's scale; here that scale is 1.
    QCOMPARE(Form2->findChild<QWidget*>(QStringLiteral("Client"))->size(), QSize(625, 407));
    QCOMPARE(Form1->findChild<QWidget*>(QStringLiteral("Client"))->size(), QSize(418, 281));
    QCOMPARE(Form2->Scaled(1000), 1000);
    QCOMPARE(Form1->Scaled(1000), 1000);
}

void LayoutTest::controlsStandWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("design");  // width 0: a label as wide as its text
    QTest::addColumn<QString>("caption");
    const QHash<QString, DesignPlace> places = MainWindowDesign();
    for (const auto& [name, caption] : kCaptions) {
        const DesignPlace place = places.value(QString::fromLatin1(name));
        QTest::newRow(name) << QString::fromLatin1(name) << place.parent << place.rect
                            << QString::fromUtf8(caption);
    }
}

void LayoutTest::everyControlOfTheDesignIsChecked() {
    QStringList designed = MainWindowDesign().keys();
    QStringList checked;
    for (const auto& row : kCaptions) {
        checked << QString::fromLatin1(row.name);
    }
    designed.sort();
    checked.sort();
    QCOMPARE(checked, designed);
}

void LayoutTest::controlsStandWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, design);
    QFETCH(QString, caption);
    QWidget* control = Control(name);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(CaptionOf(control), caption);
    const QRect at = control->geometry();
    QCOMPARE(at.topLeft(), QPoint(Form2->Scaled(design.x()), Form2->Scaled(design.y())));
    QCOMPARE(at.height(), Form2->Scaled(design.height()));
    const int width =
        design.width() == 0 ? control->sizeHint().width() : Form2->Scaled(design.width());
    QCOMPARE(at.width(), width);
}

void LayoutTest::noTextIsCutOff_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "Form2";
    QTest::newRow("info window") << "Form1";
}

void LayoutTest::noTextIsCutOff() {
    QFETCH(QString, window);
    QWidget* const form = window == "Form2" ? static_cast<QWidget*>(Form2) : Form1;
    // A focused control also draws its focus frame around the text.
    if (QWidget* focused = form->focusWidget()) {
        focused->clearFocus();
    }
    QStringList cut;
    for (QWidget* control : Controls(form)) {
        if (const QString text = CutText(control); !text.isEmpty()) {
            cut << text;
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void LayoutTest::nothingOverlapsOrLeavesItsParent_data() {
    noTextIsCutOff_data();
}

void LayoutTest::nothingOverlapsOrLeavesItsParent() {
    QFETCH(QString, window);
    const QList<QWidget*> controls =
        Controls(window == "Form2" ? static_cast<QWidget*>(Form2) : Form1);
    QCOMPARE(controls.size(), window == "Form2" ? 33 : 4);
    auto allowed = [](const QWidget* a, const QWidget* b) {
        const QString pair = a->objectName() + u'+' + b->objectName();
        // A radio button lies in front of its group's frame; "Werte berechnen" in front of
        // the list panel.
        static const QRegularExpression kAllowed(QStringLiteral(
            "^(RadioButton([1-9]|10)\\+RadioGroup1|RadioGroup1\\+RadioButton([1-9]|10)|"
            "RadioButton1[12]\\+RadioGroup2|RadioGroup2\\+RadioButton1[12]|"
            "Button1\\+Panel2|Panel2\\+Button1)$"));
        return a->window() == Form2 && kAllowed.match(pair).hasMatch();
    };
    for (QWidget* a : controls) {
        QVERIFY2(a->parentWidget()->rect().contains(a->geometry()), qPrintable(a->objectName()));
        for (QWidget* b : controls) {
            if (a != b && a->parentWidget() == b->parentWidget() &&
                a->geometry().intersects(b->geometry())) {
                QVERIFY2(allowed(a, b),
                         qPrintable(a->objectName() + " overlaps " + b->objectName()));
            }
        }
    }
}

TARVIMO_TEST_MAIN(LayoutTest)
#include "layout_test.moc"
