// The application shell: title, error display, closing windows, shutdown.

#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"

using ui::TApplication;

// Checks the application object through its effects: the title made from a path, the icon, error
// boxes, the event loop and the life of the forms. There is no common setup; a test that needs the
// program's windows creates them itself, Form2 before Form1, because the first one created becomes
// the main form. Most error tests put a recorder or a function of their own in place of the error
// box, while one lets the real box open and inspects it from a timer. cleanup undoes both the
// forms and the replaced box after each case.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void titleComesFromTheProgramFile_data();
    void titleComesFromTheProgramFile();
    void windowIconIsTheDesktopIconAtWindowSizes();
    void errorsAreShownWithAClosingPeriod_data();
    void errorsAreShownWithAClosingPeriod();
    void realErrorBoxShowsPlainTextWithOneOkButton();
    void failingClickHandlerIsAbandonedAndTheLoopGoesOn();
    void errorsOutsideHandlersAreShownToo();
    void errorBoxBelongsToTheActiveWindowWhichIsActiveAgainAfterwards();
    void closingTheInfoWindowOnlyHidesIt();
    void closingTheMainWindowEndsTheLoopAndDestroysNewestFirst();
    void localeChangeRereadsTheDecimalSeparator();
    void cleanup();

private:
    static TApplication& App() { return *ui::Application(); }
};

void ApplicationTest::cleanup() {
    App().DestroyForms();
    // A replaced error box may hold references to a finished test's local variables, as the
    // activation test's lambda does, so it must not outlive that test.
    TApplication::SetErrorBox({});
}

void ApplicationTest::titleComesFromTheProgramFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("with extension") << "P_Tarvimo.exe"
                                    << "P_tarvimo";
    QTest::newRow("without extension") << "P_Tarvimo"
                                       << "P_tarvimo";
    // The name is cut at the first dot, not the last: "ABC.DEF.exe" gives "ABC", and lowering all
    // but the first letter gives "Abc".
    QTest::newRow("first dot cuts") << "ABC.DEF.exe"
                                    << "Abc";
    // The first letter is kept as it is, not raised to a capital.
    QTest::newRow("one letter") << "x.exe"
                                << "x";
    // The folder has to be removed before the dot is looked for, or the cut would fall inside
    // "foto.tools".
    QTest::newRow("dot in a folder name") << "/home/anna/foto.tools/P_Tarvimo"
                                          << "P_tarvimo";
    QTest::newRow("installed") << "/usr/bin/P_Tarvimo"
                               << "P_tarvimo";
    QTest::newRow("non-ASCII letters") << "/opt/ÜBERSICHT.bin"
                                       << "Übersicht";
}

void ApplicationTest::titleComesFromTheProgramFile() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ui::TitleForProgramFile(path), title);
}

void ApplicationTest::windowIconIsTheDesktopIconAtWindowSizes() {
    const QIcon icon = QApplication::windowIcon();
    // The exact list is compared, so an extra or missing size fails as well as a wrong one.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    for (const int size : {16, 32, 48}) {
        const QImage installed(QStringLiteral(TARVIMO_ICON_FOLDER "/P_Tarvimo-%1.png").arg(size));
        QVERIFY(!installed.isNull());
        const QPixmap shown = icon.pixmap(QSize(size, size));
        QVERIFY(shown.hasAlphaChannel());
        // Compared as the toolkit keeps a pixmap: premultiplied by alpha. Undoing that rounds
        // differently with the processor's vector instructions.
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

// The rows pin a rule on character codes: a period is added when the last character sorts above
// '.', code 46. Thus '/' (47), digits and letters get one, while '-' (45), ',' (44), the quote
// (39) and the period itself do not. An empty message stays empty.
void ApplicationTest::errorsAreShownWithAClosingPeriod_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "'abc' ist kein gültiger Integerwert"
                            << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("already a period") << "Ende."
                                      << "Ende.";
    QTest::newRow("digit") << "Wert 7"
                           << "Wert 7.";
    QTest::newRow("slash, just above the period") << "a/"
                                                  << "a/.";
    QTest::newRow("hyphen, just below the period") << "a-"
                                                   << "a-";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("closing quote") << "'x'"
                                   << "'x'";
    QTest::newRow("empty") << ""
                           << "";
}

void ApplicationTest::errorsAreShownWithAClosingPeriod() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    ErrorBoxRecorder box;
    App().HandleError(message);
    QCOMPARE(box.shown.size(), 1u);
    QCOMPARE(box.shown[0].text, shown);
    QCOMPARE(box.shown[0].caption, App().Title());
}

