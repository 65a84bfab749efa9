#include "platform_choice.h"

#include <cstdlib>

namespace tk {

namespace {

bool IsSet(const char *value) { return value != nullptr && *value != '\0'; }

} // namespace

SessionEnvironment CurrentSessionEnvironment() {
    return {std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")};
}

std::string ChosenPlatform(const SessionEnvironment &environment) {
    if (!IsSet(environment.qpaPlatform) && IsSet(environment.waylandDisplay) &&
        IsSet(environment.display)) {
        return "xcb";
    }
    return {};
}

} // namespace tk
