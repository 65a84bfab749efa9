// What the end-to-end tests need from the X server beyond xdotool and ImageMagick:
//
//   x_window_tool close WINDOW
//       Sends WINDOW the WM_DELETE_WINDOW message, as a window manager does when the user clicks
//       the close button of the title bar.
//   x_window_tool wm-close WINDOW
//       Asks the window manager to close WINDOW (_NET_CLOSE_WINDOW to the root window), as a
//       pager or task bar does; the window manager then sends WINDOW its WM_DELETE_WINDOW.
//   x_window_tool placements
//       Prints "watching", then for every top-level window created from then on, once it is
//       viewable and at every change of its geometry after, one line "NAME X Y WIDTH HEIGHT":
//       the client area's absolute position and size. Runs until it is killed.
//   x_window_tool search REGEX
//       Prints the id of every viewable window whose name (WM_NAME) matches the extended regular
//       expression REGEX in any case, one a line, as `xdotool search --onlyvisible --name` does;
//       but a window that goes away during the search is passed over instead of ending the search
//       on an X error (menus, tooltips and message boxes come and go at any time). Exit code 0
//       also when none matches.
//   x_window_tool churn SECONDS
//       Shows one window named "Stable", prints "churning", then for SECONDS makes, shows and
//       destroys windows named "Churn" one after another, as fast as the server takes them:
//       windows that go away while another client searches.
//   x_window_tool wm-ready SECONDS
//       Shows a window of its own and waits until the window manager has framed it (reparented
//       and viewable), asking again every 20 ms, then destroys it. A window manager may announce
//       itself (_NET_SUPPORTING_WM_CHECK) before it handles map requests: openbox leaves a window
//       mapped in that gap unmapped, and the window never appears. A framed window shows that
//       the manager takes in the windows mapped after it. Exits 2 if none was framed in SECONDS.
//   x_window_tool last-picture WINDOW OUT.ppm SECONDS
//       Keeps the content WINDOW shows at the moment it is unmapped or destroyed, and writes it to
//       OUT.ppm. It redirects the window off screen (Composite) and holds a pixmap of its content;
//       the pixmap stays when the window goes, so the last picture of a program that has ended can
//       still be read. Prints "watching" once the pixmap is held; exits 2 if the window is still
//       there after SECONDS.
//
// WINDOW is a window id as xdotool prints it. Exit code 0 on success, 1 on an X error.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <poll.h>
#include <regex.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "wm_close.h"

namespace {

int Close(Display *display, Window window) {
    AskWindowToClose(display, window);
    XSync(display, False);
    return 0;
}

int AskWindowManagerToClose(Display *display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // source: a pager, which window managers always obey
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    return 0;
}

bool PrintPlacement(Display *display, Window window) {
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0;
    int y = 0;
    char *name = nullptr;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable ||
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) ==
            0 ||
        XFetchName(display, window, &name) == 0 || name == nullptr) {
        return false;
    }
    std::printf("%s %d %d %d %d\n", name, x, y, attributes.width, attributes.height);
    std::fflush(stdout);
    XFree(name);
    return true;
}

// The placement of a named window that has just become viewable: the window itself, or the
// client inside a window manager's frame (a few levels down) when the frame was mapped last.
void PrintPlacementsIn(Display *display, Window window, int levels) {
    if (PrintPlacement(display, window) || levels == 0) {
        return;
    }
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        PrintPlacementsIn(display, children[i], levels - 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

int Placements(Display *display) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::puts("watching");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == DefaultRootWindow(display) &&
                !event.xcreatewindow.override_redirect) {
                // Its own events follow it when a window manager reparents it into a frame; a
                // window mapped before this took effect is seen here.
                XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
                PrintPlacement(display, event.xcreatewindow.window);
            }
            break;
        case MapNotify:
            PrintPlacementsIn(display, event.xmap.window, 3);
            break;
        case ConfigureNotify:
            PrintPlacement(display, event.xconfigure.window);
            break;
        default:
            break;
        }
    }
}

// The 8 bits of a colour channel whose mask is `mask` (8 bits wide in a 24-bit visual).
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (shift < 32 && ((mask >> shift) & 1) == 0) {
        ++shift;
    }
    return static_cast<unsigned char>((pixel & mask) >> shift);
}

bool WritePpm(const char *path, XImage *image, const Visual &visual) {
    std::FILE *out = std::fopen(path, "wb");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {Channel(pixel, visual.red_mask),
                                          Channel(pixel, visual.green_mask),
                                          Channel(pixel, visual.blue_mask)};
            std::fwrite(rgb, 1, sizeof rgb, out);
        }
    }
    return std::fclose(out) == 0;
}

