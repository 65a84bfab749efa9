// The real program under a real window manager, each test on its own Xvfb: the window manager
// frames both windows, so a window's outer corner and its client area are different points, and
// closing, iconifying and restoring go through the window manager as a person's clicks on the
// title bar do. Every test runs under each window manager of the table.
//
// Positions and sizes are read as the window manager reports them: the client area's absolute
// position and size from the X server, the frame around it from _NET_FRAME_EXTENTS.

#include <QGuiApplication>
#include <QRasterWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Draw3D.h"
#include "Frame.h"
#include "frame_extents.h"
#include "program_fixture.h"

namespace {

using namespace e2e;

struct ManagerRow {
    const char *name;
    std::vector<std::string> argv;
    std::vector<HomeFile> files;
};

// fluxbox: its Debian style would set a wallpaper that is not installed and cover the middle of
// the screen with a message box saying so. It answers _NET_REQUEST_FRAME_EXTENTS only when the
// request names the root window, and sets the frame there; the program asks it so.
const ManagerRow kManagers[] = {
    {"openbox", {"openbox", "--sm-disable"}, {}                                          },
    {"fluxbox", {"fluxbox"},                 {{".fluxbox/overlay", "background: none\n"}}},
};

void PrintTo(const ManagerRow &row, std::ostream *out) { *out << row.name; }

// A window's outer rectangle (frame included) and the frame the window manager reports.
struct Outer {
    Geometry rect;
    FrameExtents frame;
};

std::optional<Outer> OuterOf(const std::string &window) {
    const auto client = GeometryOf(window);
    const auto frame = FrameExtentsOf(window);
    if (!client || !frame) {
        return std::nullopt;
    }
    return Outer{
        {client->x - frame->left, client->y - frame->top,
         client->width + frame->left + frame->right, client->height + frame->top + frame->bottom},
        *frame
    };
}

std::ostream &operator<<(std::ostream &out, const Outer &o) {
    return out << "outer (" << o.rect.x << ", " << o.rect.y << ") " << o.rect.width << " x "
               << o.rect.height << ", frame left " << o.frame.left << " right " << o.frame.right
               << " top " << o.frame.top << " bottom " << o.frame.bottom;
}

bool Shown(const char *nameRegex) { return VisibleWindows(nameRegex).size() == 1; }

class UnderWindowManager : public ProgramTest, public ::testing::WithParamInterface<ManagerRow> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        manager_.emplace(GetParam().argv, GetParam().files);
        ASSERT_TRUE(manager_->Running()) << GetParam().name << " did not start";
        placements_.emplace(std::vector<std::string>{X_WINDOW_TOOL, "placements"}, true);
        ASSERT_EQ(placements_->ReadLine(20s), "watching");
        StartProgram();
    }

    // Every placement of the window called `name` since it first became viewable, as
    // "X Y WIDTH HEIGHT" of its client area.
    std::vector<std::string> PlacementsOf(const std::string &name) {
        while (auto line = placements_->ReadLine(300ms)) {
            placementLines_.push_back(*line);
        }
        std::vector<std::string> placements;
        for (const std::string &line : placementLines_) {
            if (line.rfind(name + ' ', 0) == 0) {
                placements.push_back(line.substr(name.size() + 1));
            }
        }
        return placements;
    }

    // Asks the window manager to close a window, as its title-bar button does.
    static void CloseThroughManager(const std::string &window) {
        ASSERT_TRUE(RunCommand({X_WINDOW_TOOL, "wm-close", window}));
    }

    // The program goes on after a window action that must not end it.
    void ExpectStillRunning() { EXPECT_FALSE(program_->Wait(500ms)) << "the program ended"; }

    std::optional<Child> placements_;
    std::vector<std::string> placementLines_;
};

// A window that the window manager or the program moves or resizes after it has appeared
// visibly jumps.
void ExpectNoJump(const std::vector<std::string> &placements, const char *window) {
    ASSERT_FALSE(placements.empty()) << window << " never seen mapped";
    for (const std::string &placement : placements) {
        EXPECT_EQ(placement, placements.back())
            << window << " moved or changed its size after it appeared";
    }
}

