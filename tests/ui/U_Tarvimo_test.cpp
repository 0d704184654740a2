// The main window, driven the way a user drives it: clicks, typing and the keyboard.

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "calc/number_text.h"
#include "test_support.h"
#include "tests/cases/cases.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"

namespace {

// Splitting an empty text would give a list of one empty line, so an empty memo is turned into an
// empty list first.
QStringList MemoLines() {
    const QString text = Form2->Memo1->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(u'\n');
}

// A click on the control's own area, away from its caption where the control is wide.
void Click(QWidget* control, QPoint where = {}) {
    // A null point stands for the centre, so the position (0, 0) itself cannot be asked for.
    QTest::mouseClick(control, Qt::LeftButton, {},
                      where.isNull() ? control->rect().center() : where);
}

// Works by key events alone: the old text is selected and deleted, then the new one is typed. An
// empty `text` therefore leaves the field empty. The field must be visible to take the focus, so
// for Edit1 the free value has to be switched on first.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Not the opposite of FreeValueFieldOff: if the label and the field disagree, both functions
// return false, so a half-done switch fails whichever one a test asks for.
bool FreeValueFieldOn() {
    return Form2->Label1->isEnabled() && Form2->Edit1->isVisible();
}
bool FreeValueFieldOff() {
    return !Form2->Label1->isEnabled() && !Form2->Edit1->isVisible();
}

// The resolution group's button captioned with `resolution`, the resolution it stands for.
ui::TRadioButton* FixedChoice(int resolution) {
    // Only Panel1 is searched, which keeps the format buttons out. A resolution without a button
    // ends the whole test program through qFatal, so callers need not check for null.
    ui::TRadioButton* found = nullptr;
    for (ui::TRadioButton* button : Form2->Panel1->findChildren<ui::TRadioButton*>()) {
        if (button->text() == QString::number(resolution)) {
            found = button;
        }
    }
    if (found == nullptr) {
        qFatal("no button for %d", resolution);
    }
    return found;
}

}  // namespace

// Each test function, and each data row of one, gets new windows from init and loses them in
// cleanup, so no selection, text or result carries over. Errors do not open a box: they collect in
// errors_, where a test checks their number and text. The _data slots turn the shared cases into
// rows, so a new case in the tables is run here without a change to this class.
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
    // Made anew for each row, so its count starts at zero. It is held as a member, not a local,
    // because it must span init, the test and cleanup.
    std::unique_ptr<ErrorBoxRecorder> errors_;
};

void MainWindowTest::init() {
    // Installed before the windows start, so that an error raised while they start would be
    // recorded too.
    errors_ = std::make_unique<ErrorBoxRecorder>();
    calc::SetDecimalSeparator(",");
    QVERIFY(StartWindows());
}

void MainWindowTest::cleanup() {
    // The windows go before the recorder, so it is still there for anything reported while they
    // are destroyed.
    ui::Application()->DestroyForms();
    calc::SetDecimalSeparator(".");
    errors_.reset();
}

void MainWindowTest::startsWith2400AndNothingCalculated() {
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Lindoris V1.0"));
    // The size is compared through the window's own scaling, so the check does not depend on the
    // display's resolution.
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
    // The keyboard starts on the selected resolution, which is also the first stop of the tab
    // order.
    QCOMPARE(QApplication::focusWidget(), Form2->RadioButton3);
    QVERIFY(!Form1->isVisible());
}

void MainWindowTest::listsTheQuotientsOfTheChosenResolution_data() {
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    for (const cases::FixedChoice& row : cases::kFixedChoices) {
        // The count is cast because QFETCH must name the same type as the column, here int, while
        // the case holds a std::size_t.
        QTest::addRow("%d", row.resolution) << row.resolution << static_cast<int>(row.count)
                                            << FromUtf8(row.first) << FromUtf8(row.last);
    }
}

void MainWindowTest::listsTheQuotientsOfTheChosenResolution() {
    QFETCH(int, resolution);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The free value is chosen and filled before the fixed resolution is clicked. If the
    // calculation still read the field, the list would be that of 7.
    Form2->RadioButton10->click();
    Type(Form2->Edit1, QStringLiteral("7"));  // a free value that must not count
    Click(FixedChoice(resolution));
    Click(Form2->Button1);
    const QStringList lines = MemoLines();
    // QCOMPARE leaves the function when it fails, so a list of the wrong length ends the test
    // before first() and last() are asked for.
    QCOMPARE(lines.size(), count);
    QCOMPARE(lines.first(), first);
    QCOMPARE(lines.last(), last);
    QVERIFY(errors_->shown.empty());
}

