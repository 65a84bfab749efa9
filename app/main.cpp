// surface3d: draws z = e^(-x^2 - y^2) cos(4x^2 + 2y^2) as a wire-frame in central projection.
// Takes no arguments, reads and writes no files. The exit code is 0 when the program ends by
// Exit or by closing the view window, and 1 when the environment names no display (none of
// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM set): then it shows no window and says so on
// standard error.

#include <cstdio>

#include "ControlPanel.h"
#include "application.h"

int main() {
    if (!tk::DisplayAvailable()) {
        std::fputs("surface3d: no display found. It is a window program and needs a desktop "
                   "session (DISPLAY or WAYLAND_DISPLAY set).\n"
                   "On a machine without a display, run it under a virtual X server: "
                   "xvfb-run surface3d\n",
                   stderr);
        return 1;
    }
    tk::Application application;
    application.CreateForm(Control_Panel);
    return application.Run();
}
