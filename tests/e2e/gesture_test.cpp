// Gestures, saving and copying in the real program under its own Xvfb, driven with xdotool.
// Each picture on screen is compared with what surface3d-render writes for the texts the
// gesture should have left in the fields, so a match also shows the texts; Start pressed
// afterwards must show the same pixels again.
//
// Every program is started with DISPLAY and QT_QPA_PLATFORM given on its command line (env), so
// the tests do not depend on the caller's environment.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "png_reader.h"
#include "scratch_folder.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr int kWidth = 750;
constexpr int kHeight = 500;
constexpr const char *kPanelName = "^Control Panel$";
constexpr const char *kViewName = "^Center Projection of z=f";
constexpr const char *kMessageBoxName = "^surface3d$";
constexpr const char *kSaveDialogName = "^Save Picture As$";

struct Spot {
    int x, y; // in the control panel's client area
};

constexpr Spot kStart{312, 95};
constexpr Spot kEditX1{195, 43};
constexpr Spot kEditAlfa{124, 43};

// The renderer's options for a picture: the default texts with some changed.
using Options = std::vector<std::string>;

std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many of the picture's pixels the view shows differently. The image control sits one pixel
// inside the panel's bevel: window pixel (c + 1, r + 1) shows picture pixel (c, r), and the
// picture's last column and row fall outside the window.
long DifferingPixels(const Image &window, const Image &picture) {
    if (window.width != kWidth || window.height != kHeight || picture.width != kWidth ||
        picture.height != kHeight) {
        return -1;
    }
    long differing = 0;
    for (int row = 0; row + 1 < kHeight; ++row) {
        for (int col = 0; col + 1 < kWidth; ++col) {
            differing += !std::equal(picture.At(col, row), picture.At(col, row) + 3,
                                     window.At(col + 1, row + 1));
        }
    }
    return differing;
}

