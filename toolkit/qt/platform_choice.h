#pragma once
// Which Qt platform the program asks for, from the session's environment, before Qt starts.
//
// Qt's native Wayland platform lets a client place none of its top-level windows, so the two
// windows would not stand where the layout puts them. In a Wayland session that also offers
// XWayland (DISPLAY set) the program runs on the X platform instead, whose window managers
// honour window positions. A platform the user names in QT_QPA_PLATFORM always wins.
//
//   QT_QPA_PLATFORM  WAYLAND_DISPLAY  DISPLAY   ->  platform asked for
//   (unset)          wayland-0        :0        ->  "xcb"
//   (unset)          wayland-0        (unset)   ->  none: Qt's own choice (Wayland)
//   (unset)          (unset)          :0        ->  none: Qt's own choice (X)
//   wayland          wayland-0        :0        ->  none: the user's choice stands
//
// An empty variable counts as unset, as it does for Qt.

#include <string>

namespace tk {

struct SessionEnvironment {
    const char *qpaPlatform = nullptr;    // QT_QPA_PLATFORM
    const char *waylandDisplay = nullptr; // WAYLAND_DISPLAY
    const char *display = nullptr;        // DISPLAY
};

// The variables as this process has them.
SessionEnvironment CurrentSessionEnvironment();

// The platform name to ask Qt for, or an empty string to leave the choice to Qt.
std::string ChosenPlatform(const SessionEnvironment &environment);

} // namespace tk
