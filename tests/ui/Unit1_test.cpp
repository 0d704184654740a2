// The info window: shown by "Info", hidden by "OK" or its close box, never a second one.

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"

// Drives the info window Form1 and its opener Form2 the way a user does, by clicks, keys, closing
// and resizing, then checks visibility, activation and geometry. QtTest calls init before each
// test function or data row and cleanup after it, so every case works on newly started forms and
// none depends on another's order. The tests share nothing but the global form pointers.
class InfoWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsHiddenWithItsCaptionAndContents();
    void showMakesItActiveWithTheFocusOnOk();
    void okAndTheCloseBoxHideItAndTheProgramGoesOn_data();
    void okAndTheCloseBoxHideItAndTheProgramGoesOn();
    void escapeDoesNotHideIt();
    void showingAgainKeepsPlaceAndSize();
    void showingTwiceKeepsOneWindowInFront();
    void tooSmallAWindowScrolls();

private:
    static QList<TForm1*> InfoWindows();
};

void InfoWindowTest::init() {
    QVERIFY(StartWindows());
}

void InfoWindowTest::cleanup() {
    ui::Application()->DestroyForms();
}

QList<TForm1*> InfoWindowTest::InfoWindows() {
    QList<TForm1*> windows;
    // topLevelWidgets also lists hidden windows, so a second info window would be counted even if
    // it was never shown.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* info = qobject_cast<TForm1*>(widget)) {
            windows << info;
        }
    }
    return windows;
}

void InfoWindowTest::startsHiddenWithItsCaptionAndContents() {
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(Form1->size(), QSize(Form1->Scaled(418), Form1->Scaled(281)));
    QCOMPARE(Form1->Label1->text(), QStringLiteral("Tarvimo 1.0"));
    QVERIFY(!Form1->Label2->text().isEmpty());
    QVERIFY(!Form1->Label3->text().isEmpty());
    QCOMPARE(Form1->Button1->text(), QStringLiteral("OK"));
    QCOMPARE(Form1->Button1->geometry(),
             QRect(Form1->Scaled(176), Form1->Scaled(224), Form1->Scaled(75), Form1->Scaled(25)));
    // The two note lines fit the window side by side with nothing cut off.
    for (QLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3}) {
        // Width equal to the size hint means the whole text fits. QRect::right() is left + width -
        // 1, so a label at 10 with width 408 ends at 417 and still passes against 418.
        QCOMPARE(label->width(), label->sizeHint().width());
        QVERIFY(label->geometry().right() < Form1->Scaled(418));
    }
}

void InfoWindowTest::showMakesItActiveWithTheFocusOnOk() {
    Form2->Button4->click();
    // Activation arrives later from the window system, and focusWidget() is null while no window
    // of the program is active, so the wait must come before the focus check.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    QVERIFY(Form2->isVisible());
}

void InfoWindowTest::okAndTheCloseBoxHideItAndTheProgramGoesOn_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter on the focused OK") << 1;
    QTest::newRow("close box") << 2;
}

void InfoWindowTest::okAndTheCloseBoxHideItAndTheProgramGoesOn() {
    QFETCH(int, way);
    // Kept to compare afterwards: a window destroyed and created anew, or a pointer reset to null,
    // would no longer match.
    TForm1* const info = Form1;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    switch (way) {
        case 0:
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(Form1->Button1, Qt::Key_Return);
            break;
        default:
            Form1->close();
    }
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form1, info);  // hidden, not destroyed
    QVERIFY(Form2->isVisible());
    WAIT_COMPARE(QApplication::activeWindow(), Form2);
}

void InfoWindowTest::escapeDoesNotHideIt() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // A QDialog would hide on Escape. The key goes once to the focused button and once to the
    // window itself, so neither route may close it.
    QTest::keyClick(Form1->Button1, Qt::Key_Escape);
    QTest::keyClick(Form1, Qt::Key_Escape);
    QVERIFY(Form1->isVisible());
}

void InfoWindowTest::showingAgainKeepsPlaceAndSize() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->move(123, 77);
    Form1->resize(500, 300);
    // Read back instead of assumed: move() places the frame, while geometry() leaves the frame
    // out, so a title bar pushes the top below 77.
    const QRect where = Form1->geometry();
    Form1->Button1->click();
    QVERIFY(!Form1->isVisible());
    Form2->Button4->click();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->geometry(), where);
}

void InfoWindowTest::showingTwiceKeepsOneWindowInFront() {
    Form2->Button4->click();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // Puts the info window behind first; otherwise it would still be active and the last wait
    // would pass without the second click doing anything.
    Form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    Form2->Button4->click();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(InfoWindows().size(), 1);
}

void InfoWindowTest::tooSmallAWindowScrolls() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Unscaled, the button reaches to 176 + 75 = 251 across and 224 + 25 = 249 down, so 200 by 120
    // is too small both ways and both scroll bars are needed.
    Form1->resize(200, 120);
    WAIT_VERIFY(Form1->Scroller()->horizontalScrollBar()->isVisible());
    QVERIFY(Form1->Scroller()->verticalScrollBar()->isVisible());
    // The controls keep their place: tied to the top-left corner, not squeezed.
    QCOMPARE(Form1->Button1->pos(), QPoint(Form1->Scaled(176), Form1->Scaled(224)));
}

TARVIMO_TEST_MAIN(InfoWindowTest)
#include "Unit1_test.moc"