void MainWindowTest::listsTheQuotientsOfAFreeValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    for (const cases::DivisorList& row : cases::kDivisorLists) {
        QTest::addRow("%s", std::string(row.name).c_str())
            << QString::number(row.resolution) << LinesOf(row) << "";
    }
    QTest::newRow("hexadecimal 0x960 is 2400")
        << "0x960" << LinesOf(cases::DivisorListOf(2400)) << "";
    // Zero is a valid value with a full list of 99 lines; only a text that is no integer gives an
    // empty list.
    QTest::newRow("zero") << "0" << QStringList(99, QStringLiteral("0")) << "";
    QTest::newRow("no integer") << "abc" << QStringList{} << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("empty") << "" << QStringList{} << "'' ist kein gültiger Integerwert.";
    // The blank is part of the quoted text, which shows that the field's content is not trimmed on
    // its way to the conversion.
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
    // In the error rows `lines` is empty: a free value that cannot be read clears the old list.
    // The print size behaves differently, as a failure there leaves the earlier results standing.
    QCOMPARE(MemoLines(), lines);
    if (error.isEmpty()) {
        QVERIFY(errors_->shown.empty());
    } else {
        // The default list made at the start raised nothing, so the one recorded error belongs to
        // the free value.
        QCOMPARE(errors_->shown.size(), 1u);
        QCOMPARE(errors_->shown[0].text, error);
        QCOMPARE(errors_->shown[0].caption, ui::Application()->Title());
    }
}

void MainWindowTest::textTypedIntoTheListIsReplaced() {
    Click(Form2->Button1);
    Form2->Memo1->setFocus();
    // The keys go to wherever the cursor stands in the list, so the test looks for the word
    // anywhere in the text and not at a fixed line.
    QTest::keyClicks(Form2->Memo1, QStringLiteral("Notiz"));
    QTest::keyClick(Form2->Memo1, Qt::Key_Return);  // Enter is a new line in the list
    QVERIFY(Form2->Memo1->toPlainText().contains(QStringLiteral("Notiz\n")));
    Click(Form2->RadioButton9);
    Click(Form2->Button1);
    // The list of the start selection has 23 lines and this one has 15, so the length alone
    // already tells the new list from the old.
    QCOMPARE(MemoLines().size(), 15);
    QVERIFY(!Form2->Memo1->toPlainText().contains(QStringLiteral("Notiz")));
}

void MainWindowTest::freeValueFieldFollowsTheChoiceAndKeepsItsText() {
    Click(Form2->RadioButton10);
    QVERIFY(FreeValueFieldOn());
    QVERIFY(Form2->Edit1->text().isEmpty());
    // This text has to survive the field being hidden: it is read back after a fixed resolution
    // was chosen and left again.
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
        // Each round first switches the field on, so that it is the click on this one button that
        // switches it off. Without this, every button after the first would pass with the field
        // already off.
        Click(Form2->RadioButton10);
        QVERIFY(FreeValueFieldOn());
        Click(fixed);
        QVERIFY2(FreeValueFieldOff(), qPrintable(fixed->text()));
    }
}

void MainWindowTest::clickOnThePanelSurfaceSwitchesTheFieldOff() {
    Click(Form2->RadioButton10);
    QVERIFY(FreeValueFieldOn());
    // A point 20 pixels in from the left edge and 20 up from the bottom, on the panel itself and
    // not on one of its buttons.
    Click(Form2->Panel1, Form2->Panel1->rect().bottomLeft() + QPoint(20, -20));
    QVERIFY(FreeValueFieldOff());
    // The field can be off while the free value is still selected, so the checked button alone
    // does not tell whether the field shows.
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
    // This click on the bare panel hides the field but leaves the free value selected.
    Click(Form2->Panel1, QPoint(5, 300));
    QVERIFY(!Form2->Edit1->isVisible());
    Click(Form2->Button1);
    // The length of the list for 300. Had the calculation fallen back to 2400, there would be 23
    // lines.
    QCOMPARE(MemoLines().size(), 15);
    // A hidden field cannot be typed into, so its text is cleared directly.
    Form2->Edit1->clear();
    Click(Form2->Button1);
    QVERIFY(MemoLines().isEmpty());
    // One error in total, so the calculation with the hidden 300 before it raised none.
    QCOMPARE(errors_->shown.size(), 1u);
    QCOMPARE(errors_->shown[0].text, QStringLiteral("'' ist kein gültiger Integerwert."));
}

void MainWindowTest::clicksOnTheFrameAndTheLabelDoNothing() {
    Click(Form2->RadioButton10);
    // Four pixels in from the top right corner, on the frame. A click on the panel would switch
    // the field off; one on the frame or on the label must not.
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
    for (const cases::PrintSize& row : cases::kPrintSizes) {
        // addRow formats with %s and needs terminated strings, which the views do not promise. The
        // names outlive the call as locals.
        const std::string dpi(row.dpi);
        const std::string pixels(row.pixels);
        const std::string format(row.format);
        QTest::addRow("%s dpi %s px %s", dpi.c_str(), pixels.c_str(), format.c_str())
            << FromUtf8(row.dpi) << FromUtf8(row.pixels) << cases::FourToThree(row)
            << FromUtf8(row.width) << FromUtf8(row.height);
    }
}

