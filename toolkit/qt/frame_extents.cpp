#include "frame_extents.h"

#include <QGuiApplication>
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
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<uint32_t> supported =
        Property(connection, screen->root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end()) {
        return; // no window manager, or one that does not answer
    }

    // A plain top-level window that is never shown stands in for the forms': the window manager
    // frames every normal window alike.
    connection_ = connection;
    extents_ = Atom(connection, "_NET_FRAME_EXTENTS");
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
    deadline_ = std::chrono::steady_clock::now() + kAnswerWait;
}

FrameProbe::~FrameProbe() {
    if (connection_ != nullptr) {
        xcb_destroy_window(connection_, probe_);
        xcb_flush(connection_);
    }
}

std::optional<QMargins> FrameProbe::Frame(qreal devicePixelRatio) {
    while (connection_ != nullptr && !frame_) {
        // _NET_FRAME_EXTENTS: left, right, top, bottom.
        const std::vector<uint32_t> values =
            Property(connection_, probe_, extents_, XCB_ATOM_CARDINAL);
        if (values.size() == 4) {
            frame_ = QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                              static_cast<int>(values[1]), static_cast<int>(values[3]));
        } else if (std::chrono::steady_clock::now() >= deadline_) {
            break;
        } else {
            std::this_thread::sleep_for(2ms);
        }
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
