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

// Whether Qt will talk to an X server: the platform chosen above or named first in
// QT_QPA_PLATFORM is "xcb" (options after a colon allowed), or none is named and the session
// offers X alone.
//   (unset) (unset) :0 -> true;  "xcb:foo" -> true;  "offscreen" -> false;  "wayland;xcb" -> false
bool RunsOnX(const SessionEnvironment &environment);

// Why no window can be shown, or an empty text when one can: nothing names a display, or the X
// display the program would use cannot be connected to. Qt ends the process with an abort in
// that second case, so the program asks first (one short connection, closed again).
std::string DisplayProblem(const SessionEnvironment &environment);

} // namespace tk
