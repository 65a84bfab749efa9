// Which Qt platform the program asks for, for every combination of the three variables that
// decide it (an empty value counts as unset, as it does for Qt).

#include <gtest/gtest.h>

#include "platform_choice.h"

namespace {

// One session and the platform expected for it. A nullptr stands for a variable that is not set
// and "" for one set to nothing, so the table can check that both are treated alike.
struct Row {
    const char *why;
    const char *qpaPlatform;
    const char *waylandDisplay;
    const char *display;
    const char *chosen; // "" leaves the choice to Qt
};

// "xcb" is expected in just two rows: WAYLAND_DISPLAY and DISPLAY both hold text, and
// QT_QPA_PLATFORM is unset or empty. Take one of the two displays away, or name a platform, and
// the answer is "".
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
        // The braces fill the variables by position: platform, Wayland display, X display. All
        // three are strings, so a swapped pair would still compile.
        EXPECT_EQ(tk::ChosenPlatform({row.qpaPlatform, row.waylandDisplay, row.display}),
                  row.chosen);
    }
}

} // namespace