// Run bare on the X server, and under a real window manager (openbox), which decorates,
// places and focuses the windows itself.
class Gestures : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        if (GetParam()) {
            windowManager_.emplace(WithEnvironment({"openbox", "--sm-disable"}));
            ASSERT_TRUE(WaitUntil(
                [&] {
                    const auto root =
                        RunCommand(WithEnvironment({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}));
                    return root && root->find("window id") != std::string::npos;
                },
                20s))
                << "openbox did not start";
        }
        program_.emplace(WithEnvironment({SURFACE3D_PROGRAM}));
        const auto panel = WaitForWindow(kPanelName);
        const auto view = WaitForWindow(kViewName);
        ASSERT_TRUE(panel && view) << "the program's windows did not appear";
        panel_ = *panel;
        view_ = *view;
    }

    std::vector<std::string> WithEnvironment(const std::vector<std::string> &argv) const {
        std::vector<std::string> full{"env", "DISPLAY=:" + std::to_string(server_.Display()),
                                      "QT_QPA_PLATFORM=xcb"};
        full.insert(full.end(), argv.begin(), argv.end());
        return full;
    }

    // One xdotool chain, ended by a round trip so that the server has made its events.
    void Xdotool(const std::vector<std::string> &steps) const {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), steps.begin(), steps.end());
        argv.push_back("getmouselocation");
        ASSERT_TRUE(RunCommand(WithEnvironment(argv))) << "xdotool failed";
    }

    std::vector<std::string> ClickOn(Spot spot) const {
        return {"mousemove", "--window", panel_, std::to_string(spot.x), std::to_string(spot.y),
                "click",     "1"};
    }

    std::vector<std::string> OnView(int x, int y) const {
        return {"mousemove", "--window", view_, std::to_string(x), std::to_string(y)};
    }

    // A drag with the left button in the view from (x, y) through each offset, in one motion
    // each, `pause` seconds apart.
    void Drag(int x, int y, const std::vector<std::pair<int, int>> &offsets,
              const char *pause = "0") const {
        std::vector<std::string> steps = OnView(x, y);
        steps.insert(steps.end(), {"mousedown", "1"});
        for (const auto &[dx, dy] : offsets) {
            const auto move = OnView(x + dx, y + dy);
            steps.insert(steps.end(), move.begin(), move.end());
            steps.insert(steps.end(), {"sleep", pause});
        }
        steps.insert(steps.end(), {"mouseup", "1"});
        Xdotool(steps);
    }

    // Key names that type `text`, one key per character (xdotool's type would take the rest
    // of the chain as text).
    static std::vector<std::string> Keys(const std::string &text) {
        std::vector<std::string> keys{"key"};
        for (const char c : text) {
            switch (c) {
            case '-':
                keys.push_back("minus");
                break;
            case ',':
                keys.push_back("comma");
                break;
            case '.':
                keys.push_back("period");
                break;
            case '/':
                keys.push_back("slash");
                break;
            default:
                keys.push_back(std::string(1, c)); // digits and letters are their own key names
            }
        }
        return keys;
    }

    void Type(Spot edit, const std::string &text) const {
        std::vector<std::string> steps = ClickOn(edit);
        steps.insert(steps.end(), {"key", "ctrl+a"});
        const auto keys = Keys(text);
        steps.insert(steps.end(), keys.begin(), keys.end());
        Xdotool(steps);
    }

    // The picture surface3d-render writes for the default texts with `options` changed.
    Image Rendered(const Options &options) const {
        Options argv{SURFACE3D_RENDER};
        argv.insert(argv.end(), options.begin(), options.end());
        const std::string path = (folder_ / "rendered.ppm").string();
        argv.push_back(path);
        EXPECT_TRUE(RunCommand(argv)) << "the renderer failed";
        const auto image = ReadPpmFile(path);
        return image ? *image : Image{};
    }

    // Waits until the view shows `picture`; on failure keeps the last screenshot.
    void ExpectViewShows(const Image &picture, const std::string &what) const {
        long differing = -1;
        std::optional<Image> shot;
        WaitUntil(
            [&] {
                shot = Screenshot(view_);
                differing = shot ? DifferingPixels(*shot, picture) : -1;
                return differing == 0;
            },
            20s);
        if (differing != 0 && shot) {
            SavePpm(*shot, ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                               std::string(".ppm"));
        }
        EXPECT_EQ(differing, 0) << what << ": pixels differing from the renderer's picture";
    }

    // After a gesture that left the texts of `options`: the view shows the renderer's picture
    // for them, and Start draws it again.
    void ExpectGestureAndStartShow(const Options &options, const std::string &what) const {
        const Image picture = Rendered(options);
        ExpectViewShows(picture, what);
        Xdotool(ClickOn(kStart));
        ExpectViewShows(picture, what + ", then Start");
    }

    XServer server_;
    ScratchFolder folder_;
    std::optional<Child> windowManager_;
    std::optional<Child> program_;
    std::string panel_;
    std::string view_;
};

TEST_P(Gestures, ADragTurnsTheSurfaceAndStartRepeatsIt) {
    Drag(300, 200,
         {
             {40, 10}
    }); // 40 pixels right, 10 down: 30 - 20 and 30 + 5 degrees
    ExpectGestureAndStartShow({"--alfa=10", "--beta=35"}, "after the drag");
}

TEST_P(Gestures, AWheelNotchMovesTheEyeCloser) {
    std::vector<std::string> steps = OnView(300, 200);
    steps.insert(steps.end(), {"click", "4"}); // one notch away from the user
    Xdotool(steps);
    ExpectGestureAndStartShow({"--dist=6.36"}, "after the notch");
}

TEST_P(Gestures, HomeRestoresTheDefaultPicture) {
    Drag(300, 200,
         {
             {-30, -50}
    });
    ExpectViewShows(Rendered({"--alfa=45", "--beta=5"}), "after the drag");
    Xdotool({"windowfocus", "--sync", view_, "key", "Home"});
    ExpectGestureAndStartShow({}, "after Home");
}

TEST_P(Gestures, ADragDuringARunChangesNothing) {
    program_->Signal(SIGSTOP);
    std::vector<std::string> steps = ClickOn(kStart);
    for (const auto &step : std::vector<std::vector<std::string>>{
             OnView(300, 200), {"mousedown", "1"},
               OnView(360, 260), {"mouseup",   "1"}
    }) {
        steps.insert(steps.end(), step.begin(), step.end());
    }
    Xdotool(steps);
    program_->Signal(SIGCONT);
    ExpectGestureAndStartShow({}, "after the run");
}

