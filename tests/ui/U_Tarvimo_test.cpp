// The main window, driven the way a user drives it: clicks, typing and the keyboard.

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "calc/number_text.h"
#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"

namespace {

QWidget* Control(const char* name) {
    QWidget* control = Form2->findChild<QWidget*>(QString::fromLatin1(name));
    if (control == nullptr) {
        qFatal("no control %s", name);
    }
    return control;
}

QStringList MemoLines() {
    const QString text = Form2->Memo1->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(u'\n');
}

// A click on the control's own area, away from its caption where the control is wide.
void Click(QWidget* control, QPoint where = {}) {
    QTest::mouseClick(control, Qt::LeftButton, {},
                      where.isNull() ? control->rect().center() : where);
}

void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

bool FreeValueFieldOn() {
    return Form2->Label1->isEnabled() && Form2->Edit1->isVisible();
}
bool FreeValueFieldOff() {
    return !Form2->Label1->isEnabled() && !Form2->Edit1->isVisible();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWith2400AndNothingCalculated();

    void listsTheQuotientsOfTheChosenResolution_data();
    void listsTheQuotientsOfTheChosenResolution();
    void listsTheQuotientsOfAFreeValue_data();
    void listsTheQuotientsOfAFreeValue();
    void textTypedIntoTheListIsReplaced();

    void freeValueFieldFollowsTheChoiceAndKeepsItsText();
    void clickOnThePanelSurfaceSwitchesTheFieldOff();
    void hiddenFreeValueIsStillRead();
    void clicksOnTheFrameAndTheLabelDoNothing();

    void printSizeRows_data();
    void printSizeRows();
    void printSizeFailuresLeaveEverythingAsItWas_data();
    void printSizeFailuresLeaveEverythingAsItWas();

    void tabVisitsTheStopsInOrder_data();
    void tabVisitsTheStopsInOrder();
    void keyboardFocusSelectsAnEditsText();
    void arrowKeysMoveTheSelectionWithinAGroup();
    void enterPressesOnlyTheFocusedButtonAndEscapeNothing();
    void infoTwiceShowsOneInfoWindow();
    void endeEndsTheProgram_data();
    void endeEndsTheProgram();
    void screenReadersFindEveryControlByItsGermanName_data();
    void screenReadersFindEveryControlByItsGermanName();

private:
    std::unique_ptr<ErrorBoxRecorder> errors_;
};

void MainWindowTest::init() {
    errors_ = std::make_unique<ErrorBoxRecorder>();
    calc::SetDecimalSeparator(",");
    QVERIFY(StartWindows());
}

void MainWindowTest::cleanup() {
    ui::Application()->DestroyForms();
    calc::SetDecimalSeparator(".");
    errors_.reset();
}

void MainWindowTest::startsWith2400AndNothingCalculated() {
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Lindoris V1.0"));
    QCOMPARE(Form2->size(), QSize(Form2->Scaled(625), Form2->Scaled(407)));
    QVERIFY(Form2->RadioButton3->isChecked());
    QVERIFY(Form2->RadioButton12->isChecked());
    QVERIFY(FreeValueFieldOff());
    for (QLineEdit* edit : {Form2->Edit1, Form2->Edit2, Form2->Edit3}) {
        QVERIFY(edit->text().isEmpty());
    }
    QVERIFY(MemoLines().isEmpty());
    QCOMPARE(Form2->Label7->text(), QStringLiteral("noch nicht berechnet"));
    QCOMPARE(Form2->Label8->text(), QStringLiteral("noch nicht berechnet"));
    QCOMPARE(QApplication::focusWidget(), Form2->RadioButton3);
    QVERIFY(!Form1->isVisible());
}

void MainWindowTest::listsTheQuotientsOfTheChosenResolution_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("9600") << "RadioButton4" << 24 << "4800"
                          << "96";
    QTest::newRow("7200") << "RadioButton5" << 29 << "3600"
                          << "72";
    QTest::newRow("4800") << "RadioButton1" << 24 << "2400"
                          << "48";
    QTest::newRow("3600") << "RadioButton2" << 27 << "1800"
                          << "36";
    QTest::newRow("2400") << "RadioButton3" << 23 << "1200"
                          << "24";
    QTest::newRow("1800") << "RadioButton6" << 24 << "900"
                          << "18";
    QTest::newRow("1200") << "RadioButton7" << 21 << "600"
                          << "12";
    QTest::newRow("600") << "RadioButton8" << 18 << "300"
                         << "6";
    QTest::newRow("300") << "RadioButton9" << 15 << "150"
                         << "3";
}