int LastPicture(Display *display, Window window, const char *path, int seconds) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.depth != 24) {
        std::fputs("x_window_tool: no such window, or not 24 bits deep\n", stderr);
        return 1;
    }
    XSelectInput(display, window, StructureNotifyMask);
    XCompositeRedirectWindow(display, window, CompositeRedirectAutomatic);
    const Pixmap pixmap = XCompositeNameWindowPixmap(display, window);
    XSync(display, False);
    std::puts("watching");
    std::fflush(stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool gone = false;
    while (!gone) {
        while (!gone && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            gone = event.type == UnmapNotify || event.type == DestroyNotify;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (gone || left.count() <= 0) {
            break;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    if (!gone) {
        std::fputs("x_window_tool: the window is still there\n", stderr);
        return 2;
    }
    XImage *image = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr || !WritePpm(path, image, *attributes.visual)) {
        std::fputs("x_window_tool: cannot read or write the picture\n", stderr);
        return 1;
    }
    XDestroyImage(image);
    return 0;
}

// The viewable windows at and below `window` whose names match, printed in tree order.
void SearchBelow(Display *display, Window window, const regex_t &pattern) {
    XWindowAttributes attributes;
    char *name = nullptr;
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable && XFetchName(display, window, &name) != 0 &&
        name != nullptr) {
        if (regexec(&pattern, name, 0, nullptr, 0) == 0) {
            std::printf("%lu\n", window);
        }
        XFree(name);
    }
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return; // gone meanwhile
    }
    for (unsigned int i = 0; i < count; ++i) {
        SearchBelow(display, children[i], pattern);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

int Search(Display *display, const char *expression) {
    regex_t pattern;
    if (regcomp(&pattern, expression, REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0) {
        std::fprintf(stderr, "x_window_tool: bad regular expression %s\n", expression);
        return 1;
    }
    SearchBelow(display, DefaultRootWindow(display), pattern);
    regfree(&pattern);
    return 0;
}

// Whether the window manager has taken `window` in: viewable inside a window of its own.
bool Framed(Display *display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return false;
    }
    if (children != nullptr) {
        XFree(children);
    }
    XWindowAttributes attributes;
    return parent != root && XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

int WindowManagerReady(Display *display, int seconds) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 20, 20, 0, 0, 0);
    XStoreName(display, window, "Window manager check");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool framed = false;
    while (!(framed = Framed(display, window)) && std::chrono::steady_clock::now() < deadline) {
        // While the window is not mapped, each request reaches the window manager anew.
        XMapWindow(display, window);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return framed ? 0 : 2;
}

Window ShowNamedWindow(Display *display, const char *name) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 20, 20, 0, 0, 0);
    XStoreName(display, window, name);
    XMapWindow(display, window);
    return window;
}

int Churn(Display *display, int seconds) {
    ShowNamedWindow(display, "Stable");
    XSync(display, False);
    std::printf("churning\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const Window window = ShowNamedWindow(display, "Churn");
        XSync(display, False);
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    return 0;
}

int XErrorHandlerExit(Display *, XErrorEvent *error) {
    std::fprintf(stderr, "x_window_tool: X error %d\n", error->error_code);
    std::exit(1);
}

} // namespace

int main(int argc, char **argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const bool oneWindow = (command == "close" || command == "wm-close") && argc == 3;
    if (!oneWindow && !(command == "placements" && argc == 2) &&
        !(command == "search" && argc == 3) && !(command == "churn" && argc == 3) &&
        !(command == "wm-ready" && argc == 3) && !(command == "last-picture" && argc == 5)) {
        std::fputs("usage: x_window_tool close WINDOW\n"
                   "       x_window_tool wm-close WINDOW\n"
                   "       x_window_tool placements\n"
                   "       x_window_tool search REGEX\n"
                   "       x_window_tool churn SECONDS\n"
                   "       x_window_tool wm-ready SECONDS\n"
                   "       x_window_tool last-picture WINDOW OUT.ppm SECONDS\n",
                   stderr);
        return 1;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("x_window_tool: cannot open the display\n", stderr);
        return 1;
    }
    if (command == "placements" || command == "search") {
        // A window may go between its event, or its listing, and the questions about it: not
        // an error here.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        const int result = command == "search" ? Search(display, argv[2]) : Placements(display);
        XCloseDisplay(display); // also for the sanitizer build's leak check, which fails a tool
        return result;          // that leaves its connection open
    }
    XSetErrorHandler(XErrorHandlerExit);
    if (command == "churn" || command == "wm-ready") {
        const int seconds = std::atoi(argv[2]);
        const int result =
            command == "churn" ? Churn(display, seconds) : WindowManagerReady(display, seconds);
        XCloseDisplay(display);
        return result;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    int result = 0;
    if (command == "close") {
        result = Close(display, window);
    } else if (command == "wm-close") {
        result = AskWindowManagerToClose(display, window);
    } else {
        result = LastPicture(display, window, argv[3], std::atoi(argv[4]));
    }
    XCloseDisplay(display);
    return result;
}