// Both windows appear there at once: neither moves nor changes its size once it is shown (not
// even the panel, whose client size follows from the frame the window manager will draw).
TEST_P(UnderWindowManager, OuterCornersStandWhereTheLayoutPutsThem) {
    std::optional<Outer> panel;
    std::optional<Outer> view;
    std::optional<Geometry> viewClient;
    // The window manager frames the windows, and the panel takes its outer size, just after
    // they are mapped.
    WaitUntil(
        [&] {
            panel = OuterOf(panel_);
            view = OuterOf(view_);
            viewClient = GeometryOf(view_);
            return panel && view && viewClient && panel->rect.x == 21 && panel->rect.y == 1 &&
                   panel->rect.width == 402 && panel->rect.height == 165 && view->rect.x == 20 &&
                   view->rect.y == 165 && viewClient->width == 750 && viewClient->height == 500;
        },
        10s);
    ASSERT_TRUE(panel && view && viewClient) << GetParam().name << " reports no frame";
    std::cout << GetParam().name << ": panel " << *panel << "; view " << *view << '\n';
    EXPECT_EQ(panel->rect.x, 21);
    EXPECT_EQ(panel->rect.y, 1);
    EXPECT_EQ(panel->rect.width, 402);
    EXPECT_EQ(panel->rect.height, 165);
    EXPECT_EQ(view->rect.x, 20);
    EXPECT_EQ(view->rect.y, 165);
    EXPECT_EQ(viewClient->width, kImageWidth);
    EXPECT_EQ(viewClient->height, kImageHeight);

    ExpectNoJump(PlacementsOf("Center Projection of z=f(x,y)"), "the view");
    ExpectNoJump(PlacementsOf("Control Panel"), "the panel");
}

TEST_P(UnderWindowManager, ClosingTheViewEndsTheProgram) {
    CloseThroughManager(view_);
    ExpectEndsWithCodeZero();
}

TEST_P(UnderWindowManager, ClosingTheViewDuringARunLetsItFinishThenEnds) {
    ExpectClosingDuringARunLetsItFinish({X_WINDOW_TOOL, "wm-close", view_});
}

TEST_P(UnderWindowManager, ClosingThePanelHidesOnlyThePanel) {
    CloseThroughManager(panel_);
    EXPECT_TRUE(WaitUntil([] { return !Shown(kPanelName); }, 20s)) << "the panel stays";
    ExpectStillRunning();
    EXPECT_TRUE(Shown(kViewName)) << "the view went with the panel";

    CloseThroughManager(view_);
    ExpectEndsWithCodeZero();
}

TEST_P(UnderWindowManager, IconifyingTheViewHidesBothAndRestoringBringsBothBack) {
    Xdotool({
        {"windowminimize", view_}
    });
    EXPECT_TRUE(WaitUntil([] { return !Shown(kViewName) && !Shown(kPanelName); }, 20s))
        << "view shown: " << Shown(kViewName) << ", panel shown: " << Shown(kPanelName);

    Xdotool({
        {"windowactivate", view_}
    });
    EXPECT_TRUE(WaitUntil([] { return Shown(kViewName) && Shown(kPanelName); }, 20s))
        << "view shown: " << Shown(kViewName) << ", panel shown: " << Shown(kPanelName);
}

TEST_P(UnderWindowManager, IconifyingThePanelLeavesTheView) {
    Xdotool({
        {"windowminimize", panel_}
    });
    EXPECT_TRUE(WaitUntil([] { return !Shown(kPanelName); }, 20s)) << "the panel stays";
    ExpectStillRunning();
    EXPECT_TRUE(Shown(kViewName)) << "the view went with the panel";
}

