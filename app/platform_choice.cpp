/*
 * Reads the session's variables, decides from them which platform to ask Qt for, and tries the X
 * connection ahead of Qt. RunsOnX builds on ChosenPlatform, and the DisplayCheck constructor asks
 * RunsOnX whether an X server is involved at all before it opens a connection.
 */
#include "platform_choice.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

bool IsSet(const char *value) { return value != nullptr && *value != '\0'; }

} // namespace

SessionEnvironment CurrentSessionEnvironment() {
    // The pointers point into the process environment and are not copies, so changing one of these
    // variables later may leave its pointer stale.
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
    // An empty choice also covers a platform the user named, so that name is looked up here.
    if (platform.empty() && IsSet(environment.qpaPlatform)) {
        platform = environment.qpaPlatform;
    }
    if (platform.empty()) {
        // Both displays set cannot get here without a named platform: ChosenPlatform has answered
        // "xcb" by then.
        return !IsSet(environment.waylandDisplay) && IsSet(environment.display);
    }
    // "name:options;fallback;...": only the first platform's name decides.
    return platform.substr(0, platform.find_first_of(":;")) == "xcb";
}

void DisplayCheck::Disconnect::operator()(xcb_connection_t *connection) const {
    xcb_disconnect(connection);
}

DisplayCheck::DisplayCheck(const SessionEnvironment &environment) {
    if (!IsSet(environment.qpaPlatform) && !IsSet(environment.waylandDisplay) &&
        !IsSet(environment.display)) {
        problem_ = "no display found. It is a window program and needs a desktop session (DISPLAY "
                   "or WAYLAND_DISPLAY set).\nOn a machine without a display, run it under a "
                   "virtual X server: xvfb-run surface3d";
        return;
    }
    if (!RunsOnX(environment)) {
        return;
    }
    const char *name = IsSet(environment.display) ? environment.display : nullptr;
    // xcb_connect returns an object even on failure, so the error is asked for separately and the
    // failed connection still has to be released.
    connection_.reset(xcb_connect(name, nullptr));
    if (xcb_connection_has_error(connection_.get()) == 0) {
        return;
    }
    connection_.reset();
    if (name == nullptr) {
        problem_ = "no X display to connect to: DISPLAY is not set.";
    } else {
        problem_ = std::string("cannot connect to the X display \"") + name +
                   "\" that DISPLAY names: no X server answers there, or it refuses this user.";
    }
}
