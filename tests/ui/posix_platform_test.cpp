// What the program takes from Linux and other Unix systems: the signals that end a session,
// and the files a user hands over.

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "calc/errors.h"
#include "test_support.h"
#include "tests/photo/material.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/platform.h"

class PosixPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void shutdownSignalsEndTheProgramWithCode0_data();
    void shutdownSignalsEndTheProgramWithCode0();

    void filesOfThisComputerAreTakenByTheirBytes();
    void aFileOfFourGibibytesIsReadByItsHeaderAlone();
    void aFileWithoutPermissionIsUnreadable();
    void theFirstArgumentIsTheFile();
};

void PosixPlatformTest::filesOfThisComputerAreTakenByTheirBytes() {
    using ui::platform::LocalFile;
    QCOMPARE(LocalFile(QUrl(QStringLiteral("file:///home/u/Urlaub/IMG_1.JPG"))),
             std::optional<std::string>("/home/u/Urlaub/IMG_1.JPG"));
    QCOMPARE(LocalFile(QUrl(QStringLiteral("file://localhost/tmp/a%20b.jpg"))),
             std::optional<std::string>("/tmp/a b.jpg"));
    // A name of bytes that are no UTF-8 stays those bytes.
    QCOMPARE(LocalFile(QUrl::fromEncoded("file:///tmp/%FF%FE.jpg")),
             std::optional<std::string>("/tmp/\xFF\xFE.jpg"));
    QCOMPARE(LocalFile(QUrl(QStringLiteral("file:///tmp/%C3%BC.jpg"))),
             std::optional<std::string>("/tmp/\xC3\xBC.jpg"));
    // Another computer's file, and addresses of no file.
    QCOMPARE(LocalFile(QUrl(QStringLiteral("file://server/share/a.jpg"))), std::nullopt);
    QCOMPARE(LocalFile(QUrl(QStringLiteral("smb://server/share/a.jpg"))), std::nullopt);
    QCOMPARE(LocalFile(QUrl(QStringLiteral("https://example.org/a.jpg"))), std::nullopt);
    QCOMPARE(ui::platform::FileName("/home/u/Urlaub/IMG_1.JPG"), std::string("IMG_1.JPG"));
    QCOMPARE(ui::platform::FileName("IMG_1.JPG"), std::string("IMG_1.JPG"));
}

void PosixPlatformTest::aFileOfFourGibibytesIsReadByItsHeaderAlone() {
    const std::string file =
        qEnvironmentVariable("TARVIMO_PHOTOS").toStdString() + "/made/sparse-4gib.jpg";
    const long long before = material::BytesReadByThisProcess();
    const photo::PixelSize size = ui::platform::ReadPhotoFile(file, "sparse-4gib.jpg");
    const long long read = material::BytesReadByThisProcess() - before;
    QCOMPARE(size.width, 3000);
    QCOMPARE(size.height, 2000);
    // Its headers, with what is fetched ahead of them, and the kernel's count itself.
    QVERIFY2(read > 0 && read <= 8192 + 1024, qPrintable(QString::number(read)));
}

void PosixPlatformTest::aFileWithoutPermissionIsUnreadable() {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("privat.jpg")).toStdString();
    QVERIFY(QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly));
    QVERIFY(::chmod(path.c_str(), 0) == 0);
    // Root reads it all the same; as another user, on this thread, root reads what they may.
    const bool root = ::geteuid() == 0;
    if (root) {
        ::setfsuid(65534);
    }
    QString refused;
    try {
        ui::platform::ReadPhotoFile(path, "privat.jpg");
    } catch (const calc::EReadError& error) {
        refused = QString::fromStdString(error.message());
    }
    if (root) {
        ::setfsuid(0);
    }
    QCOMPARE(refused, QStringLiteral("'privat.jpg' konnte nicht gelesen werden"));
}

void PosixPlatformTest::theFirstArgumentIsTheFile() {
    char program[] = "P_Tarvimo";
    char photo[] = "/tmp/\xFF.jpg";
    char more[] = "another.jpg";
    char* alone[] = {program, nullptr};
    char* given[] = {program, photo, more, nullptr};
    QCOMPARE(ui::platform::FirstArgument(1, alone), std::nullopt);
    QCOMPARE(ui::platform::FirstArgument(3, given), std::optional<std::string>("/tmp/\xFF.jpg"));
}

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
