// Which Qt platform the program asks for, for every combination of the three variables that
// decide it (an empty value counts as unset, as it does for Qt).

#include <gtest/gtest.h>

#include "platform_choice.h"

namespace {

// A null pointer stands for a variable that is not set, "" for one that is set but empty. The
// table has both because they must lead to the same choice.
struct Row {
    const char *why;
    const char *qpaPlatform;
    const char *waylandDisplay;
    const char *display;
    const char *chosen; // "" leaves the choice to Qt
};

// Taken together the rows say that "xcb" is chosen only when QT_QPA_PLATFORM is unset or empty and
// both WAYLAND_DISPLAY and DISPLAY have a value. Each other row breaks one of these conditions or
// more and expects "".
constexpr Row kRows[] = {
    {"no session at all: Qt says there is no display",  nullptr,     nullptr,     nullptr, ""   },
    {"X session",                                       nullptr,     nullptr,     ":0",    ""   },
    {"Wayland without XWayland: Qt's Wayland platform", nullptr,     "wayland-0", nullptr, ""   },
    {"Wayland with XWayland: the X platform",           nullptr,     "wayland-0", ":0",    "xcb"},
    {"empty QT_QPA_PLATFORM counts as unset",           "",          "wayland-0", ":0",    "xcb"},
    {"empty WAYLAND_DISPLAY is no Wayland session",     nullptr,     "",          ":0",    ""   },
    {"empty DISPLAY is no XWayland",                    nullptr,     "wayland-0", "",      ""   },
    {"user's choice, nothing else set",                 "offscreen", nullptr,     nullptr, ""   },
    {"user's choice in an X session",                   "offscreen", nullptr,     ":0",    ""   },
    {"user's choice in a Wayland session",              "wayland",   "wayland-0", nullptr, ""   },
    {"user's Wayland wins over XWayland",               "wayland",   "wayland-0", ":0",    ""   },
    {"user's xcb stays as it is",                       "xcb",       "wayland-0", ":0",    ""   },
};

TEST(ChosenPlatform, EveryCombinationOfTheSessionVariables) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.why);
        // The three values go in by position: platform, Wayland display, X display. The test does
        // not change its own environment to set them.
        EXPECT_EQ(ChosenPlatform({row.qpaPlatform, row.waylandDisplay, row.display}), row.chosen);
    }
}

struct XRow {
    const char *why;
    const char *qpaPlatform;
    const char *waylandDisplay;
    const char *display;
    // Not the same question as Row's chosen: in a plain X session the choice is left to Qt, yet
    // the program does run on X, so this is true there.
    bool runsOnX;
};

// clang-format off
constexpr XRow kXRows[] = {
    {"X session",                                nullptr,         nullptr,     ":0",    true },
    {"Wayland with XWayland: X is chosen",       nullptr,         "wayland-0", ":0",    true },
    {"Wayland alone",                            nullptr,         "wayland-0", nullptr, false},
    {"xcb named, with an option",                "xcb:foo=1",     nullptr,     ":0",    true },
    {"xcb named without DISPLAY: still X",       "xcb",           nullptr,     nullptr, true },
    {"offscreen in an X session",                "offscreen",     nullptr,     ":0",    false},
    {"a fallback list decides by its first name", "wayland;xcb",  "wayland-0", ":0",    false},
    {"a name that only starts like xcb",         "xcbfoo",        nullptr,     ":0",    false},
};

// clang-format on

TEST(RunsOnX, TheFirstNamedPlatformOrTheSessionDecides) {
    for (const XRow &row : kXRows) {
        SCOPED_TRACE(row.why);
        // A named platform outweighs the session, and its name ends at ":" or ";". So "xcb:foo=1"
        // counts as xcb, "wayland;xcb" as wayland, and "xcbfoo" is another name altogether,
        // although DISPLAY is set in all three.
        EXPECT_EQ(RunsOnX({row.qpaPlatform, row.waylandDisplay, row.display}), row.runsOnX);
    }
}

TEST(DisplayCheck, NamesWhatIsMissingOrUnreachable) {
    // With none of the three values given there is no display to try, which has a message of its
    // own, apart from that of a failed connection.
    EXPECT_NE(DisplayCheck({}).Problem().find("no display found"), std::string::npos);
    // A display number no server listens on: the connection fails and is reported.
    const DisplayCheck unreachable({nullptr, nullptr, ":59000"});
    // Only the part that names the display is looked for; the command line test compares the full
    // sentence.
    EXPECT_NE(unreachable.Problem().find("cannot connect to the X display \":59000\""),
              std::string::npos);
    // Platforms that need no X server are not probed.
    EXPECT_EQ(DisplayCheck({"offscreen", nullptr, ":59000"}).Problem(), "");
}

} // namespace