void ApplicationTest::realErrorBoxShowsPlainTextWithOneOkButton() {
    bool inspected = false;
    // HandleError does not return until the modal box is closed, so the inspection is queued
    // beforehand and runs inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        QCOMPARE(box->windowTitle(), App().Title());
        QCOMPARE(box->text(),
                 QStringLiteral("'<b>x</b> <img src=x>' ist kein gültiger Integerwert."));
        // Plain text keeps markup in a message literal; with automatic detection the tags could be
        // rendered instead of shown.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons()[0]->text(), QStringLiteral("OK"));
        // A failed check leaves just the lambda, not the test function, so this flag is set only
        // after all the checks above have passed.
        inspected = true;
        box->buttons()[0]->click();
    });
    App().HandleError(QStringLiteral("'<b>x</b> <img src=x>' ist kein gültiger Integerwert"));
    QVERIFY(inspected);
}

void ApplicationTest::failingClickHandlerIsAbandonedAndTheLoopGoesOn() {
    ErrorBoxRecorder box;
    QWidget window;
    QPushButton button(QStringLiteral("Fehler"), &window);
    int started = 0;
    int finished = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // RunHandler keeps the exception from travelling out through the toolkit's signal code,
        // which is not made to be unwound.
        ui::RunHandler(&window, [&] {
            ++started;
            throw calc::EZeroDivide();
            ++finished;
        });
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);

    // Both clicks enter the handler and neither gets past the throw. The second one arriving shows
    // that events are still handled after the first failure.
    QCOMPARE(started, 2);
    QCOMPARE(finished, 0);
    QCOMPARE(box.shown.size(), 2u);
    QCOMPARE(box.shown[1].text, QStringLiteral("Gleitkommadivision durch Null."));
    QVERIFY(!button.isDown());
}

void ApplicationTest::errorsOutsideHandlersAreShownToo() {
    // Not the way handlers are bound, but an error must never end the program.
    ErrorBoxRecorder box;
    QObject target;
    // Thrown straight from the timer with no RunHandler around it. The timer is tied to target, so
    // it cannot fire once the test has returned.
    QTimer::singleShot(0, &target, [] { throw calc::EConvertError("kaputt"); });
    WAIT_COMPARE(box.shown.size(), 1u);
    QCOMPARE(box.shown[0].text, QStringLiteral("kaputt."));
}

void ApplicationTest::errorBoxBelongsToTheActiveWindowWhichIsActiveAgainAfterwards() {
    App().CreateForm(Form2);
    App().CreateForm(Form1);
    Form2->show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QWidget* active_during_box = nullptr;
    // Stands in for the box and takes the activation away from its owner. Without that, Form2
    // would simply have stayed active and the final check would prove nothing.
    TApplication::SetErrorBox([&](QWidget* owner, const QString&, const QString&) {
        active_during_box = owner;
        Form1->Show();  // something else takes the activation while the box is open
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    });
    App().HandleError(QStringLiteral("x"));
    QCOMPARE(active_during_box, Form2);
    WAIT_COMPARE(QApplication::activeWindow(), Form2);
}

void ApplicationTest::closingTheInfoWindowOnlyHidesIt() {
    App().CreateForm(Form2);
    App().CreateForm(Form1);
    QCOMPARE(App().MainForm(), Form2);
    Form2->show();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    TForm1* const info = Form1;

    Form1->close();  // the close box

    QCOMPARE(Form1, info);
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form2->isVisible());
    WAIT_COMPARE(QApplication::activeWindow(), Form2);
}

void ApplicationTest::closingTheMainWindowEndsTheLoopAndDestroysNewestFirst() {
    App().CreateForm(Form2);
    App().CreateForm(Form1);
    Form2->show();
    Form1->Show();
    QStringList destroyed;
    QObject watching;  // goes first, taking the connections to `destroyed` with it
    QObject::connect(Form1, &QObject::destroyed, &watching, [&] { destroyed << "Form1"; });
    QObject::connect(Form2, &QObject::destroyed, &watching, [&] { destroyed << "Form2"; });

    // Queued so that the close happens while exec is running; closed earlier, there would be no
    // loop to end.
    QTimer::singleShot(0, [] { Form2->close(); });
    QCOMPARE(App().exec(), 0);

    QVERIFY(Form2->isVisible());  // not hidden first: it goes when it is destroyed
    QVERIFY(Form1->isVisible());
    App().DestroyForms();
    // The reverse of the order of creation: Form1 was created second and goes first.
    QCOMPARE(destroyed, QStringList({"Form1", "Form2"}));
    QCOMPARE(Form1, nullptr);
    QCOMPARE(Form2, nullptr);
}

void ApplicationTest::localeChangeRereadsTheDecimalSeparator() {
    const std::string system = QLocale::system().decimalPoint().toStdString();
    // A marker unlikely to be any system's decimal separator, so the comparison passes only if the
    // value was really read again.
    calc::SetDecimalSeparator("#");
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers before it returns, so the separator can be compared at once without
    // waiting.
    QCoreApplication::sendEvent(&App(), &change);
    QCOMPARE(calc::DecimalSeparator(), system);
}

TARVIMO_TEST_MAIN(ApplicationTest)
#include "application_test.moc"
