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
//
// The probe shares the processors with the program, the X server and the window manager, so it
// asks the server as little as it can while it waits: a window's title when the window is made
// and when the title changes, and whether the named windows are viewable only after a map.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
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

struct Atoms {
    Atom netWmName;
    Atom utf8;
};

// The window's title: _NET_WM_NAME (UTF-8) if set, else WM_NAME.
std::string TitleOf(Display *display, const Atoms &atoms, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, atoms.netWmName, 0, 1024, False, atoms.utf8, &type,
                           &format, &count, &after, &data) == Success &&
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

bool Viewable(Display *display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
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
    const Atoms atoms{XInternAtom(display, "_NET_WM_NAME", False),
                      XInternAtom(display, "UTF8_STRING", False)};
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, options.command[0], nullptr, nullptr, options.command.data(), environ) !=
        0) {
        std::fprintf(stderr, "window_probe: cannot start %s\n", options.command[0]);
        return 2;
    }

    // The program's top-level windows (made on the root; a window manager may move them into its
    // frames) with their titles, and which of them shows each named title once it is viewable.
    std::map<Window, std::string> titles;
    std::vector<Window> shown(options.titles.size(), None);
    const auto allShown = [&] {
        bool all = true;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (auto it = titles.begin(); shown[i] == None && it != titles.end(); ++it) {
                if (it->second == options.titles[i] && Viewable(display, it->first)) {
                    shown[i] = it->first;
                }
            }
            all = all && shown[i] != None;
        }
        return all;
    };
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (bool look = false; !look || !allShown();) {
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
        look = false;
        if (event.type == CreateNotify) {
            // To hear of its map (also inside a window manager's frame) and of later titles; the
            // title read after listening is the one set before.
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
            titles[window] = TitleOf(display, atoms, window);
        } else if (event.type == PropertyNotify && titles.contains(event.xproperty.window) &&
                   (event.xproperty.atom == XA_WM_NAME ||
                    event.xproperty.atom == atoms.netWmName)) {
            titles[event.xproperty.window] = TitleOf(display, atoms, event.xproperty.window);
            look = true; // a title set after the map
        } else if (event.type == DestroyNotify) {
            titles.erase(event.xdestroywindow.window);
        } else {
            look = event.type == MapNotify; // a window, or the frame around one, was mapped
        }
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
