/*
 * Works out from three environment strings whether Qt should be asked for the X platform, and
 * tests that an X server can be reached. The decisions build on each other: DisplayProblem asks
 * RunsOnX, which starts from ChosenPlatform, so a platform chosen here is also the one tested.
 */
#include "platform_choice.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace tk {

namespace {

bool IsSet(const char *value) { return value != nullptr && *value != '\0'; }

} // namespace

SessionEnvironment CurrentSessionEnvironment() {
    // These are getenv's own pointers, not copies, so a later setenv or unsetenv of these
    // variables may invalidate them.
    return {std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")};
}

std::string ChosenPlatform(const SessionEnvironment &environment) {
    if (!IsSet(environment.qpaPlatform) && IsSet(environment.waylandDisplay) &&
        IsSet(environment.display)) {
        return "xcb";
    }
    return {};
}

bool RunsOnX(const SessionEnvironment &environment) {
    std::string platform = ChosenPlatform(environment);
    if (platform.empty() && IsSet(environment.qpaPlatform)) {
        platform = environment.qpaPlatform;
    }
    if (platform.empty()) {
        return !IsSet(environment.waylandDisplay) && IsSet(environment.display);
    }
    // "name:options;fallback;...": only the first platform's name decides.
    return platform.substr(0, platform.find_first_of(":;")) == "xcb";
}

std::string DisplayProblem(const SessionEnvironment &environment) {
    if (!IsSet(environment.qpaPlatform) && !IsSet(environment.waylandDisplay) &&
        !IsSet(environment.display)) {
        return "no display found. It is a window program and needs a desktop session (DISPLAY or "
               "WAYLAND_DISPLAY set).\nOn a machine without a display, run it under a virtual X "
               "server: xvfb-run surface3d";
    }
    if (!RunsOnX(environment)) {
        return {};
    }
    // Null is reached only when QT_QPA_PLATFORM names xcb while DISPLAY is unset or empty;
    // xcb_connect then reads DISPLAY itself.
    const char *name = IsSet(environment.display) ? environment.display : nullptr;
    xcb_connection_t *connection = xcb_connect(name, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    // xcb_connect returns an object even on failure, so it is released on both paths, after its
    // error state is read.
    xcb_disconnect(connection);
    if (!failed) {
        return {};
    }
    if (name == nullptr) {
        return "no X display to connect to: DISPLAY is not set.";
    }
    return std::string("cannot connect to the X display \"") + name +
           "\" that DISPLAY names: no X server answers there, or it refuses this user.";
}

} // namespace tk
