// What the program takes from Linux and other Unix systems: the signals that end a session.

#include <QTimer>

#include <csignal>

#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"

// The windows are built inside each row instead of in an init() slot, because the row has to
// install the signal watching first and then end the program through its own event loop.
class PosixPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void shutdownSignalsEndTheProgramWithCode0_data();
    void shutdownSignalsEndTheProgramWithCode0();
};

void PosixPlatformTest::shutdownSignalsEndTheProgramWithCode0_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("error_box_open");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGTERM while an error box is open") << SIGTERM << true;
    QTest::newRow("SIGHUP while an error box is open") << SIGHUP << true;
}

void PosixPlatformTest::shutdownSignalsEndTheProgramWithCode0() {
    QFETCH(int, signal);
    QFETCH(bool, error_box_open);
    ui::TApplication& application = *ui::Application();
    application.WatchSystemNotices();  // on top of the test framework's crash handler
    application.CreateForm(Form2);
    application.CreateForm(Form1);
    Form2->show();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));  // the error box will belong to it
    QTimer raise_signal;
    // Polling every 10 ms raises the signal only once exec() is running, and in the error-box rows
    // only once a modal widget is up. The timer stops first, so the signal is raised once.
    raise_signal.callOnTimeout([&] {
        if (!error_box_open || QApplication::activeModalWidget() != nullptr) {
            raise_signal.stop();
            std::raise(signal);
        }
    });
    raise_signal.start(10);
    if (error_box_open) {
        // Queued so that the box opens inside exec(), with the polling timer still firing while it
        // waits for an answer.
        QTimer::singleShot(0, [] { ui::Application()->HandleError(QStringLiteral("kaputt")); });
    }
    QCOMPARE(application.exec(), 0);
    // The box must be gone too, not just the loop ended.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    application.DestroyForms();
}

TARVIMO_TEST_MAIN(PosixPlatformTest)
#include "posix_platform_test.moc"
