// Windows: the regional settings with their change notice, the end of the session, and the
// files and bitmaps a user hands over.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "photo/refusal.h"
#include "ui/platform.h"
#include "ui/toolkit_translation.h"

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

// A handle of the system's, closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

std::string SystemError(DWORD error) {
    return "system error " + std::to_string(error);
}

photo::Refusal RefusalOfOpening(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return photo::Refusal::NotFound;
        default:
            return photo::Refusal::Unreadable;
    }
}

// Fills `bytes` from `offset`; gives how many there were before the end of the file.
std::size_t ReadAt(HANDLE file, std::uint64_t offset, std::span<std::uint8_t> bytes,
                   std::string_view shown_name) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        OVERLAPPED at = {};
        const std::uint64_t from = offset + filled;
        at.Offset = static_cast<DWORD>(from & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD count = 0;
        if (!::ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled),
                        &count, &at)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF) {
                break;
            }
            photo::Refuse(photo::Refusal::Unreadable, shown_name, SystemError(error));
        }
        if (count == 0) {
            break;
        }
        filled += count;
    }
    return filled;
}

// The bytes of a global memory block of the clipboard, `wanted` of them at most.
std::vector<std::uint8_t> Head(HANDLE memory, std::size_t wanted) {
    std::vector<std::uint8_t> bytes;
    if (const void* start = ::GlobalLock(memory)) {
        const auto* first = static_cast<const std::uint8_t*>(start);
        bytes.assign(first, first + std::min<std::size_t>(wanted, ::GlobalSize(memory)));
        ::GlobalUnlock(memory);
    }
    return bytes;
}

}  // namespace

std::optional<NativePath> LocalFile(const QUrl& address) {
    if (!address.isLocalFile()) {
        return std::nullopt;
    }
    // A share's file comes as file://server/share/..., and is reached by its UNC path; this
    // computer's own name, localhost, names no share.
    QUrl file = address;
    if (file.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        file.setHost({});
    }
    return file.toLocalFile().replace(u'/', u'\\').toStdWString();
}

std::string FileName(const NativePath& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    const NativePath name = separator == NativePath::npos ? path : path.substr(separator + 1);
    return QString::fromStdWString(name).toStdString();
}

QString FolderOf(const NativePath& path) {
    return QFileInfo(QString::fromStdWString(path)).absolutePath();
}

// Windows has no translations of the toolkit to share: the program carries its own copy.
bool LoadToolkitTranslation(QTranslator& translator) {
    return translator.load(toolkit_translation::kGerman,
                           static_cast<int>(sizeof toolkit_translation::kGerman));
}

// The path made whole (relative to the current folder, "." and ".." resolved), as the system
// reaches it at any length: past 260 characters only with the prefix \\?\, UNC paths as
// \\?\UNC\. A path of the device namespace stays as it is.
NativePath AtAnyLength(const NativePath& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) {
        return path;
    }
    std::wstring full(::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty() || ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()),
                                           full.data(), nullptr) == 0) {
        return path;
    }
    full.resize(full.find(L'\0'));
    if (full.rfind(L"\\\\.\\", 0) == 0) {
        return full;  // a device's own name, such as NUL
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

photo::PixelSize ReadPhotoFile(const NativePath& path, std::string_view shown_name) {
    // Opened for reading only, folders too (to tell them), sharing every access, so that a
    // file that another program has open can still be read.
    const Handle file(::CreateFileW(AtAnyLength(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        photo::Refuse(RefusalOfOpening(error), shown_name, SystemError(error));
    }
    // Devices and pipes are no files to read.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        photo::Refuse(photo::Refusal::NotAFile, shown_name);
    }
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!::GetFileInformationByHandle(file.Get(), &information)) {
        photo::Refuse(photo::Refusal::Unreadable, shown_name, SystemError(::GetLastError()));
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        photo::Refuse(photo::Refusal::Folder, shown_name);
    }
    const std::uint64_t size =
        std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
    return photo::ReadSize(size, shown_name,
                           [&](std::uint64_t offset, std::span<std::uint8_t> bytes) {
                               return ReadAt(file.Get(), offset, bytes, shown_name);
                           });
}

// A device-independent bitmap's header, of any version, ends by 124 bytes; its pixels follow.
std::optional<std::vector<std::uint8_t>> ClipboardBitmapHeader() {
    constexpr std::size_t kLongestHeader = 124;
    std::optional<std::vector<std::uint8_t>> header;
    if (!::OpenClipboard(nullptr)) {
        return header;
    }
    for (const UINT format : {UINT{CF_DIBV5}, UINT{CF_DIB}}) {
        if (HANDLE memory = ::GetClipboardData(format); memory != nullptr) {
            header = Head(memory, kLongestHeader);
            break;
        }
    }
    ::CloseClipboard();
    return header;
}

// Windows hands programs their command line as UTF-16 text; the arguments the C run-time
// gives are in the ANSI code page, which cannot name every file.
std::optional<NativePath> FirstArgument(int /*argc*/, char** /*argv*/) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::optional<NativePath> first;
    if (arguments != nullptr && count >= 2) {
        first = NativePath(arguments[1]);
    }
    ::LocalFree(arguments);
    return first;
}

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
