// The yardsticks for start-up: a bare Qt Widgets window of the main window's size with
// nothing of ours in it; with --text the same window showing one line of text in the program's
// window font, Tahoma 8 pt, which is what it costs the toolkit to bring up that font at all;
// and with --controls the same window holding the main window's controls (the same toolkit
// classes, texts, places and font, nothing else of ours), which is what the toolkit alone
// costs for them. Where the system's font configuration has no Tahoma, the free
// Tahoma-compatible face is registered from the desktop's data folders, as the program does.

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QWidget>

namespace {

QFont Tahoma8() {
    const QString family = QStringLiteral("Tahoma");
    if (!QFontDatabase::families().contains(family)) {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("wine/fonts/tahoma.ttf"));
        if (!file.isEmpty()) {
            QFontDatabase::addApplicationFont(file);
        }
    }
    QFont font(family);
    font.setPointSize(8);
    return font;
}

QFrame* Panel(QWidget* window, QRect place) {
    auto* panel = new QFrame(window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(place);
    return panel;
}

template <typename Control>
Control* Add(QWidget* parent, const char* text, QRect place) {
    auto* control = new Control(QString::fromUtf8(text), parent);
    control->setGeometry(place);
    return control;
}

void AddLabel(QWidget* parent, const char* text, QPoint place) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(place);
}

void AddResolutionChoice(QWidget* window) {
    QFrame* panel = Panel(window, {8, 8, 201, 361});
    AddLabel(panel, "Druckerauflösung", {52, 174});
    AddLabel(panel, "Freier Wert in DPI:", {16, 196});
    Add<QGroupBox>(panel, "Druckerauflösung in DPI", {8, 16, 185, 145});
    const struct {
        const char* text;
        QRect place;
    } buttons[] = {
        {"4800", {16, 88, 49, 17}},  {"3600", {16, 112, 49, 17}},
        {"2400", {16, 136, 57, 17}}, {"9600", {16, 40, 49, 17}},
        {"7200", {16, 64, 49, 17}},  {"1800", {104, 40, 81, 17}},
        {"1200", {104, 64, 57, 17}}, {"600", {104, 88, 57, 17}},
        {"300", {104, 112, 57, 17}}, {"freier Wert", {104, 136, 81, 17}},
    };
    for (const auto& button : buttons) {
        Add<QRadioButton>(panel, button.text, button.place)->setChecked(button.text[0] == '2');
    }
    (new QLineEdit(panel))->setGeometry(120, 192, 65, 21);
    panel->findChildren<QLineEdit*>().first()->hide();
}

void AddDivisorList(QWidget* window) {
    QFrame* panel = Panel(window, {216, 8, 185, 361});
    AddLabel(panel, "Mögliche Drucker-DPI-Werte:", {16, 8});
    (new QPlainTextEdit(panel))->setGeometry(16, 24, 89, 289);
    Add<QPushButton>(window, "Werte berechnen", {232, 336, 113, 25});
}

void AddPrintSize(QWidget* window) {
    QFrame* panel = Panel(window, {408, 8, 217, 361});
    AddLabel(panel, "DPI-Wert eingeben:", {8, 16});
    (new QLineEdit(panel))->setGeometry(108, 15, 69, 21);
    AddLabel(panel, "Pixelzahl der längeren Bildseite:", {8, 64});
    (new QLineEdit(panel))->setGeometry(108, 88, 69, 21);
    Add<QGroupBox>(panel, "Format / Ratio", {16, 128, 177, 73});
    Add<QRadioButton>(panel, "4 : 3 (Kompakt oder 4/3)", {24, 152, 153, 17});
    Add<QRadioButton>(panel, "3 : 2 (DSLR)", {24, 176, 137, 17})->setChecked(true);
    Add<QPushButton>(panel, "Ausdruckgröße berechnen:", {24, 232, 145, 25});
    AddLabel(panel, "Breite (in cm):", {16, 280});
    AddLabel(panel, "noch nicht berechnet", {96, 280});
    AddLabel(panel, "Höhe (in cm):", {16, 304});
    AddLabel(panel, "noch nicht berechnet", {96, 304});
}

void AddControls(QWidget* window) {
    AddResolutionChoice(window);
    AddDivisorList(window);
    AddPrintSize(window);
    Add<QPushButton>(window, "Ende", {520, 376, 105, 25});
    Add<QPushButton>(window, "Info", {8, 376, 75, 25});
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Lindoris V1.0"));
    window.resize(625, 407);
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--text"))) {
        window.setFont(Tahoma8());
        auto* text = new QLabel(QStringLiteral("Druckerauflösung"), &window);
        text->move(10, 10);
    } else if (arguments.contains(QStringLiteral("--controls"))) {
        window.setFont(Tahoma8());
        AddControls(&window);
    }
    window.show();
    return QApplication::exec();
}
