// surface3d: draws z = e^(-x^2 - y^2) cos(4x^2 + 2y^2) as a wire-frame in central projection.
// Takes no arguments and reads no files; it writes one only when the user saves the picture.
// The exit code is 0.

#include <cstdio>

#include "ControlPanel.h"
#include "ViewGestures.h"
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
    if (Draw3D != nullptr) {
        InstallViewGestures(*Control_Panel, *Draw3D);
    }
    return application.Run();
}
