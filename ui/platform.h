#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "photo/photo_size.h"

class QApplication;
class QTranslator;
class QUrl;

// What the program takes from the operating system it runs on while it runs. Each system has
// its own implementation in ui/platform/; the application and its windows ask only through
// these functions.
namespace ui::platform {

// The decimal symbol of the user's regional settings, read from the system now (not from a
// copy taken earlier). Empty where the system gives none.
QString DecimalSymbol();

// The toolkit style that draws the controls with the system's classic metrics, which the
// windows are laid out for to the pixel, whatever version of the system runs the program
// (a newer version would otherwise get a style of other paddings and sizes). Empty where the
// toolkit's own choice is kept.
QString ClassicStyleName();

// What the system tells a running program, beyond the toolkit's own events.
struct Notices {
    // The user's regional settings have changed (Windows announces it; elsewhere the
    // toolkit's locale change event is all there is, and the application handles that).
    std::function<void()> regional_settings_changed;
    // The session is ending (log-off, shut-down), or on Unix systems a signal asks the
    // program to end (SIGTERM, SIGHUP, SIGINT). The program must end with exit code 0. It is
    // called from an event loop, maybe that of an error box. Where the system waits for the
    // program (signals), the program ends as it does normally; where the system ends the
    // process as soon as the notice has been answered (Windows), the process ends with code
    // 0 right after the call, without going back to any event loop.
    std::function<void()> session_ending;
};

// Passes the system's notices to `notices` from now on, replacing what an earlier call
// passed them to. Calling it again also puts back what something else replaced since (signal
// handlers of a test framework).
void WatchNotices(QApplication& application, Notices notices);

// Stops passing the notices on and gives the system's defaults back.
void StopWatchingNotices();

// A path as the system names a file: bytes on Unix systems, UTF-16 on Windows.
#ifdef Q_OS_WIN
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// The file that `address` names, where it is a file of this computer (on Windows, a network
// share's file too: the system reaches it by its path); none for any other address.
std::optional<NativePath> LocalFile(const QUrl& address);

// The name of the file at `path`, without its folder, as UTF-8 where the system's names are
// (photo::ShownName shows it).
std::string FileName(const NativePath& path);

// The folder of the file at `path`, as the toolkit names paths (a file dialog starts there).
QString FolderOf(const NativePath& path);

// Loads the toolkit's own German texts (its file dialog, the fields' context menus, the names
// of keys in shortcuts) into `translator`: false where the system has none.
bool LoadToolkitTranslation(QTranslator& translator);

// The size of the photo in the file at `path`. It opens the path without waiting for a
// device or a pipe, reads only a regular file, and only the byte ranges that the size
// reader asks for. Throws calc::EReadError, quoting `shown_name`: no such file, a folder,
// no regular file, unreadable, or what the size reader refuses. It may block on a slow file
// system: the application runs it beside the user-interface thread.
photo::PixelSize ReadPhotoFile(const NativePath& path, std::string_view shown_name);

// The header of a bare bitmap on the system's clipboard (Windows' device-independent
// bitmap), where there is one; the pixels are never copied.
std::optional<std::vector<std::uint8_t>> ClipboardBitmapHeader();

// The program's first argument as the system gave it, where it was given one.
std::optional<NativePath> FirstArgument(int argc, char** argv);

}  // namespace ui::platform
