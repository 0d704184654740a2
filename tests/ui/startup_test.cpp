// Start-up as a whole: what happens when the program cannot start.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "calc/errors.h"
#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/display_route.h"

// Checks start-up from three sides: in this process through ui::RunProgram, as a table of inputs
// to ui::ChooseDisplayRoute, and by running the built program as a child with a controlled
// environment. The data slots fill rows that the slots of the same name fetch one at a time. The
// declaration here lets DisplayRoute be a column type in such a table.
Q_DECLARE_METATYPE(ui::DisplayRoute)

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void errorBeforeTheLoopShowsApplicationErrorAndEndsWithCode1();
    void theSessionDecidesHowTheDisplayIsReached_data();
    void theSessionDecidesHowTheDisplayIsReached();
    void waylandSupportIsFoundWhereItIsInstalled();
    void withoutADisplayOneLineAndCode1_data();
    void withoutADisplayOneLineAndCode1();
};

void StartupTest::errorBeforeTheLoopShowsApplicationErrorAndEndsWithCode1() {
    // Must exist before RunProgram: a real modal box would wait for a click that never comes.
    ErrorBoxRecorder box;
    int argc = 1;
    char name[] = "startup_test";
    char* argv[] = {name, nullptr};
    bool loop_ran = false;
    const int code = ui::RunProgram(argc, argv, [&](ui::TApplication& application) {
        application.CreateForm(Form2);
        // A queued call runs only once events are processed, so loop_ran staying false shows that
        // the exception ended start-up before the loop.
        QMetaObject::invokeMethod(
            &application, [&] { loop_ran = true; }, Qt::QueuedConnection);
        throw calc::EOverflow();
    });
    QCOMPARE(code, 1);
    QVERIFY(!loop_ran);
    // A failed QCOMPARE returns from the test, so shown[0] below is never read from an empty
    // vector.
    QCOMPARE(box.shown.size(), 1u);
    QCOMPARE(box.shown[0].caption, QStringLiteral("Anwendungsfehler"));
    QVERIFY2(box.shown[0].text.contains(QStringLiteral("EOverflow: Gleitkommaüberlauf")),
             qPrintable(box.shown[0].text));
    // CreateForm had set this pointer before the throw; it must not be left dangling.
    QCOMPARE(Form2, nullptr);
}

void StartupTest::theSessionDecidesHowTheDisplayIsReached_data() {
    using ui::DisplayRoute;
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("support");
    QTest::addColumn<DisplayRoute>("route");
    QTest::newRow("nothing named") << "" << false << false << true << DisplayRoute::NoDisplay;
    QTest::newRow("X11") << "" << true << false << false << DisplayRoute::Toolkit;
    // X11 wins when both are named, so the missing Wayland support does not matter here.
    QTest::newRow("Wayland with X11 beside it")
        << "" << true << true << false << DisplayRoute::Toolkit;
    QTest::newRow("Wayland alone") << "" << false << true << true << DisplayRoute::Wayland;
    QTest::newRow("Wayland alone without support")
        << "" << false << true << false << DisplayRoute::WaylandSupportMissing;
    // A platform asked for by name outweighs the session: xcb gives Toolkit although only Wayland
    // is named.
    QTest::newRow("X11 asked for") << "xcb" << false << true << false << DisplayRoute::Toolkit;
    QTest::newRow("offscreen asked for")
        << "offscreen" << false << false << false << DisplayRoute::Toolkit;
    QTest::newRow("Wayland asked for")
        << "wayland" << true << true << true << DisplayRoute::Toolkit;
    // The X11 display does not rescue this case, since Wayland was explicitly requested.
    QTest::newRow("Wayland asked for without support")
        << "wayland-egl" << true << true << false << DisplayRoute::WaylandSupportMissing;
}

void StartupTest::theSessionDecidesHowTheDisplayIsReached() {
    QFETCH(QString, platform);
    QFETCH(bool, x11);
    QFETCH(bool, wayland);
    QFETCH(bool, support);
    QFETCH(ui::DisplayRoute, route);
    QCOMPARE(ui::ChooseDisplayRoute({platform, x11, wayland, support}), route);
}

// Windows has a display of its own, which the toolkit always reaches: nothing to choose
// between, and nothing that can be missing.
#ifdef Q_OS_WIN
#define SKIP_WHERE_THE_SYSTEM_HAS_ONE_DISPLAY() QSKIP("Windows has one display of its own")
#else
// Expands to nothing here, so the test goes on. It is a macro because QSKIP has to return from the
// test function itself.
#define SKIP_WHERE_THE_SYSTEM_HAS_ONE_DISPLAY()
#endif

void StartupTest::waylandSupportIsFoundWhereItIsInstalled() {
    SKIP_WHERE_THE_SYSTEM_HAS_ONE_DISPLAY();
    // Building the program installs the toolkit's Wayland support.
    QVERIFY(ui::CurrentDisplaySession().wayland_support);
}

void StartupTest::withoutADisplayOneLineAndCode1_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::newRow("no display named") << QStringList{};
    QTest::newRow("X11 display that does not answer") << QStringList{"DISPLAY=:4711"};
    QTest::newRow("platform that is not there") << QStringList{"QT_QPA_PLATFORM=nowhere"};
    QTest::newRow("Wayland display that does not answer")
        << QStringList{"WAYLAND_DISPLAY=tarvimo-nowhere", "XDG_RUNTIME_DIR=" + QDir::tempPath()};
}

void StartupTest::withoutADisplayOneLineAndCode1() {
    SKIP_WHERE_THE_SYSTEM_HAS_ONE_DISPLAY();
    QFETCH(QStringList, settings);
    // Starts from the inherited environment and drops the display variables, so that the tester's
    // own session cannot influence a row.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : settings) {
        // Splits at the first '=' only: "DISPLAY=:4711" gives DISPLAY and ":4711", and a further
        // '=' would stay in the value.
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARVIMO_PROGRAM), {});
    // Also false if the program could not be started at all.
    QVERIFY(program.waitForFinished(30000));

    // Checked first because the exit code means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // Compares the whole stream, so one extra line from the toolkit fails the test too.
    QCOMPARE(errors,
             QStringLiteral("P_Tarvimo: keine grafische Anzeige erreichbar; das Programm braucht "
                            "eine X11- oder Wayland-Sitzung.\n"));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

// Creates no application object in main, because RunProgram brings its own and Qt allows only one
// at a time.
QTEST_APPLESS_MAIN(StartupTest)
#include "startup_test.moc"
