#pragma once
// A private accessibility bus for the programs a test starts, as a desktop session has one: a
// D-Bus session bus of its own (the daemon dbus-run-session starts), the AT-SPI bus launcher in
// that session (it starts the accessibility bus and announces it on the session bus and on the
// test's X display) and the AT-SPI registry on the accessibility bus. Every process is a Child of
// the test (the accessibility bus is the launcher's): each is ended and reaped when the object
// goes, and killed with the test otherwise.

#include <optional>
#include <string>
#include <vector>

#include "x_session.h"

namespace e2e {

class AccessibilityBus {
  public:
    // For the X display `display`; Running() says whether every part came up (in 20 s at most).
    explicit AccessibilityBus(int display);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    bool Running() const { return running_; }

    // The variables a program on this bus needs, whatever the caller's environment holds: the
    // session bus, the display, a runtime folder of the test's own, and no AT_SPI_BUS_ADDRESS
    // (which would name another accessibility bus than the one the session announces).
    std::vector<std::string> Environment() const;

  private:
    int display_;
    std::string runtimeDir_;
    std::string sessionAddress_;
    std::optional<Child> session_;
    std::optional<Child> launcher_;
    std::optional<Child> registry_;
    bool running_ = false;
};

} // namespace e2e
