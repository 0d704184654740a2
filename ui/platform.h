#pragma once

#include <QString>

#include <functional>

class QApplication;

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

}  // namespace ui::platform
