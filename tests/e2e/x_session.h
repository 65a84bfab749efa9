#pragma once
// The pieces an end-to-end test drives the real program with: child processes that are killed
// and reaped on every path, a private Xvfb server, xdotool and ImageMagick commands, and window
// pictures as RGB images.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

// A child process. It dies with the test process (PR_SET_PDEATHSIG), and the object kills
// (SIGKILL) and reaps it when it goes, so no path leaves a server or a program behind.
class Child {
  public:
    // Runs argv[0] (searched in PATH) with the test's environment changed by `environment`:
    // "NAME=value" sets a variable, a bare "NAME" removes it. With captureOutput, the child's
    // standard output can be read with ReadLine.
    explicit Child(const std::vector<std::string> &argv, bool captureOutput = false,
                   const std::vector<std::string> &environment = {});
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    pid_t Pid() const { return pid_; }

    // The wait status once the child has ended, or nullopt if it still runs after `limit`.
    std::optional<int> Wait(Duration limit);

    void Signal(int signal) const;

    // One line of the child's output without its newline, or nullopt after `limit` or at its
    // end.
    std::optional<std::string> ReadLine(Duration limit);

    // The rest of the child's output up to its end, or nullopt if it has not ended after `limit`.
    std::optional<std::string> ReadAll(Duration limit);

  private:
    // Reads what is there within `deadline`; false at the end of the output or the deadline.
    bool ReadMore(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
    std::optional<int> status_;
};

// Runs a command to its end (at most `limit`) and returns its standard output; a command that
// fails or does not end in time fails the calling test through the returned nullopt.
std::optional<std::string> RunCommand(const std::vector<std::string> &argv, Duration limit = 10s);

// Calls `condition` every 20 ms until it holds or `limit` has passed; returns its last result.
bool WaitUntil(const std::function<bool()> &condition, Duration limit);

// An Xvfb server on a free display (24-bit, 1280 x 1024 unless `screen` says otherwise, no TCP,
// no reset), made the DISPLAY of this process and of every child started after it.
class XServer {
  public:
    explicit XServer(const std::string &screen = "1280x1024x24");

    bool Running() const { return display_ >= 0; }

    int Display() const { return display_; }

  private:
    int display_ = -1;
    std::optional<Child> server_;
};

// What a Qt program started by a test gets, whatever the caller's environment holds: the X
// platform on the given display, and none of the variables that would rescale its windows.
std::vector<std::string> QtProgramEnvironment(int display);

// A file of a window manager's configuration: its path in the home directory, its text.
struct HomeFile {
    std::string path;
    std::string text;
};

// A window manager on this process's DISPLAY, with a home directory of its own (so that no
// configuration of the caller's changes its frames) holding `files`, ready once it has announced
// itself on the root window (_NET_SUPPORTING_WM_CHECK) and framed a window mapped after that.
class WindowManager {
  public:
    WindowManager(const std::vector<std::string> &argv, const std::vector<HomeFile> &files);
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    bool Running() const { return ready_; }

  private:
    std::string home_;
    std::optional<Child> manager_;
    bool ready_ = false;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The frame a window manager gives a window, as it reports it in _NET_FRAME_EXTENTS.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// nullopt while the window manager has not (yet) set the property.
std::optional<FrameExtents> FrameExtentsOf(const std::string &window);

// The visible windows whose name matches an extended regular expression.
std::vector<std::string> VisibleWindows(const std::string &nameRegex);

// The one visible window whose name matches, waited for at most `limit`.
std::optional<std::string> WaitForWindow(const std::string &nameRegex, Duration limit = 20s);

// Position on screen and size, as the X server has them (frame and client are one without a
// window manager).
std::optional<Geometry> GeometryOf(const std::string &window);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // row by row, three bytes a pixel

    const std::uint8_t *At(int x, int y) const { return rgb.data() + 3 * (y * width + x); }
};

// Reads a binary PPM (P6, maxval 255) from its bytes or from a file.
std::optional<Image> ReadPpm(const std::string &bytes);
std::optional<Image> ReadPpmFile(const std::string &path);

// What the window shows on screen now (ImageMagick's import).
std::optional<Image> Screenshot(const std::string &window);

// Writes a picture as a binary PPM, for looking at a failure afterwards.
void SavePpm(const Image &image, const std::string &path);

} // namespace e2e
