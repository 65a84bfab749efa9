#include "accessibility_bus.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace e2e {

namespace {

constexpr Duration kStartLimit = 20s;
constexpr Duration kEndLimit = 5s;

// Whether `name` has an owner on the bus at `address` (dbus-send answers "boolean true").
bool NameOwned(const std::string &address, const std::string &name) {
    const auto reply = RunCommand({"dbus-send", "--bus=" + address, "--print-reply",
                                   "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus.NameHasOwner", "string:" + name});
    return reply && reply->find("boolean true") != std::string::npos;
}

// The address of the accessibility bus the session's launcher runs.
std::optional<std::string> AccessibilityAddress(const std::string &sessionAddress) {
    auto reply = RunCommand({"dbus-send", "--bus=" + sessionAddress, "--print-reply=literal",
                             "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
    if (!reply) {
        return std::nullopt;
    }
    const auto first = reply->find_first_not_of(" \n");
    const auto last = reply->find_last_not_of(" \n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    return reply->substr(first, last - first + 1);
}

// Asks a helper to end and waits for it; one that does not end in time is killed.
void End(std::optional<Child> &child) {
    if (child) {
        child->Signal(SIGTERM);
        child->Wait(kEndLimit);
        child.reset();
    }
}

// Ends the launcher through its accessibility bus: the launcher ends the bus on SIGTERM but
// does not reap it (the bus would stay a zombie of init), while it reaps a bus that ends and
// then ends itself.
void EndLauncher(std::optional<Child> &launcher) {
    if (!launcher) {
        return;
    }
    const std::string pid = std::to_string(launcher->Pid());
    std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
    for (pid_t child = 0; children >> child;) {
        kill(child, SIGTERM);
    }
    if (!launcher->Wait(kEndLimit)) {
        End(launcher);
    }
    launcher.reset();
}

} // namespace

AccessibilityBus::AccessibilityBus(int display) : display_(display) {
    char runtime[] = "/tmp/surface3d-a11y-XXXXXX"; // mkdtemp: mode 0700, as a runtime folder is
    if (mkdtemp(runtime) == nullptr) {
        return;
    }
    runtimeDir_ = runtime;

    // The daemon as dbus-run-session runs it, here with the test as its parent: it prints its
    // address and ends with the test. Its socket goes into the runtime folder, removed with it
    // (the session default, a socket file in /tmp, stays behind when the daemon is killed).
    session_.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                              "--print-address=1",
                                              "--address=unix:dir=" + runtimeDir_},
                     true);
    const auto address = session_->ReadLine(kStartLimit);
    if (!address || address->empty()) {
        return;
    }
    sessionAddress_ = *address;

    launcher_.emplace(std::vector<std::string>{AT_SPI_BUS_LAUNCHER, "--launch-immediately"}, false,
                      Environment());
    std::optional<std::string> accessibilityAddress;
    if (!WaitUntil(
            [&] {
                accessibilityAddress = NameOwned(sessionAddress_, "org.a11y.Bus")
                                           ? AccessibilityAddress(sessionAddress_)
                                           : std::nullopt;
                return accessibilityAddress.has_value() || launcher_->Wait(0ms).has_value();
            },
            kStartLimit) ||
        !accessibilityAddress) {
        return;
    }

    // Started here rather than by the accessibility bus on first use, so that it is the test's
    // child and is ended with the others.
    registry_.emplace(std::vector<std::string>{AT_SPI_REGISTRYD}, false, Environment());
    running_ = WaitUntil(
        [&] {
            return NameOwned(*accessibilityAddress, "org.a11y.atspi.Registry") ||
                   registry_->Wait(0ms).has_value();
        },
        kStartLimit);
    running_ = running_ && !registry_->Wait(0ms);
}

AccessibilityBus::~AccessibilityBus() {
    End(registry_);
    EndLauncher(launcher_);
    session_.reset();
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
    }
}

std::vector<std::string> AccessibilityBus::Environment() const {
    return {"DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_, "DISPLAY=:" + std::to_string(display_),
            "XDG_RUNTIME_DIR=" + runtimeDir_, "AT_SPI_BUS_ADDRESS"};
}

} // namespace e2e