// The view made smaller and square by the window manager: the picture takes the new client area
// whole, drawn again at its size with the upper y derived from it, so that both axes keep one
// scale: the engine's picture of 400 x 400 with EditY2 = -3 + 400 (3.2 + 3.8) / 400 = 4.00.
TEST_P(UnderWindowManager, AResizedViewShowsThePictureFillingItAtEqualScales) {
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(Expected(kDefaultParameterTexts), "after Start");

    constexpr TPixelSize kSize{400, 400};
    TDraw3D engine;
    PrepareView(engine, kSize);
    ASSERT_FALSE(DrawFrame(Texts(TParameter::EditY2, "4.00"), {}, {}, engine));
    ASSERT_NEAR(engine.ScaleX / engine.ScaleY, 1.0, 1e-9) << "equal scales on both axes";
    const tk::Bitmap &picture = engine.Image;

    Xdotool({
        {"windowsize", view_, std::to_string(kSize.width), std::to_string(kSize.height)}
    });
    std::optional<Geometry> client;
    ASSERT_TRUE(WaitUntil(
        [&] {
            client = GeometryOf(view_);
            return client && client->width == kSize.width && client->height == kSize.height;
        },
        20s))
        << GetParam().name << " did not resize the view";

    // All of the window but the bevel's top row and left column (and the picture's last row and
    // column, which lie under the frame's edge) shows the picture: no scroll bars, no background.
    long differing = -1;
    std::optional<Image> shot;
    WaitUntil(
        [&] {
            shot = Screenshot(view_);
            differing = shot && shot->width == kSize.width && shot->height == kSize.height
                            ? DifferingPixelsIn(*shot, picture, kSize.width, kSize.height)
                            : -1;
            return differing == 0;
        },
        20s);
    if (shot && differing != 0) {
        SavePpm(*shot, std::string("resized_view_") + GetParam().name + ".ppm");
    }
    EXPECT_EQ(differing, 0) << "the view does not show the picture drawn at its new size";
}

std::string ManagerName(const ::testing::TestParamInfo<ManagerRow> &row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Managers, UnderWindowManager, ::testing::ValuesIn(kManagers), ManagerName);

// The frame probe in this process, on a display of its own under each window manager: a
// manager that is running tells the frame it gives a window before the program shows one (openbox
// answers the request about the probe's own window, fluxbox the one about the root window).
// Without an answer the probe would say nothing until a window it watches is framed.
class FrameProbeUnder : public ::testing::TestWithParam<ManagerRow> {};

TEST_P(FrameProbeUnder, TellsTheFrameBeforeTheProgramShowsAWindow) {
    XServer server;
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    for (const std::string &variable : QtProgramEnvironment(server.Display())) {
        const std::size_t equals = variable.find('=');
        if (equals == std::string::npos) {
            unsetenv(variable.c_str());
        } else {
            setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
    }
    int argc = 1;
    char name[] = "frame_probe_test";
    char *argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    // Another program's window, shown before the manager starts and framed by it as it takes
    // over the screen: once it is framed, the manager has finished starting (it announces itself
    // before it listens to requests), and its frame is the one the manager gives a window.
    QRasterWindow other;
    other.setTitle(QStringLiteral("Another program"));
    other.resize(200, 100);
    other.show();
    QCoreApplication::processEvents();
    WindowManager manager(GetParam().argv, GetParam().files);
    ASSERT_TRUE(manager.Running()) << GetParam().name << " did not start";
    std::optional<FrameExtents> given;
    WaitUntil(
        [&] {
            QCoreApplication::processEvents();
            const std::vector<std::string> shown = VisibleWindows("^Another program$");
            given = shown.size() == 1 ? FrameExtentsOf(shown.front()) : std::nullopt;
            return given.has_value();
        },
        10s);
    ASSERT_TRUE(given) << GetParam().name << " did not frame a window";

    tk::FrameProbe probe;
    const std::optional<QMargins> told = probe.Frame(1.0);
    ASSERT_TRUE(told) << GetParam().name << " did not tell the frame";
    EXPECT_EQ(told->left(), given->left);
    EXPECT_EQ(told->right(), given->right);
    EXPECT_EQ(told->top(), given->top);
    EXPECT_EQ(told->bottom(), given->bottom);
}

INSTANTIATE_TEST_SUITE_P(Managers, FrameProbeUnder, ::testing::ValuesIn(kManagers), ManagerName);

// A window manager counts as started only once it has framed a window: on a server without one,
// the check's own window maps at once, on the root window, and does not count.
TEST(WindowManagerCheck, AWindowMappedWithoutAManagerDoesNotCount) {
    XServer server;
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    EXPECT_FALSE(RunCommand({X_WINDOW_TOOL, "wm-ready", "1"}));
}

} // namespace