void MainWindowTest::printSizeRows() {
    QFETCH(QString, dpi);
    QFETCH(QString, pixels);
    QFETCH(bool, fourToThree);
    QFETCH(QString, width);
    QFETCH(QString, height);
    // The fields are filled and the format is chosen before the one click on Button2. Each row has
    // new windows, so the labels cannot show a result of the row before.
    Type(Form2->Edit2, dpi);
    Type(Form2->Edit3, pixels);
    Click(fourToThree ? Form2->RadioButton11 : Form2->RadioButton12);
    Click(Form2->Button2);
    QVERIFY(errors_->shown.empty());
    QCOMPARE(Form2->Label7->text(), width);
    QCOMPARE(Form2->Label8->text(), height);
    // The label is as wide as its present text needs. It began with the longer "noch nicht
    // berechnet", so this fails if the width is not adjusted to the result.
    QCOMPARE(Form2->Label7->width(), Form2->Label7->sizeHint().width());
}

void MainWindowTest::printSizeFailuresLeaveEverythingAsItWas_data() {
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<QString>("error");
    for (const cases::PrintSizeFailure& row : cases::kPrintSizeFailures) {
        QTest::addRow("%s", std::string(row.name).c_str())
            << FromUtf8(row.dpi) << FromUtf8(row.pixels) << FromUtf8(row.shown);
    }
}

void MainWindowTest::printSizeFailuresLeaveEverythingAsItWas() {
    QFETCH(QString, dpi);
    QFETCH(QString, pixels);
    QFETCH(QString, error);
    // Fills the list and both result labels with known values, so that the failures below have
    // something they could damage.
    Click(Form2->Button1);
    const QStringList list = MemoLines();
    Type(Form2->Edit2, QStringLiteral("300"));
    Type(Form2->Edit3, QStringLiteral("4000"));
    Click(Form2->Button2);
    // 4000 / 300 * 2.54 = 33.867, shown as 33,87; two thirds of it is 22.578, shown as 22,58.
    QCOMPARE(Form2->Label7->text(), QStringLiteral("33,87"));

    // Runs the failing input under 3:2 and then under 4:3. The loop ends on 4:3, which is why 3:2
    // is selected again before the valid calculation that follows.
    for (const bool four_to_three : {false, true}) {
        Click(four_to_three ? Form2->RadioButton11 : Form2->RadioButton12);
        Type(Form2->Edit2, dpi);
        Type(Form2->Edit3, pixels);
        Click(Form2->Button2);
        // The recorder collects over the whole test, so the second round finds two errors and the
        // newest is the last.
        QCOMPARE(errors_->shown.size(), four_to_three ? 2u : 1u);
        QCOMPARE(errors_->shown.back().text, error);
        QCOMPARE(errors_->shown.back().owner, Form2);
        QCOMPARE(Form2->Label7->text(), QStringLiteral("33,87"));
        // Still the 3:2 height in the second round as well. At 4:3 it would be 33.867 * 3 / 4 =
        // 25.4, so neither choosing the format nor the failed calculation has touched it.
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
    // A radio group is one stop, at its checked button, hence RadioButton12 alone for the format.
    // Memo1 is in the list, so Tab must leave it and not type a tab character into it.
    const QStringList after_choice = {"Button1",       "Memo1",   "Edit2",   "Edit3",
                                      "RadioButton12", "Button2", "Button3", "Button4"};
    QTest::newRow("start state") << false << QStringList{"RadioButton3"} + after_choice;
    // With the free value on, the first stop moves to the button now checked and Edit1 joins as a
    // stop. While hidden it takes no part.
    QTest::newRow("free value on") << true << QStringList{"RadioButton10", "Edit1"} + after_choice;
}

void MainWindowTest::tabVisitsTheStopsInOrder() {
    QFETCH(bool, freeValue);
    QFETCH(QStringList, stops);
    if (freeValue) {
        Click(Form2->RadioButton10);
    }
    Control(stops.first())->setFocus(Qt::TabFocusReason);
    QStringList forward;
    // One step more than there are stops, to see the focus come round. The start state has 9
    // stops, so 10 names are collected and the last is the first again.
    for (int i = 0; i <= stops.size(); ++i) {
        forward << QApplication::focusWidget()->objectName();
        // The key goes to whatever has the focus at that moment, as a real keyboard's would, so
        // one wrong step shows in all the names after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(forward, stops + QStringList{stops.first()});  // and round again
    // The last Tab of the loop above has moved on to the second stop, so the way back needs its
    // own start.
    Control(stops.first())->setFocus(Qt::TabFocusReason);
    QStringList backward;
    for (int i = 0; i <= stops.size(); ++i) {
        backward << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    QStringList reversed(stops.rbegin(), stops.rend());
    // Going back, the first stop comes first and then the list from its end: for stops A, B, C the
    // names are A, C, B, A.
    QCOMPARE(backward, QStringList{stops.first()} + reversed);
}

void MainWindowTest::arrowKeysMoveTheSelectionWithinAGroup() {
    Form2->RadioButton12->setFocus(Qt::TabFocusReason);
    // Moving with an arrow key also selects: the focus and the check mark go to the neighbour
    // together.
    QTest::keyClick(Form2->RadioButton12, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), Form2->RadioButton11);
    QVERIFY(Form2->RadioButton11->isChecked());
    QVERIFY(Form2->RadioButton3->isChecked());  // the other group is not touched
    Form2->RadioButton3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->RadioButton3, Qt::Key_Right);
    QVERIFY(!Form2->RadioButton3->isChecked());
    QVERIFY(Form2->RadioButton10->isChecked());
    // Choosing the free value by keyboard has to switch its field on just as a click does.
    QVERIFY(FreeValueFieldOn());
}

void MainWindowTest::keyboardFocusSelectsAnEditsText() {
    Form2->Edit2->setText(QStringLiteral("300"));
    Form2->Edit3->setText(QStringLiteral("4000"));
    // The focus starts one stop earlier, so that Edit2 is reached by a real Tab key. How the focus
    // arrives decides whether the text is selected.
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
        // A default button would be pressed by Enter from any field of the window. Both flags must
        // be off, since an auto-default button can become the default when it gets the focus.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // Valid inputs, so that an Enter which did reach Button2 would show as a result in the labels.
    Type(Form2->Edit2, QStringLiteral("300"));
    Type(Form2->Edit3, QStringLiteral("3000"));
    QTest::keyClick(Form2->Edit3, Qt::Key_Return);
    // Return and the keypad's Enter are different keys to Qt, so each is tried in the field, and
    // each is tried on a button further down.
    QTest::keyClick(Form2->Edit3, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(Form2->Edit3, Qt::Key_Escape);
    QCOMPARE(Form2->Label7->text(), QStringLiteral("noch nicht berechnet"));
    QVERIFY(MemoLines().isEmpty());

    Form2->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->Button1, Qt::Key_Escape);
    QVERIFY(MemoLines().isEmpty());
    QTest::keyClick(Form2->Button1, Qt::Key_Return);
    // 23 lines is the list of 2400, the selection at the start.
    QCOMPARE(MemoLines().size(), 23);
    Form2->Button2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->Button2, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Form2->Label7->text(), QStringLiteral("25,4"));
    // The Escape keys sent above have not closed the window either.
    QVERIFY(Form2->isVisible());
}