void MainWindowTest::listsTheQuotientsOfTheChosenResolution() {
    QFETCH(QString, choice);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    Form2->RadioButton10->click();
    Type(Form2->Edit1, QStringLiteral("7"));  // a free value that must not count
    Click(Control(qPrintable(choice)));
    Click(Form2->Button1);
    const QStringList lines = MemoLines();
    QCOMPARE(lines.size(), count);
    QCOMPARE(lines.first(), first);
    QCOMPARE(lines.last(), last);
    QVERIFY(errors_->shown.empty());
}

void MainWindowTest::listsTheQuotientsOfAFreeValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    const QStringList of2400 = {"1200", "800", "600", "480", "400", "300", "240", "200",
                                "160",  "150", "120", "100", "96",  "80",  "75",  "60",
                                "50",   "48",  "40",  "32",  "30",  "25",  "24"};
    QTest::newRow("hexadecimal 0x960 is 2400") << "0x960" << of2400 << "";
    QTest::newRow("negative") << "-300" << QStringList{"-150", "-100", "-75", "-60", "-50",
                                                       "-30",  "-25",  "-20", "-15", "-12",
                                                       "-10",  "-6",   "-5",  "-4",  "-3"}
                              << "";
    QTest::newRow("zero") << "0" << QStringList(99, QStringLiteral("0")) << "";
    QTest::newRow("no integer") << "abc" << QStringList{} << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("empty") << "" << QStringList{} << "'' ist kein gültiger Integerwert.";
    QTest::newRow("trailing blank")
        << "300 " << QStringList{} << "'300 ' ist kein gültiger Integerwert.";
}

void MainWindowTest::listsTheQuotientsOfAFreeValue() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    Click(Form2->Button1);  // a list from before, which a failure must not leave behind
    QVERIFY(!MemoLines().isEmpty());
    Click(Form2->RadioButton10);
    Type(Form2->Edit1, text);
    Click(Form2->Button1);
    QCOMPARE(MemoLines(), lines);
    if (error.isEmpty()) {
        QVERIFY(errors_->shown.empty());
    } else {
        QCOMPARE(errors_->shown.size(), 1u);
        QCOMPARE(errors_->shown[0].text, error);
        QCOMPARE(errors_->shown[0].caption, ui::Application()->Title());
    }
}

void MainWindowTest::textTypedIntoTheListIsReplaced() {
    Click(Form2->Button1);
    Form2->Memo1->setFocus();
    QTest::keyClicks(Form2->Memo1, QStringLiteral("Notiz"));
    QTest::keyClick(Form2->Memo1, Qt::Key_Return);  // Enter is a new line in the list
    QVERIFY(Form2->Memo1->toPlainText().contains(QStringLiteral("Notiz\n")));
    Click(Form2->RadioButton9);
    Click(Form2->Button1);
    QCOMPARE(MemoLines().size(), 15);
    QVERIFY(!Form2->Memo1->toPlainText().contains(QStringLiteral("Notiz")));
}

void MainWindowTest::freeValueFieldFollowsTheChoiceAndKeepsItsText() {
    Click(Form2->RadioButton10);
    QVERIFY(FreeValueFieldOn());
    QVERIFY(Form2->Edit1->text().isEmpty());
    Type(Form2->Edit1, QStringLiteral("1234"));
    Click(Form2->RadioButton4);
    QVERIFY(FreeValueFieldOff());
    Click(Form2->RadioButton10);
    QVERIFY(FreeValueFieldOn());
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("1234"));
    // Every fixed resolution switches it off, "3600" included.
    for (ui::TRadioButton* fixed :
         {Form2->RadioButton1, Form2->RadioButton2, Form2->RadioButton3, Form2->RadioButton4,
          Form2->RadioButton5, Form2->RadioButton6, Form2->RadioButton7, Form2->RadioButton8,
          Form2->RadioButton9}) {
        Click(Form2->RadioButton10);
        QVERIFY(FreeValueFieldOn());
        Click(fixed);
        QVERIFY2(FreeValueFieldOff(), qPrintable(fixed->text()));
    }
}

