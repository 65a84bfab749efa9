// The display check before Qt starts keeps its connection while it lives: on an X server with no
// other client (as under xvfb-run) closing it would reset the server while Qt connects. The
// server's own list of clients (the X-Resource extension) is the oracle.

#include <gtest/gtest.h>

#include <string>

#include "platform_choice.h"
#include "x_session.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace {

using namespace std::chrono_literals;

// The number of clients on the server's list (itself included), after a round trip. A closed
// connection leaves the list only when the server has read its end, which no round trip of
// another client waits for.
int ClientCount(Display *display) {
    XSync(display, False);
    int count = -1;
    XResClient *clients = nullptr;
    if (XResQueryClients(display, &count, &clients) == 0) {
        return -1;
    }
    XFree(clients);
    return count;
}

TEST(DisplayCheck, HoldsItsConnectionUntilItGoes) {
    e2e::XServer server;
    ASSERT_TRUE(server.Running());
    std::string name(1, ':');
    name += std::to_string(server.Display());
    Display *observer = XOpenDisplay(name.c_str());
    ASSERT_NE(observer, nullptr);
    const int withoutCheck = ClientCount(observer);
    ASSERT_GT(withoutCheck, 0);
    {
        const DisplayCheck check({nullptr, nullptr, name.c_str()});
        EXPECT_EQ(check.Problem(), "");
        // Several round trips, so that a connection the check had closed has time to go.
        for (int trip = 0; trip < 3; ++trip) {
            EXPECT_EQ(ClientCount(observer), withoutCheck + 1) << "the check's connection closed";
        }
    }
    // The server notices a closed connection in its own time.
    EXPECT_TRUE(e2e::WaitUntil([&] { return ClientCount(observer) == withoutCheck; }, 10s))
        << "the check's connection outlived it";
    XCloseDisplay(observer);
}

} // namespace
