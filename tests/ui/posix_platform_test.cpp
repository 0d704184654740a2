// What the program takes from Linux and other Unix systems: the signals that end a session.

#include <QTimer>

#include <csignal>

#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"

class PosixPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void shutdownSignalsEndTheProgramWithCode0_data();
    void shutdownSignalsEndTheProgramWithCode0();
};

void PosixPlatformTest::shutdownSignalsEndTheProgramWithCode0_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void PosixPlatformTest::shutdownSignalsEndTheProgramWithCode0() {
    QFETCH(int, signal);
    ui::TApplication& application = *ui::Application();
    application.WatchSystemNotices();  // on top of the test framework's crash handler
    application.CreateForm(Form2);
    application.CreateForm(Form1);
    Form2->show();
    Form1->Show();
    QTimer::singleShot(0, [signal] { std::raise(signal); });
    QCOMPARE(application.exec(), 0);
    QCOMPARE(Form1, nullptr);
    QCOMPARE(Form2, nullptr);
}

TARVIMO_TEST_MAIN(PosixPlatformTest)
#include "posix_platform_test.moc"