void MainWindowTest::clickOnThePanelSurfaceSwitchesTheFieldOff() {
    Click(Form2->RadioButton10);
    QVERIFY(FreeValueFieldOn());
    Click(Form2->Panel1, Form2->Panel1->rect().bottomLeft() + QPoint(20, -20));
    QVERIFY(FreeValueFieldOff());
    QVERIFY(Form2->RadioButton10->isChecked());
    // Clicking the selected button again does not switch it back on...
    Click(Form2->RadioButton10);
    QVERIFY(FreeValueFieldOff());
    // ...selecting it anew does.
    Click(Form2->RadioButton7);
    Click(Form2->RadioButton10);
    QVERIFY(FreeValueFieldOn());
}

void MainWindowTest::hiddenFreeValueIsStillRead() {
    Click(Form2->RadioButton10);
    Type(Form2->Edit1, QStringLiteral("300"));
    Click(Form2->Panel1, QPoint(5, 300));
    QVERIFY(!Form2->Edit1->isVisible());
    Click(Form2->Button1);
    QCOMPARE(MemoLines().size(), 15);
    Form2->Edit1->clear();
    Click(Form2->Button1);
    QVERIFY(MemoLines().isEmpty());
    QCOMPARE(errors_->shown.size(), 1u);
    QCOMPARE(errors_->shown[0].text, QStringLiteral("'' ist kein gültiger Integerwert."));
}

void MainWindowTest::clicksOnTheFrameAndTheLabelDoNothing() {
    Click(Form2->RadioButton10);
    Click(Form2->RadioGroup1, QPoint(Form2->RadioGroup1->width() - 4, 4));
    QVERIFY(FreeValueFieldOn());
    Click(Form2->Label1);
    QVERIFY(FreeValueFieldOn());
    // The blank right part of a radio button selects it, like its caption does.
    Click(Form2->RadioButton6, QPoint(Form2->RadioButton6->width() - 2, 8));
    QVERIFY(Form2->RadioButton6->isChecked());
    QVERIFY(FreeValueFieldOff());
}

void MainWindowTest::printSizeRows_data() {
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<bool>("fourToThree");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    const struct {
        const char* dpi;
        const char* pixels;
        bool four_to_three;
        const char* width;
        const char* height;
    } rows[] = {
        {"300", "3000", false, "25,4", "16,93"},
        {"300", "3000", true, "25,4", "19,05"},
        {"300", "4000", false, "33,87", "22,58"},
        {"300", "4000", true, "33,87", "25,4"},
        {"300", "6000", false, "50,8", "33,87"},
        {"300", "6000", true, "50,8", "38,1"},
        {"600", "4000", true, "16,93", "12,7"},
        {"300", "4288", false, "36,31", "24,2"},
        {"300", "4032", true, "34,14", "25,6"},
        {"300", "5625", false, "47,62", "31,75"},
        {"254", "150", true, "1,5", "1,12"},
        {"254", "250", true, "2,5", "1,88"},
        {"254", "150", false, "1,5", "1"},
        {"300", "375", false, "3,17", "2,12"},
        {"72", "54", false, "1,91", "1,27"},
        {"508", "1", false, "0,01", "0"},
        {"9600", "1", false, "0", "0"},
        {"9600", "1", true, "0", "0"},
        {"-300", "3000", false, "-25,4", "-16,93"},
        {"300", "-3000", true, "-25,4", "-19,05"},
        {"-254", "150", true, "-1,5", "-1,12"},
        {"300", "0", false, "0", "0"},
        {"-300", "0", true, "0", "0"},
        {"1", "2147483647", true, "5454608463,38", "4090956347,53"},
        {"-1", "-2147483648", false, "5454608465,92", "3636405643,95"},
    };
    for (const auto& row : rows) {
        QTest::addRow("%s dpi %s px %s", row.dpi, row.pixels, row.four_to_three ? "4:3" : "3:2")
            << row.dpi << row.pixels << row.four_to_three << row.width << row.height;
    }
}

void MainWindowTest::printSizeRows() {
    QFETCH(QString, dpi);
    QFETCH(QString, pixels);
    QFETCH(bool, fourToThree);
    QFETCH(QString, width);
    QFETCH(QString, height);
    Type(Form2->Edit2, dpi);
    Type(Form2->Edit3, pixels);
    Click(fourToThree ? Form2->RadioButton11 : Form2->RadioButton12);
    Click(Form2->Button2);
    QVERIFY(errors_->shown.empty());
    QCOMPARE(Form2->Label7->text(), width);
    QCOMPARE(Form2->Label8->text(), height);
    QCOMPARE(Form2->Label7->width(), Form2->Label7->sizeHint().width());
}

