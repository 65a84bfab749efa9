// window_probe: starts a window program and reports how long it took until every window named
// on the command line was mapped on the X display (framed, where a window manager runs), and how
// much memory the program held then.
//
//   window_probe "Control Panel" "Center Projection of z=f(x,y)" -- ./surface3d
//     -> prints "shown_ms=84.2 peak_rss_kb=61234" and ends the program
//
// By default the program is killed once its windows are shown, so that a timing of the probe
// (hyperfine) measures the start-up. With --close it is asked to close its first named window
// instead, as the window manager's close button does, and the probe waits for it to end; that
// lets a wrapper such as /usr/bin/time -v report on the whole run. The probe gives up after 30 s.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "wm_close.h"

extern char **environ;

namespace {

constexpr int kTimeoutMs = 30000;

struct Options {
    bool close = false;
    std::vector<std::string> titles;
    std::vector<char *> command; // null-terminated
};

bool ParseArgs(int argc, char **argv, Options &options) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--close") == 0) {
            options.close = true;
        } else {
            options.titles.emplace_back(argv[i]);
        }
    }
    for (++i; i < argc; ++i) {
        options.command.push_back(argv[i]);
    }
    options.command.push_back(nullptr);
    return !options.titles.empty() && options.command.size() > 1;
}

// The window's title: _NET_WM_NAME (UTF-8) if set, else WM_NAME.
std::string TitleOf(Display *display, Window window) {
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
        return title;
    }
    char *name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// The windows to look among: those a window manager manages (_NET_CLIENT_LIST on the root,
// which it keeps up to date; the programs' windows sit inside its frames), or without one the
// top-level windows.
std::vector<Window> Candidates(Display *display) {
    static const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    std::vector<Window> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 1024, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const auto *ids = reinterpret_cast<const unsigned long *>(data);
        windows.assign(ids, ids + count);
        XFree(data);
        return windows;
    }
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n) != 0) {
        windows.assign(children, children + n);
        XFree(children);
    }
    return windows;
}

// The mapped (viewable) window with this title, or None.
Window FindMapped(Display *display, const std::string &title) {
    for (const Window window : Candidates(display)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable && TitleOf(display, window) == title) {
            return window;
        }
    }
    return None;
}

long PeakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

int IgnoreXErrors(Display *, XErrorEvent *) { return 0; } // windows may vanish while we look

} // namespace

int main(int argc, char **argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fputs("usage: window_probe [--close] TITLE... -- COMMAND [ARG]...\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("window_probe: cannot open the X display (is DISPLAY set?)\n", stderr);
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | PropertyChangeMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, options.command[0], nullptr, nullptr, options.command.data(), environ) !=
        0) {
        std::fprintf(stderr, "window_probe: cannot start %s\n", options.command[0]);
        return 2;
    }

    // Every map, and every title set afterwards, may complete the set.
    std::vector<Window> shown(options.titles.size(), None);
    const auto allShown = [&] {
        bool all = true;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == None) {
                shown[i] = FindMapped(display, options.titles[i]);
            }
            all = all && shown[i] != None;
        }
        return all;
    };
    // The windows are looked for again after an event that may have shown one: a map (of a
    // window or of a window manager's frame), a title set, the window manager's list of the
    // windows it manages changed. Each look costs round trips, which would take from the
    // programs timed what they share the processors with.
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const auto mayShow = [&](const XEvent &event) {
        const Atom atom = event.xproperty.atom;
        return event.type == MapNotify ||
               (event.type == PropertyNotify &&
                (atom == XA_WM_NAME || atom == netWmName || atom == clientList));
    };
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (bool look = true; !look || !allShown();) {
        while (XPending(display) == 0) {
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > std::chrono::milliseconds(kTimeoutMs) ||
                waitpid(pid, nullptr, WNOHANG) == pid) {
                std::fputs("window_probe: the windows did not appear\n", stderr);
                kill(pid, SIGKILL);
                return 1;
            }
            poll(&connection, 1, 100);
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            // To hear of titles set after the map, and of the map inside a window manager's
            // frame.
            XSelectInput(display, event.xcreatewindow.window,
                         PropertyChangeMask | StructureNotifyMask);
        }
        look = mayShow(event);
    }
    const double shownMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long peakKb = PeakRssKb(pid);

    int status = 0;
    if (options.close) {
        AskWindowToClose(display, shown.front());
    } else {
        kill(pid, SIGKILL);
    }
    waitpid(pid, &status, 0);
    std::printf("shown_ms=%.1f peak_rss_kb=%ld\n", shownMs, peakKb);
    XCloseDisplay(display);
    return options.close && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 1 : 0;
}
