#pragma once
// Which Qt platform the window program asks for, from the session's environment, and whether it
// can show a window at all: both decided by main before Qt starts.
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

#include <memory>
#include <string>

struct xcb_connection_t;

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

// The display the program will show its windows on, checked before Qt starts: Qt ends the
// process with an abort when it cannot connect to its X display, so the program connects first
// and says why instead. Problem() is an empty text when a window can be shown, otherwise why
// not: nothing names a display, or the X display the program would use cannot be connected to.
//
// The check's connection stays open as long as the object lives. An X server with no other
// client (Xvfb, xvfb-run) resets when its last connection closes, and a connection Qt opened
// during that reset would be dropped. Keep the object at least until the QApplication exists;
// by then Qt holds a connection of its own.
//
//   DISPLAY=:0, a server there     -> Problem() "", one connection to :0 open until destroyed
//   DISPLAY=:59000, no server      -> Problem() "cannot connect to the X display ":59000" ...",
//                                     no connection
//   QT_QPA_PLATFORM=offscreen      -> Problem() "", no connection (no X server is asked)
//   nothing set                    -> Problem() "no display found. ...", no connection
class DisplayCheck {
  public:
    explicit DisplayCheck(const SessionEnvironment &environment);

    const std::string &Problem() const { return problem_; }

  private:
    struct Disconnect {
        void operator()(xcb_connection_t *connection) const;
    };

    std::string problem_;
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
};