void MainWindowTest::printSizeFailuresLeaveEverythingAsItWas_data() {
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<QString>("error");
    QTest::newRow("0 dpi") << "0"
                           << "3000"
                           << "Gleitkommadivision durch Null.";
    QTest::newRow("0 dpi, negative pixels") << "0"
                                            << "-5"
                                            << "Gleitkommadivision durch Null.";
    QTest::newRow("0 by 0") << "0"
                            << "0"
                            << "Ungültige Gleitkommaoperation.";
    QTest::newRow("both bad, DPI first") << "abc"
                                         << "xyz"
                                         << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("pixels checked before dividing") << "0"
                                                    << "abc"
                                                    << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("pixels empty") << "300"
                                  << ""
                                  << "'' ist kein gültiger Integerwert.";
    QTest::newRow("DPI empty") << ""
                               << "3000"
                               << "'' ist kein gültiger Integerwert.";
}

void MainWindowTest::printSizeFailuresLeaveEverythingAsItWas() {
    QFETCH(QString, dpi);
    QFETCH(QString, pixels);
    QFETCH(QString, error);
    Click(Form2->Button1);
    const QStringList list = MemoLines();
    Type(Form2->Edit2, QStringLiteral("300"));
    Type(Form2->Edit3, QStringLiteral("4000"));
    Click(Form2->Button2);
    QCOMPARE(Form2->Label7->text(), QStringLiteral("33,87"));

    for (const bool four_to_three : {false, true}) {
        Click(four_to_three ? Form2->RadioButton11 : Form2->RadioButton12);
        Type(Form2->Edit2, dpi);
        Type(Form2->Edit3, pixels);
        Click(Form2->Button2);
        QCOMPARE(errors_->shown.size(), four_to_three ? 2u : 1u);
        QCOMPARE(errors_->shown.back().text, error);
        QCOMPARE(errors_->shown.back().owner, Form2);
        QCOMPARE(Form2->Label7->text(), QStringLiteral("33,87"));
        QCOMPARE(Form2->Label8->text(), QStringLiteral("22,58"));
        QCOMPARE(MemoLines(), list);
        QCOMPARE(Form2->Edit2->text(), dpi);  // nothing cleared
        QCOMPARE(Form2->Edit3->text(), pixels);
    }
    // The next valid calculation is not touched by the failures before it.
    Click(Form2->RadioButton12);
    Type(Form2->Edit2, QStringLiteral("300"));
    Type(Form2->Edit3, QStringLiteral("3000"));
    Click(Form2->Button2);
    QCOMPARE(Form2->Label7->text(), QStringLiteral("25,4"));
    QCOMPARE(Form2->Label8->text(), QStringLiteral("16,93"));
}

void MainWindowTest::tabVisitsTheStopsInOrder_data() {
    QTest::addColumn<bool>("freeValue");
    QTest::addColumn<QStringList>("stops");
    const QStringList after_choice = {"Button1",       "Memo1",   "Edit2",   "Edit3",
                                      "RadioButton12", "Button2", "Button3", "Button4"};
    QTest::newRow("start state") << false << QStringList{"RadioButton3"} + after_choice;
    QTest::newRow("free value on") << true << QStringList{"RadioButton10", "Edit1"} + after_choice;
}

void MainWindowTest::tabVisitsTheStopsInOrder() {
    QFETCH(bool, freeValue);
    QFETCH(QStringList, stops);
    if (freeValue) {
        Click(Form2->RadioButton10);
    }
    Control(qPrintable(stops.first()))->setFocus(Qt::TabFocusReason);
    QStringList forward;
    for (int i = 0; i <= stops.size(); ++i) {
        forward << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(forward, stops + QStringList{stops.first()});  // and round again
    Control(qPrintable(stops.first()))->setFocus(Qt::TabFocusReason);
    QStringList backward;
    for (int i = 0; i <= stops.size(); ++i) {
        backward << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    QStringList reversed(stops.rbegin(), stops.rend());
    QCOMPARE(backward, QStringList{stops.first()} + reversed);
}

void MainWindowTest::arrowKeysMoveTheSelectionWithinAGroup() {
    Form2->RadioButton12->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->RadioButton12, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), Form2->RadioButton11);
    QVERIFY(Form2->RadioButton11->isChecked());
    QVERIFY(Form2->RadioButton3->isChecked());  // the other group is not touched
    Form2->RadioButton3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->RadioButton3, Qt::Key_Right);
    QVERIFY(!Form2->RadioButton3->isChecked());
    QVERIFY(Form2->RadioButton10->isChecked());
    QVERIFY(FreeValueFieldOn());
}

