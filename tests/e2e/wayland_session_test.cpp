// The program started in a Wayland session that offers XWayland, as a desktop session starts it:
// WAYLAND_DISPLAY and DISPLAY set, QT_QPA_PLATFORM unset. It must run as an X client, so its two
// windows appear on XWayland's display; on Qt's native Wayland platform they would not. The
// session is Weston's headless compositor with its XWayland module. Weston places X windows as it
// likes, so positions are not checked here.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "program_fixture.h"

namespace {

using namespace e2e;

// A headless Weston with XWayland, its runtime directory and log in a directory of its own.
class WestonSession {
  public:
    WestonSession() {
        // XWayland's socket goes where every X server's does; on a machine that has not run an
        // X server since it started, that directory is missing.
        mkdir("/tmp/.X11-unix", 01777);
        char dir[] = "/tmp/surface3d-weston-XXXXXX";
        if (mkdtemp(dir) == nullptr) {
            return;
        }
        dir_ = dir;
        socket_ = "surface3d-" + std::to_string(getpid());
        weston_.emplace(std::vector<std::string>{"weston", "--backend=headless-backend.so",
                                                 "--xwayland", "--socket=" + socket_,
                                                 "--idle-time=0", "--log=" + dir_ + "/weston.log"},
                        false, std::vector<std::string>{"XDG_RUNTIME_DIR=" + dir_});
        // Weston says which display its X server listens on once it has opened the socket.
        WaitUntil(
            [&] {
                std::ifstream log(dir_ + "/weston.log");
                std::string line;
                while (std::getline(log, line)) {
                    const auto at = line.find("xserver listening on display :");
                    if (at != std::string::npos) {
                        display_ =
                            line.substr(at + std::string("xserver listening on display ").size());
                    }
                }
                return !display_.empty() || weston_->Wait(0ms);
            },
            20s);
    }

    ~WestonSession() {
        weston_.reset();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    WestonSession(const WestonSession &) = delete;
    WestonSession &operator=(const WestonSession &) = delete;

    bool Running() const { return !display_.empty(); }

    // The variables a desktop session gives the programs it starts.
    std::vector<std::string> SessionEnvironment() const {
        return {"XDG_RUNTIME_DIR=" + dir_, "WAYLAND_DISPLAY=" + socket_,
                "DISPLAY=" + display_,     "QT_QPA_PLATFORM",
                "QT_SCALE_FACTOR",         "QT_SCREEN_SCALE_FACTORS"};
    }

    const std::string &Display() const { return display_; }

    std::string Log() const {
        std::ifstream log(dir_ + "/weston.log");
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

  private:
    std::string dir_;
    std::string socket_;
    std::string display_;
    std::optional<Child> weston_;
};

TEST(WaylandSession, WindowsAppearOnXWayland) {
    WestonSession weston;
    ASSERT_TRUE(weston.Running()) << "Weston with XWayland did not start:\n" << weston.Log();
    Child program({SURFACE3D_PROGRAM}, false, weston.SessionEnvironment());

    // xdotool looks at XWayland's display.
    setenv("DISPLAY", weston.Display().c_str(), 1);
    std::optional<int> ended;
    const bool shown = WaitUntil(
        [&] {
            ended = program.Wait(0ms);
            return ended || (VisibleWindows(kPanelName).size() == 1 &&
                             VisibleWindows(kViewName).size() == 1);
        },
        30s);
    ASSERT_FALSE(ended) << "the program ended at start-up, wait status " << *ended;
    EXPECT_TRUE(shown) << "the program's windows did not appear on XWayland's display "
                       << weston.Display();
}

} // namespace
