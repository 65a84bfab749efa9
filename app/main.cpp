// surface3d: draws z = e^(-x^2 - y^2) cos(4x^2 + 2y^2) as a wire-frame in central projection.
// Takes only --help, --version and Qt's -platform and -display, and reads no files; it writes one
// only when the user saves the picture. The exit code is 0 when the program ends by Exit or by
// closing the view window, or after --help or --version; 2 for a bad command line; and 1 when the
// environment names no display (none of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM set) or the
// X display it names cannot be reached: then it shows no window and says why on standard error.

#include <QByteArray>
#include <cstdio>
#include <optional>
#include <string>

#include "AccessibleRoles.h"
#include "ControlPanel.h"
#include "Draw3D.h"
#include "ViewGestures.h"
#include "application.h"
#include "platform_choice.h"
#include "window_command_line.h"

int main(int argc, char **argv) {
    if (const std::optional<int> exitCode = ReadWindowCommandLine(argc, argv)) {
        return *exitCode;
    }
    const SessionEnvironment session = CurrentSessionEnvironment();
    // Lives as long as main, so that its connection to the display outlasts Qt's connecting.
    const DisplayCheck display(session);
    if (!display.Problem().empty()) {
        std::fprintf(stderr, "surface3d: %s\n", display.Problem().c_str());
        return 1;
    }
    // Where the session calls for a platform of the program's choosing, Qt reads it from
    // QT_QPA_PLATFORM, which ChosenPlatform leaves alone when the user has set it.
    if (const std::string platform = ChosenPlatform(session); !platform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    }
    tk::Application application;
    InstallAccessibleRoles();
    TControl_Panel panel; // builds and shows both windows
    if (TDraw3D *view = panel.Draw3D(); view != nullptr) {
        InstallViewGestures(panel, *view);
    }
    return application.Run();
}
