#pragma once

#include <QString>

namespace ui {

// What the program can tell about the desktop session before the toolkit connects to it.
struct DisplaySession {
    QString requested_platform;    // the toolkit platform the user asked for, if any
    bool x11 = false;              // an X11 display is named
    bool wayland = false;          // a Wayland display is named
    bool wayland_support = false;  // the toolkit's Wayland platform support is installed
};

// How the program reaches the display.
enum class DisplayRoute {
    Toolkit,                // as the toolkit chooses
    Wayland,                // Wayland: the session has nothing else to offer
    NoDisplay,              // nothing to connect to
    WaylandSupportMissing,  // only Wayland to connect to, and the toolkit cannot speak it
};

// A Wayland session without X11 is reached through Wayland even where the toolkit would
// prefer X11 (as it does on some desktops); where that needs support that is not installed,
// the user is told so instead of being told that there is no display.
//   nothing named                      -> NoDisplay
//   X11 named (with or without Wayland) -> Toolkit
//   Wayland alone, support installed   -> Wayland
//   Wayland alone, support missing     -> WaylandSupportMissing
//   a platform asked for               -> Toolkit, or WaylandSupportMissing for "wayland…"
//                                         without the support
DisplayRoute ChooseDisplayRoute(const DisplaySession& session);

// The session this process runs in.
DisplaySession CurrentDisplaySession();

}  // namespace ui
