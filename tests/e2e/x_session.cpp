/*
 * Starts the X server, window manager and helper programs of the end-to-end tests and reads the
 * state of the screen from what command-line tools print. Child forks and owns one process with
 * its optional output pipe; RunCommand uses it for a single command, while XServer and
 * WindowManager keep one for the length of a session. XServer has to come up first, because it
 * sets DISPLAY in the test process and later children inherit it from there. Window queries and
 * screenshots parse the output of such commands and return an empty optional when a command fails
 * or its output can't be read.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as "wait for ever".
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Duration>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

// A program that can't be executed is not reported here: the fork has succeeded by then, so it
// shows only later, as exit code 127 from Wait. Entries of `environment` with a '=' set a
// variable, and bare names remove one.
Child::Child(const std::vector<std::string> &argv, bool captureOutput,
             const std::vector<std::string> &environment) {
    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of programs started later; the copy dup2 makes on
    // standard output doesn't carry the flag and survives exec.
    if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
        return;
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Dies with the test; covers the parent ending before the prctl call as well.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        if (captureOutput) {
            dup2(pipeFds[1], STDOUT_FILENO);
        }
        for (const std::string &change : environment) {
            if (change.find('=') == std::string::npos) {
                unsetenv(change.c_str());
            } else {
                putenv(const_cast<char *>(change.c_str())); // lives until exec
            }
        }
        std::vector<char *> args;
        for (const std::string &arg : argv) {
            args.push_back(const_cast<char *>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit rather than exit, so that the forked copy neither flushes the test's buffered
        // output a second time nor runs its exit handlers.
        _exit(127);
    }
    if (captureOutput) {
        // While the parent held a write end, reading would never meet the end of the output.
        close(pipeFds[1]);
        output_ = pipeFds[0];
    }
}

// Kills and reaps a child that is still running, so none outlives its object or stays a zombie.
// Once status_ is set the process has been reaped and its number may belong to another one, so no
// signal is sent.
Child::~Child() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (output_ >= 0) {
        close(output_);
    }
}

// Gives the raw wait status, to be taken apart with WIFEXITED and the like, and keeps it for later
// calls, since a process can be reaped only once. The loop looks before it checks the time, so a
// limit of 0ms still makes one check; an empty result then means the child hasn't been seen to
// end.
std::optional<int> Child::Wait(Duration limit) {
    if (status_ || pid_ <= 0) {
        return status_;
    }
    const auto deadline = Clock::now() + limit;
    do {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = status;
            return status_;
        }
        std::this_thread::sleep_for(5ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

void Child::Signal(int signal) const {
    if (pid_ > 0 && !status_) {
        kill(pid_, signal);
    }
}

// Appends one chunk to buffered_. False stands for a timeout, the end of the output, an error or a
// missing pipe alike; callers that care must tell them apart themselves.
bool Child::ReadMore(Clock::time_point deadline) {
    pollfd fd{output_, POLLIN, 0};
    if (output_ < 0 || poll(&fd, 1, MillisecondsLeft(deadline)) <= 0) {
        return false;
    }
    char chunk[65536];
    const ssize_t n = read(output_, chunk, sizeof chunk);
    if (n <= 0) {
        return false;
    }
    buffered_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

// Text after the newline stays buffered for the next call: from "a\nb" it returns "a" and keeps
// "b". A last line without a newline is not returned.
std::optional<std::string> Child::ReadLine(Duration limit) {
    const auto deadline = Clock::now() + limit;
    std::size_t newline = buffered_.find('\n');
    while (newline == std::string::npos && ReadMore(deadline)) {
        newline = buffered_.find('\n');
    }
    if (newline == std::string::npos) {
        return std::nullopt;
    }
    std::string line = buffered_.substr(0, newline);
    buffered_.erase(0, newline + 1);
    return line;
}

std::optional<std::string> Child::ReadAll(Duration limit) {
    const auto deadline = Clock::now() + limit;
    while (ReadMore(deadline)) {
    }
    // ReadMore failing before the deadline is taken as the end of the output, and at or after it
    // as a timeout, which leaves the text read so far in buffered_.
    if (Clock::now() >= deadline) {
        return std::nullopt;
    }
    return std::exchange(buffered_, {});
}

std::optional<std::string> RunCommand(const std::vector<std::string> &argv, Duration limit) {
    Child child(argv, true);
    const auto deadline = Clock::now() + limit;
    // Read before waiting: a child that fills the pipe blocks until someone reads, and would never
    // exit. Both steps share one limit, and a child still running at the end is killed by its
    // destructor.
    const auto output = child.ReadAll(limit);
    const auto status = child.Wait(Duration(MillisecondsLeft(deadline)));
    if (!output || !status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        return std::nullopt;
    }
    return output;
}

// The condition is tested at least once, even with a zero limit, and once more after the last
// sleep. A slow condition can overrun the limit, as it is never interrupted.
bool WaitUntil(const std::function<bool()> &condition, Duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

XServer::XServer(const std::string &screen) {
    // Xvfb picks a free display itself and writes its number to the descriptor -displayfd
    // names; the write end stays open across exec for that. -noreset: by default the server
    // resets whenever its last client leaves, and a reset drops every connection still in its
    // handshake, so a short-lived xdotool leaving just as the program connects would cut the
    // program off ("could not connect to display") on a loaded machine.
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-screen", "0", screen, "-nolisten", "tcp",
                                             "-noreset"});
    // With this copy closed, a server that dies early ends the read at once instead of using up
    // the 20 seconds.
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + 20s;
    pollfd fd{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so only the newline proves it complete: "1" could be the
    // start of "12\n".
    while (number.find('\n') == std::string::npos && poll(&fd, 1, MillisecondsLeft(deadline)) > 0) {
        char chunk[16];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        number.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        return;
    }
    display_ = std::atoi(number.c_str());
    std::string name(1, ':');
    name += std::to_string(display_);
    setenv("DISPLAY", name.c_str(), 1);
}

// In the form Child takes: the first two entries set variables, the bare names remove them.
std::vector<std::string> QtProgramEnvironment(int display) {
    return {"QT_QPA_PLATFORM=xcb",
            "DISPLAY=:" + std::to_string(display),
            "QT_SCALE_FACTOR",
            "QT_SCREEN_SCALE_FACTORS",
            "QT_AUTO_SCREEN_SCALE_FACTOR",
            "QT_ENABLE_HIGHDPI_SCALING"};
}

std::vector<std::string> VisibleWindows(const std::string &nameRegex) {
    // Not xdotool search: that ends on the X error a window gone during the search raises, and
    // its exit code 1 cannot be told from "none matches".
    Child child({X_WINDOW_TOOL, "search", nameRegex}, true);
    std::vector<std::string> windows;
    // Ends at the end of the output or after 10 seconds without a full line. The exit status isn't
    // looked at, so a failed search gives the same empty list as one without matches.
    while (auto line = child.ReadLine(10s)) {
        windows.push_back(*line);
    }
    child.Wait(10s);
    return windows;
}

// Exactly one match counts; with two or more it goes on waiting, as it does with none.
std::optional<std::string> WaitForWindow(const std::string &nameRegex, Duration limit) {
    std::vector<std::string> windows;
    WaitUntil(
        [&] {
            windows = VisibleWindows(nameRegex);
            return windows.size() == 1;
        },
        limit);
    if (windows.size() != 1) {
        return std::nullopt;
    }
    return windows.front();
}

WindowManager::WindowManager(const std::vector<std::string> &argv,
                             const std::vector<HomeFile> &files) {
    char home[] = "/tmp/surface3d-wm-XXXXXX";
    if (mkdtemp(home) == nullptr) {
        return;
    }
    home_ = home;
    for (const HomeFile &file : files) {
        const std::filesystem::path path = std::filesystem::path(home_) / file.path;
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream(path) << file.text;
    }
    // The home directory made above stands in for the user's, so the manager's settings come from
    // `files` and not from the machine.
    manager_.emplace(argv, false,
                     std::vector<std::string>{"HOME=" + home_, "XDG_CONFIG_HOME=" + home_});
    // Announced on the root window first (the manager holds the screen from then on), then a
    // window mapped after that framed: a manager still starting up may leave a map request
    // unanswered, and the program's windows would never appear.
    const bool announced = WaitUntil(
        [&] {
            const auto check = RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
            return !manager_->Wait(0ms) && check && check->find("window id") != std::string::npos;
        },
        20s);
    // The last check catches a manager that ended while the window was being tried.
    ready_ =
        announced && RunCommand({X_WINDOW_TOOL, "wm-ready", "20"}, 25s) && !manager_->Wait(0ms);
}

WindowManager::~WindowManager() {
    manager_.reset(); // killed and reaped before its files go
    if (!home_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
}

std::optional<FrameExtents> FrameExtentsOf(const std::string &window) {
    // xprop prints "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 21, 4": left, right, top, bottom.
    const auto text = RunCommand({"xprop", "-id", window, "_NET_FRAME_EXTENTS"});
    if (!text) {
        return std::nullopt;
    }
    FrameExtents e;
    // A window without the property makes xprop print other text, so fewer than four numbers are
    // read and the result is empty.
    if (std::sscanf(text->c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &e.left,
                    &e.right, &e.top, &e.bottom) != 4) {
        return std::nullopt;
    }
    return e;
}

std::optional<Geometry> GeometryOf(const std::string &window) {
    const auto info = RunCommand({"xwininfo", "-id", window});
    if (!info) {
        return std::nullopt;
    }
    Geometry g;
    std::istringstream lines(*info);
    std::string line;
    // The search is case-sensitive, so the "Border width:" line isn't taken for "Width:". A label
    // that never appears leaves its field as it was.
    const auto value = [&line](const char *label, int &target) {
        const auto at = line.find(label);
        if (at != std::string::npos) {
            target = std::atoi(line.c_str() + at + std::string(label).size());
        }
    };
    while (std::getline(lines, line)) {
        value("Absolute upper-left X:", g.x);
        value("Absolute upper-left Y:", g.y);
        value("Width:", g.width);
        value("Height:", g.height);
    }
    return g;
}

std::optional<Image> ReadPpm(const std::string &bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int maxval = 0;
    Image image;
    in >> magic >> image.width >> image.height >> maxval;
    in.get(); // the single blank after the header
    if (!in || magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0) {
        return std::nullopt;
    }
    // Three bytes a pixel, 480000 for 400 x 400; the casts come before the multiplication so that
    // it isn't done in int.
    image.rgb.resize(3 * static_cast<std::size_t>(image.width) *
                     static_cast<std::size_t>(image.height));
    in.read(reinterpret_cast<char *>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    // Fewer bytes than the header promises fail the read; extra ones are ignored.
    if (!in) {
        return std::nullopt;
    }
    return image;
}

std::optional<Image> ReadPpmFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return ReadPpm(std::string(std::istreambuf_iterator<char>(file), {}));
}

std::optional<Image> Screenshot(const std::string &window) {
    // Eight bits a channel give the maximum value of 255 that ReadPpm insists on.
    const auto ppm = RunCommand({"import", "-window", window, "-depth", "8", "ppm:-"});
    return ppm ? ReadPpm(*ppm) : std::nullopt;
}

void SavePpm(const Image &image, const std::string &path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char *>(image.rgb.data()),
              static_cast<std::streamsize>(image.rgb.size()));
}

} // namespace e2e