void MainWindowTest::keyboardFocusSelectsAnEditsText() {
    Form2->Edit2->setText(QStringLiteral("300"));
    Form2->Edit3->setText(QStringLiteral("4000"));
    Form2->Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form2->Edit2);
    QCOMPARE(Form2->Edit2->selectedText(), QStringLiteral("300"));
    Click(Form2->Edit3);  // a click puts the cursor, selecting nothing
    QCOMPARE(QApplication::focusWidget(), Form2->Edit3);
    QVERIFY(Form2->Edit3->selectedText().isEmpty());
}

void MainWindowTest::enterPressesOnlyTheFocusedButtonAndEscapeNothing() {
    for (QPushButton* button : Form2->findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    Type(Form2->Edit2, QStringLiteral("300"));
    Type(Form2->Edit3, QStringLiteral("3000"));
    QTest::keyClick(Form2->Edit3, Qt::Key_Return);
    QTest::keyClick(Form2->Edit3, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(Form2->Edit3, Qt::Key_Escape);
    QCOMPARE(Form2->Label7->text(), QStringLiteral("noch nicht berechnet"));
    QVERIFY(MemoLines().isEmpty());

    Form2->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->Button1, Qt::Key_Escape);
    QVERIFY(MemoLines().isEmpty());
    QTest::keyClick(Form2->Button1, Qt::Key_Return);
    QCOMPARE(MemoLines().size(), 23);
    Form2->Button2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->Button2, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Form2->Label7->text(), QStringLiteral("25,4"));
    QVERIFY(Form2->isVisible());
}

void MainWindowTest::infoTwiceShowsOneInfoWindow() {
    Click(Form2->Button4);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    Click(Form2->Button4);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    int info_windows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        info_windows += qobject_cast<TForm1*>(window) != nullptr ? 1 : 0;
    }
    QCOMPARE(info_windows, 1);
    QVERIFY(Form2->isVisible());
}

void MainWindowTest::endeEndsTheProgram_data() {
    QTest::addColumn<bool>("infoShown");
    QTest::newRow("info window hidden") << false;
    QTest::newRow("info window shown") << true;
}

void MainWindowTest::endeEndsTheProgram() {
    QFETCH(bool, infoShown);
    if (infoShown) {
        Click(Form2->Button4);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    QTimer::singleShot(0, [] { Click(Form2->Button3); });
    QCOMPARE(ui::Application()->exec(), 0);
    QCOMPARE(Form1->isVisible(), infoShown);  // both go only when destroyed
}

void MainWindowTest::screenReadersFindEveryControlByItsGermanName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    const struct {
        const char* name;
        const char* spoken;
    } rows[] = {
        {"Edit1", "Freier Wert in DPI:"},
        {"Edit2", "DPI-Wert eingeben:"},
        {"Edit3", "Pixelzahl der längeren Bildseite:"},
        {"Memo1", "Mögliche Drucker-DPI-Werte:"},
        {"Button1", "Werte berechnen"},
        {"Button2", "Ausdruckgröße berechnen:"},
        {"Button3", "Ende"},
        {"Button4", "Info"},
        {"RadioButton3", "2400"},
        {"RadioButton10", "freier Wert"},
        {"RadioButton11", "4 : 3 (Kompakt oder 4/3)"},
        {"Label7", "noch nicht berechnet"},
        {"Label8", "noch nicht berechnet"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.spoken);
    }
}

void MainWindowTest::screenReadersFindEveryControlByItsGermanName() {
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(Control(qPrintable(name)));
    QVERIFY(control != nullptr);
    QCOMPARE(control->text(QAccessible::Name), spoken);
}

TARVIMO_TEST_MAIN(MainWindowTest)
#include "U_Tarvimo_test.moc"
