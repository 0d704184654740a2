// Start-up as a whole: what happens when the program cannot start.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "calc/errors.h"
#include "test_support.h"
#include "ui/U_Tarvimo.h"

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void errorBeforeTheLoopShowsApplicationErrorAndEndsWithCode1();
    void withoutADisplayOneLineAndCode1_data();
    void withoutADisplayOneLineAndCode1();
};

void StartupTest::errorBeforeTheLoopShowsApplicationErrorAndEndsWithCode1() {
    ErrorBoxRecorder box;
    int argc = 1;
    char name[] = "startup_test";
    char* argv[] = {name, nullptr};
    bool loop_ran = false;
    const int code = ui::RunProgram(argc, argv, [&](ui::TApplication& application) {
        application.CreateForm(Form2);
        QMetaObject::invokeMethod(
            &application, [&] { loop_ran = true; }, Qt::QueuedConnection);
        throw calc::EOverflow();
    });
    QCOMPARE(code, 1);
    QVERIFY(!loop_ran);
    QCOMPARE(box.shown.size(), 1u);
    QCOMPARE(box.shown[0].caption, QStringLiteral("Anwendungsfehler"));
    QVERIFY2(box.shown[0].text.contains(QStringLiteral("EOverflow: Gleitkommaüberlauf")),
             qPrintable(box.shown[0].text));
    QCOMPARE(Form2, nullptr);
}

void StartupTest::withoutADisplayOneLineAndCode1_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::newRow("no display named") << QStringList{};
    QTest::newRow("X11 display that does not answer") << QStringList{"DISPLAY=:4711"};
    QTest::newRow("platform that is not there") << QStringList{"QT_QPA_PLATFORM=nowhere"};
}

void StartupTest::withoutADisplayOneLineAndCode1() {
    QFETCH(QStringList, settings);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : settings) {
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARVIMO_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(errors,
             QStringLiteral("P_Tarvimo: keine grafische Anzeige erreichbar; das Programm braucht "
                            "eine X11- oder Wayland-Sitzung.\n"));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

QTEST_APPLESS_MAIN(StartupTest)
#include "startup_test.moc"
