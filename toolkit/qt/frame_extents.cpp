#include "frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb_ewmh.h>

namespace tk {

namespace {

using Clock = std::chrono::steady_clock;

struct FreeEvent {
    void operator()(xcb_generic_event_t *event) const { std::free(event); }
};

using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

// Whether a window manager runs: the root names a window that names itself again (a window
// manager that has gone leaves its root properties behind).
bool WindowManagerRuns(xcb_ewmh_connection_t &ewmh, xcb_window_t root) {
    xcb_window_t named = 0;
    xcb_window_t again = 0;
    return xcb_ewmh_get_supporting_wm_check_reply(
               &ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, root), &named, nullptr) != 0 &&
           xcb_ewmh_get_supporting_wm_check_reply(
               &ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, named), &again, nullptr) != 0 &&
           again == named;
}

bool Supports(xcb_ewmh_connection_t &ewmh, int screen, xcb_atom_t hint) {
    xcb_ewmh_get_atoms_reply_t supported;
    if (xcb_ewmh_get_supported_reply(&ewmh, xcb_ewmh_get_supported(&ewmh, screen), &supported,
                                     nullptr) == 0) {
        return false;
    }
    const bool listed = std::find(supported.atoms, supported.atoms + supported.atoms_len, hint) !=
                        supported.atoms + supported.atoms_len;
    xcb_ewmh_get_atoms_reply_wipe(&supported);
    return listed;
}

// The next event on `connection`, waiting for it until `deadline`; null when none came.
Event NextEvent(xcb_connection_t *connection, Clock::time_point deadline) {
    for (;;) {
        if (Event event{xcb_poll_for_event(connection)}) {
            return event;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (xcb_connection_has_error(connection) != 0 || left <= 0 ||
            poll(&fd, 1, static_cast<int>(left)) <= 0) {
            return nullptr;
        }
    }
}

// The frame an event announces: _NET_FRAME_EXTENTS newly set on one of the windows asked about.
std::optional<QMargins> AnswerIn(xcb_ewmh_connection_t &ewmh, const xcb_generic_event_t &event,
                                 const std::vector<std::uint32_t> &asked) {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return std::nullopt;
    }
    const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
    xcb_ewmh_get_extents_reply_t e;
    if (change.atom != ewmh._NET_FRAME_EXTENTS || change.state != XCB_PROPERTY_NEW_VALUE ||
        std::find(asked.begin(), asked.end(), change.window) == asked.end() ||
        xcb_ewmh_get_frame_extents_reply(&ewmh, xcb_ewmh_get_frame_extents(&ewmh, change.window),
                                         &e, nullptr) == 0) {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(e.left), static_cast<int>(e.top), static_cast<int>(e.right),
                    static_cast<int>(e.bottom));
}

} // namespace

// The probe's own connection with the EWMH atoms; closed with it, its window with it.
struct FrameProbe::Connection {
    xcb_ewmh_connection_t ewmh;

    ~Connection() {
        xcb_connection_t *connection = ewmh.connection;
        xcb_ewmh_connection_wipe(&ewmh);
        xcb_disconnect(connection);
    }
};

FrameProbe::FrameProbe() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return; // other platforms (offscreen among them) tell no frame before showing a window
    }
    int screen = 0;
    xcb_connection_t *x = xcb_connect(nullptr, &screen);
    xcb_ewmh_connection_t atoms{};
    if (xcb_connection_has_error(x) != 0 ||
        xcb_ewmh_init_atoms_replies(&atoms, xcb_ewmh_init_atoms(x, &atoms), nullptr) == 0) {
        xcb_disconnect(x);
        return;
    }
    std::unique_ptr<Connection> connection(new Connection{atoms}); // closes it from here on
    const xcb_window_t root = atoms.screens[screen]->root;
    if (!WindowManagerRuns(connection->ewmh, root)) {
        frame_ = QMargins(); // no window manager, no frames
        return;
    }
    if (Supports(connection->ewmh, screen, atoms._NET_REQUEST_FRAME_EXTENTS)) {
        const xcb_window_t probe = xcb_generate_id(x);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(x, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &events);
        for (const xcb_window_t window : {probe, root}) {
            xcb_ewmh_request_frame_extents(&connection->ewmh, screen, window);
            asked_.push_back(window);
        }
        xcb_flush(x);
    }
    connection_ = std::move(connection);
}

FrameProbe::~FrameProbe() = default;

void FrameProbe::Watch(const QWidget &window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!connection_ || x11 == nullptr) {
        return;
    }
    // Qt's requests that made and mapped the window reach the server before this one names it.
    xcb_connection_t *qt = x11->connection();
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_->ewmh.connection, id, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_->ewmh.connection);
    asked_.push_back(id);
}

std::optional<QMargins> FrameProbe::Frame(qreal devicePixelRatio) {
    if (connection_) {
        const Clock::time_point deadline = Clock::now() + kAnswerWait;
        while (!frame_) {
            const Event event = NextEvent(connection_->ewmh.connection, deadline);
            if (!event) {
                break;
            }
            frame_ = AnswerIn(connection_->ewmh, *event, asked_);
        }
        connection_.reset(); // answered, or not in time: nothing more is asked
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