void MainWindowTest::infoTwiceShowsOneInfoWindow() {
    Click(Form2->Button4);
    // Activation is up to the window system and comes later than the click, so each change of
    // window is waited for before the next step.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The main window is brought to the front again, so the second click has to raise an info
    // window that is already open behind it.
    Form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    Click(Form2->Button4);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    int info_windows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows are counted too, so a second info window that was made but never shown
        // would also be found.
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
    // exec() does not return until the program ends, so the click is queued first and is delivered
    // once the event loop runs.
    QTimer::singleShot(0, [] { Click(Form2->Button3); });
    // Returning at all shows that the button ended the loop; 0 is the exit code of a normal end.
    QCOMPARE(ui::Application()->exec(), 0);
    QCOMPARE(Form1->isVisible(), infoShown);  // both go only when destroyed
}

void MainWindowTest::screenReadersFindEveryControlByItsGermanName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    for (const cases::Control& row : cases::kControls) {
        // The table covers both windows, and only the main window's controls are checked here.
        // Their kind and whether they show at the start are not compared.
        if (row.window == "Form2") {
            QTest::addRow("%s", std::string(row.control).c_str())
                << FromUtf8(row.control) << FromUtf8(row.name);
        }
    }
}

void MainWindowTest::screenReadersFindEveryControlByItsGermanName() {
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    // Asks for the same interface a screen reader uses. It belongs to Qt and is not deleted here,
    // and it is null where the control has none.
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Control(name));
    QVERIFY(control != nullptr);
    // The accessible name is compared and not the caption, because a text field has no caption of
    // its own to be read out.
    QCOMPARE(control->text(QAccessible::Name), spoken);
}

TARVIMO_TEST_MAIN(MainWindowTest)
#include "U_Tarvimo_test.moc"
