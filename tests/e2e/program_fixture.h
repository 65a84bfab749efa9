#pragma once
// What every end-to-end test of the real program shares: its own Xvfb, the program started on
// it with the platform and display it needs, xdotool clicks and typing on the control panel, and
// pictures of the view compared pixel by pixel with the engine's bitmap, drawn in this process
// by the same run headless.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Parameters.h"
#include "bitmap.h"
#include "x_session.h"

namespace e2e {

constexpr int kImageWidth = 750;
constexpr int kImageHeight = 500;
constexpr const char *kPanelName = "^Control Panel$";
constexpr const char *kViewName = "^Center Projection of z=f";
constexpr const char *kMessageBoxName = "^surface3d$";

struct Control {
    int left, top, width, height; // in the control panel's client area
};

constexpr Control kStart{293, 85, 39, 20};
constexpr Control kExit{338, 85, 40, 20};
constexpr Control kEditX1{176, 33, 39, 21};
constexpr Control kEditAlfa{104, 33, 40, 21};
constexpr Control kEditBeta{104, 59, 40, 21};
constexpr Control kEditD{104, 85, 40, 21};

// What one press of Start draws for the given texts, headless: the picture, as it stands at the
// fault if one ends the run.
struct Drawn {
    tk::Bitmap picture;
    bool faulted = false;
};

Drawn Draw(const TParameterTexts &texts);

// The engine's picture for texts that draw without a fault.
tk::Bitmap Expected(const TParameterTexts &texts);

TParameterTexts Texts(TParameter field, const char *text);

bool IsRed(const std::uint8_t *rgb);
bool IsBitmapRed(const tk::Bitmap &bitmap, int col, int row);

// How many of the bitmap's visible pixels the view window shows differently. The image control
// sits one pixel inside the panel's bevel: window pixel (c + 1, r + 1) shows bitmap pixel (c, r),
// and the bitmap's last column and row fall outside the window. -1 if the window's size is not
// the picture's.
long DifferingPixels(const Image &window, const tk::Bitmap &bitmap);

// The same within the window's top-left `width` x `height` pixels (-1 if it is smaller).
long DifferingPixelsIn(const Image &window, const tk::Bitmap &bitmap, int width, int height);

// xdotool's key command that types `text`, one key name a character (xdotool's type would take
// the rest of a chain as text):  "-3.8" -> key minus 3 period 8
std::vector<std::string> KeysOf(const std::string &text);

// The real program on the test's own Xvfb, both windows shown.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { StartProgram(); }

    // Starts the program and waits for both windows; fails the test if it ends first. The
    // program's environment is QtProgramEnvironment's, then changed by `environment` as Child's;
    // `args` are its command-line arguments.
    void StartProgram(const std::vector<std::string> &environment = {},
                      const std::vector<std::string> &args = {});

    // xdotool commands that put the pointer on a control of the panel and click it.
    std::vector<std::string> ClickOn(Control c) const;

    // Runs one xdotool chain; the closing round trip makes sure the server has made its events.
    void Xdotool(std::vector<std::vector<std::string>> steps) const;

    // Selects the edit's text and types over it, one key per character.
    void Type(Control edit, const std::string &text) const;

    // Waits until the view window shows `expected`; on failure keeps the last screenshot.
    void ExpectViewShows(const tk::Bitmap &expected, const std::string &what) const;

    // Expects the program to end by itself with exit code 0.
    void ExpectEndsWithCodeZero();

    // Closes the view with `closeCommand` while a run is in progress and expects the run to
    // finish (the view's last picture is the whole one) before the program ends with code 0.
    // The program is stopped while the click on Start and the close request queue up, so the
    // request arrives while the run is in progress.
    void ExpectClosingDuringARunLetsItFinish(const std::vector<std::string> &closeCommand);

    // Starts openbox on the test's server, with a home of its own; false if it did not start.
    bool StartOpenbox() {
        manager_.emplace(std::vector<std::string>{"openbox", "--sm-disable"},
                         std::vector<HomeFile>{});
        return manager_->Running();
    }

    XServer server_;
    std::optional<WindowManager> manager_; // none unless the test starts one
    std::optional<Child> program_;
    std::string panel_;
    std::string view_;
};

} // namespace e2e
