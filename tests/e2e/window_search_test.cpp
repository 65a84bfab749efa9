// The tests' window search passes over windows that go away while it looks (menus, tooltips and
// message boxes come and go at any time): with another client making and destroying windows as
// fast as the server takes them, every search ends normally and finds the one window that stays.

#include <gtest/gtest.h>

#include "x_session.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

TEST(WindowSearch, AWindowGoneDuringTheSearchIsPassedOver) {
    XServer server;
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    Child churn({X_WINDOW_TOOL, "churn", "60"}, true);
    ASSERT_EQ(churn.ReadLine(20s), "churning");
    const auto stable = RunCommand({X_WINDOW_TOOL, "search", "^Stable$"});
    ASSERT_TRUE(stable);
    ASSERT_FALSE(stable->empty());
    for (int search = 0; search < 200; ++search) {
        EXPECT_EQ(RunCommand({X_WINDOW_TOOL, "search", "^Stable$"}), stable)
            << "search " << search << " failed or found another list";
    }
    EXPECT_EQ(VisibleWindows("^Stable$").size(), 1u);
}

} // namespace
