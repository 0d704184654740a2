// Windows: the regional settings with their change notice, and the end of the session.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>

#include <memory>
#include <utility>

#include "ui/platform.h"

namespace ui::platform {
namespace {

Notices g_notices;

// Turns the system's notices, which arrive as window messages, into calls of g_notices.
class NoticeFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "windows_generic_MSG") {
            return false;
        }
        const MSG& msg = *static_cast<const MSG*>(message);
        if (msg.message == WM_SETTINGCHANGE && NamesRegionalSettings(msg.lParam)) {
            Notify(g_notices.regional_settings_changed);
        } else if (msg.message == WM_ENDSESSION && msg.wParam != FALSE) {
            // Windows ends the process once this message is answered, so the program ends
            // here, with the exit code of a normal end. (Its windows are not destroyed
            // first: an error box may be running its loop on the stack below this call.)
            Notify(g_notices.session_ending);
            ::ExitProcess(0);
        }
        return false;
    }

private:
    // The notice names the part of the settings that changed; "intl" is the regional ones.
    static bool NamesRegionalSettings(LPARAM area) {
        return area != 0 && ::lstrcmpiW(reinterpret_cast<LPCWSTR>(area), L"intl") == 0;
    }

    static void Notify(const std::function<void()>& receiver) {
        if (receiver) {
            receiver();
        }
    }
};

std::unique_ptr<NoticeFilter> g_filter;

}  // namespace

// Read anew each time. Windows keeps the user's regional settings under this key, where the
// control panel writes them before it announces a change; GetLocaleInfoEx may answer from a
// copy that the process took earlier (Wine's does), and the toolkit's system locale keeps
// what it read first.
QString DecimalSymbol() {
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    DWORD size = sizeof symbol;
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal",
                       RRF_RT_REG_SZ, nullptr, symbol, &size) == ERROR_SUCCESS) {
        return QString::fromWCharArray(symbol);
    }
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol,
                                         LOCALE_NAME_MAX_LENGTH);
    return length > 1 ? QString::fromWCharArray(symbol, length - 1) : QString();
}

// The style of Windows Vista to 10, also on Windows 11, where the toolkit would choose its
// Windows 11 style.
QString ClassicStyleName() {
    return QStringLiteral("windowsvista");
}

void WatchNotices(QApplication& application, Notices notices) {
    g_notices = std::move(notices);
    if (!g_filter) {
        g_filter = std::make_unique<NoticeFilter>();
        application.installNativeEventFilter(g_filter.get());
    }
}

void StopWatchingNotices() {
    if (g_filter) {
        if (auto* application = qApp) {
            application->removeNativeEventFilter(g_filter.get());
        }
        g_filter.reset();
    }
    g_notices = {};
}

}  // namespace ui::platform
