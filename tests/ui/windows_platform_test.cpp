// What the program takes from Windows: the decimal symbol of the user's regional settings,
// read again at the system's notice that they changed, while the program runs; and the end
// of the session, which ends the program with exit code 0.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <string>

#include "calc/number_text.h"
#include "test_support.h"
#include "top_level_window.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"
#include "ui/platform.h"

namespace {

std::wstring UsersDecimalSymbol() {
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, LOCALE_NAME_MAX_LENGTH);
    return length > 0 ? std::wstring(symbol, static_cast<size_t>(length - 1)) : std::wstring();
}

// What the regional settings of the system's control panel do when the user changes the
// decimal symbol: the setting is changed, and then the change is announced.
bool SetUsersDecimalSymbol(const std::wstring& symbol) {
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol.c_str()) != FALSE;
}

void Announce(const wchar_t* area) {
    SendMessageW(reinterpret_cast<HWND>(Form2->winId()), WM_SETTINGCHANGE, 0,
                 reinterpret_cast<LPARAM>(area));
}

QString PrintWidth(const char* dpi, const char* pixels) {
    Form2->Edit2->setText(QString::fromLatin1(dpi));
    Form2->Edit3->setText(QString::fromLatin1(pixels));
    Form2->Button2->click();
    return Form2->Label7->text();
}

// The main window of the program running as `process`, once it shows, or null.
HWND MainWindowOf(const QProcess& process) {
    HWND window = nullptr;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            window =
                VisibleTopLevelWindow(L"Lindoris V1.0", static_cast<DWORD>(process.processId()));
            return window != nullptr;
        },
        30000));
    return window;
}

}  // namespace

class WindowsPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void theSymbolIsReadFromTheSystemEachTime();
    void theNextResultShowsTheSymbolAnnounced();
    void otherNoticesLeaveTheSeparator_data();
    void otherNoticesLeaveTheSeparator();
    void aSymbolOfTwoCharactersGivesAPoint();
    void theEndOfTheSessionEndsTheProgramWithCode0();

private:
    std::wstring users_symbol_;
};

void WindowsPlatformTest::initTestCase() {
    users_symbol_ = UsersDecimalSymbol();
    QVERIFY(!users_symbol_.empty());
}

void WindowsPlatformTest::init() {
    QVERIFY(StartWindows());
}

void WindowsPlatformTest::cleanup() {
    ui::Application()->DestroyForms();
    QVERIFY(SetUsersDecimalSymbol(users_symbol_));
}

void WindowsPlatformTest::cleanupTestCase() {
    calc::SetDecimalSeparator(".");
}

void WindowsPlatformTest::theSymbolIsReadFromTheSystemEachTime() {
    QVERIFY(SetUsersDecimalSymbol(L","));
    QCOMPARE(ui::platform::DecimalSymbol(), QStringLiteral(","));
    QVERIFY(SetUsersDecimalSymbol(L"."));
    QCOMPARE(ui::platform::DecimalSymbol(), QStringLiteral("."));
}

void WindowsPlatformTest::theNextResultShowsTheSymbolAnnounced() {
    QVERIFY(SetUsersDecimalSymbol(L","));
    Announce(L"intl");
    QCOMPARE(PrintWidth("300", "3000"), QStringLiteral("25,4"));

    // Changed but not yet announced: results keep the symbol they had.
    QVERIFY(SetUsersDecimalSymbol(L"."));
    QCOMPARE(PrintWidth("300", "3600"), QStringLiteral("30,48"));

    Announce(L"intl");
    QCOMPARE(Form2->Label7->text(), QStringLiteral("30,48"));  // shown texts stay as they are
    QCOMPARE(PrintWidth("300", "3000"), QStringLiteral("25.4"));
}

void WindowsPlatformTest::otherNoticesLeaveTheSeparator_data() {
    QTest::addColumn<QString>("area");
    QTest::newRow("environment") << "Environment";
    QTest::newRow("colours") << "ImmersiveColorSet";
    QTest::newRow("window metrics") << "WindowMetrics";
    QTest::newRow("no area named") << "";
}

void WindowsPlatformTest::otherNoticesLeaveTheSeparator() {
    QFETCH(QString, area);
    calc::SetDecimalSeparator("#");
    QVERIFY(SetUsersDecimalSymbol(L","));
    const std::wstring name = area.toStdWString();
    Announce(area.isEmpty() ? nullptr : name.c_str());
    QCOMPARE(calc::DecimalSeparator(), std::string("#"));
}

void WindowsPlatformTest::aSymbolOfTwoCharactersGivesAPoint() {
    QVERIFY(SetUsersDecimalSymbol(L","));
    Announce(L"intl");
    QCOMPARE(calc::DecimalSeparator(), std::string(","));
    QVERIFY(SetUsersDecimalSymbol(L",,"));
    Announce(L"intl");
    QCOMPARE(calc::DecimalSeparator(), std::string("."));
}

// As Windows does at log-off: it asks whether the program agrees, tells it that the session
// ends, and ends what is still running once that message is answered. The program must not
// wait for that: it ends itself, with exit code 0.
void WindowsPlatformTest::theEndOfTheSessionEndsTheProgramWithCode0() {
    QProcess program;
    program.start(QStringLiteral(TARVIMO_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    HWND window = MainWindowOf(program);
    QVERIFY(window != nullptr);
    DWORD_PTR agrees = 0;
    QVERIFY(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                10000, &agrees));
    QVERIFY(agrees != 0);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000,
                        &answer);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

TARVIMO_TEST_MAIN(WindowsPlatformTest)
#include "windows_platform_test.moc"