TEST_P(Gestures, AMalformedFieldGivesOneMessageAndNoTurn) {
    Type(kEditX1, "-3,8");
    Drag(300, 200,
         {
             {20, 0},
             {40, 0}
    });
    ASSERT_TRUE(WaitForWindow(kMessageBoxName)) << "no message box";
    EXPECT_EQ(VisibleWindows(kMessageBoxName).size(), 1u);
    Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindows(kMessageBoxName).empty(); }, 20s));
    EXPECT_FALSE(WaitUntil([&] { return !VisibleWindows(kMessageBoxName).empty(); }, 1s))
        << "a second message";

    Type(kEditX1, "-3.8");
    Xdotool(ClickOn(kStart));
    ExpectViewShows(Rendered({}), "the angles did not change");
}

// Horizontal angle exactly 90 with vertical angle 30 faults; the drag passes it from 91 to 89.
TEST_P(Gestures, ADragAcrossAFaultingAngleShowsNoMessage) {
    const auto faulting =
        RunCommand({SURFACE3D_RENDER, "--alfa=90", (folder_ / "fault.ppm").string()});
    ASSERT_FALSE(faulting) << "the renderer no longer faults at 90";
    Type(kEditAlfa, "91");
    Xdotool(ClickOn(kStart));
    ExpectViewShows(Rendered({"--alfa=91"}), "at 91");

    Drag(300, 200,
         {
             {2, 0},
             {4, 0}
    },
         "0.5");
    ExpectGestureAndStartShow({"--alfa=89"}, "after the drag");
    EXPECT_TRUE(VisibleWindows(kMessageBoxName).empty()) << "a message during the drag";
}

TEST_P(Gestures, CtrlSWritesTheRenderersBytes) {
    Drag(300, 200,
         {
             {-20, 20}
    });
    ExpectViewShows(Rendered({"--alfa=40", "--beta=40"}), "after the drag");
    Xdotool({"windowfocus", "--sync", panel_, "key", "ctrl+s"});
    const auto dialog = WaitForWindow(kSaveDialogName);
    ASSERT_TRUE(dialog) << "no save dialog";
    const std::string saved = (folder_ / "saved.png").string();
    std::vector<std::string> typing{"windowfocus", "--sync", *dialog, "key", "ctrl+a"};
    const auto keys = Keys(saved);
    typing.insert(typing.end(), keys.begin(), keys.end());
    Xdotool(typing);
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(kSaveDialogName).empty(); }, 20s));

    const std::string rendered = (folder_ / "rendered.png").string();
    ASSERT_TRUE(RunCommand({SURFACE3D_RENDER, "--alfa=40", "--beta=40", rendered}));
    const std::string bytes = ReadFile(saved);
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == ReadFile(rendered)) << "the saved file is not the renderer's";
}

TEST_P(Gestures, CtrlCPutsThePictureOnTheClipboardAndCopiesTextInAField) {
    Xdotool(ClickOn(kStart));
    const Image picture = Rendered({});
    ExpectViewShows(picture, "after Start");
    Xdotool({"windowfocus", "--sync", view_, "key", "ctrl+c"});
    std::optional<png_reader::RgbPicture> copied;
    WaitUntil(
        [&] {
            const auto png = RunCommand(
                WithEnvironment({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}));
            copied = png ? png_reader::Read(*png) : std::nullopt;
            return copied.has_value();
        },
        10s);
    ASSERT_TRUE(copied) << "no PNG image on the clipboard";
    EXPECT_EQ(copied->width, kWidth);
    EXPECT_EQ(copied->height, kHeight);
    EXPECT_TRUE(copied->rgb == picture.rgb) << "the clipboard holds another picture";

    Xdotool(ClickOn(kEditAlfa));
    Xdotool({"key", "ctrl+a", "key", "ctrl+c"});
    EXPECT_TRUE(WaitUntil(
        [&] {
            return RunCommand(WithEnvironment({"xclip", "-selection", "clipboard", "-o"})) ==
                   std::optional<std::string>("30");
        },
        10s))
        << "Ctrl+C in a field copies its text";
}

INSTANTIATE_TEST_SUITE_P(, Gestures, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &instance) {
                             return instance.param ? "Openbox" : "NoWindowManager";
                         });

} // namespace
