#include "frame_extents.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace tk {

namespace {

using namespace std::chrono_literals;

// From the request: openbox answers within a few milliseconds, mostly while the forms are being
// built; waiting for a window manager that never answers delays the start-up by what is left.
constexpr auto kAnswerWait = 50ms;

// From the first wait for a window of the program that is shown but not yet framed: fluxbox
// frames one within a few milliseconds of its mapping.
constexpr auto kShownFrameWait = 200ms;

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of the given type.
std::vector<uint32_t> Property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type) {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A window's _NET_FRAME_EXTENTS (left, right, top, bottom) as margins, once the window manager
// has set it.
std::optional<QMargins> FrameExtents(xcb_connection_t *connection, xcb_window_t window,
                                     xcb_atom_t extents) {
    const std::vector<uint32_t> values = Property(connection, window, extents, XCB_ATOM_CARDINAL);
    if (values.size() != 4) {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                    static_cast<int>(values[1]), static_cast<int>(values[3]));
}

// Whether a window manager runs: the root names a window of its own that names itself again (a
// window manager that has gone leaves its root properties behind).
bool WindowManagerRuns(xcb_connection_t *connection, xcb_window_t root) {
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> named = Property(connection, root, check, XCB_ATOM_WINDOW);
    return named.size() == 1 && Property(connection, named[0], check, XCB_ATOM_WINDOW) == named;
}

} // namespace

FrameProbe::FrameProbe() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return; // other platforms (offscreen among them) draw no frames
    }
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!WindowManagerRuns(connection, screen->root)) {
        return; // no frames at all
    }
    connection_ = connection;
    extents_ = Atom(connection, "_NET_FRAME_EXTENTS");
    deadline_ = std::chrono::steady_clock::now();
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<uint32_t> supported =
        Property(connection, screen->root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end()) {
        return; // a window manager that does not take the request
    }

    // A plain top-level window that is never shown stands in for the forms': the window manager
    // frames every normal window alike.
    probe_ = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe_;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    deadline_ += kAnswerWait;
}

FrameProbe::~FrameProbe() {
    if (connection_ != nullptr && probe_ != 0) {
        xcb_destroy_window(connection_, probe_);
        xcb_flush(connection_);
    }
}

std::optional<QMargins> FrameProbe::Answer() {
    if (probe_ != 0) {
        if (auto frame = FrameExtents(connection_, probe_, extents_)) {
            return frame;
        }
    }
    // A window manager that leaves the request unanswered (fluxbox) still frames the program's
    // windows once they are shown; a normal window already shown (the view, shown before the
    // panel) gives the frame the next one gets. Waiting for it saves the panel a visible jump
    // to its client size after it has appeared.
    bool shown = false;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->type() != Qt::Window || !window->isVisible() || window->handle() == nullptr) {
            continue;
        }
        shown = true;
        if (auto frame =
                FrameExtents(connection_, static_cast<xcb_window_t>(window->winId()), extents_)) {
            return frame;
        }
    }
    if (shown && !shownDeadline_) {
        shownDeadline_ = std::chrono::steady_clock::now() + kShownFrameWait;
    }
    return std::nullopt;
}

std::optional<QMargins> FrameProbe::Frame(qreal devicePixelRatio) {
    while (connection_ != nullptr && !frame_) {
        frame_ = Answer();
        const auto waitEnd = std::max(deadline_, shownDeadline_.value_or(deadline_));
        if (frame_ || std::chrono::steady_clock::now() >= waitEnd) {
            break;
        }
        std::this_thread::sleep_for(2ms);
    }
    if (!frame_) {
        return std::nullopt;
    }
    const auto logical = [devicePixelRatio](int pixels) {
        return static_cast<int>(static_cast<qreal>(pixels) / devicePixelRatio + 0.5);
    };
    return QMargins(logical(frame_->left()), logical(frame_->top()), logical(frame_->right()),
                    logical(frame_->bottom()));
}

} // namespace tk
