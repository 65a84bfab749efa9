#include "frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <string_view>
#include <xcb/xcb_ewmh.h>

namespace tk {

namespace {

using Clock = std::chrono::steady_clock;

// openbox and fluxbox answer the request within a few milliseconds, and a window manager frames
// a window within a few milliseconds of its mapping; one that does neither costs this much once.
constexpr auto kAnswerWait = std::chrono::milliseconds(250);

// The window manager's own window, if one runs: the root names a window that names itself again
// (a window manager that has gone leaves its root properties behind); 0 for none.
xcb_window_t WindowManagerWindow(xcb_ewmh_connection_t &ewmh, xcb_window_t root) {
    xcb_window_t named = 0;
    xcb_window_t again = 0;
    const bool runs =
        xcb_ewmh_get_supporting_wm_check_reply(&ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, root),
                                               &named, nullptr) != 0 &&
        xcb_ewmh_get_supporting_wm_check_reply(
            &ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, named), &again, nullptr) != 0 &&
        again == named;
    return runs ? named : 0;
}

// Whether the window manager's window carries this name.
bool NamedAs(xcb_ewmh_connection_t &ewmh, xcb_window_t manager, std::string_view name) {
    xcb_ewmh_get_utf8_strings_reply_t reply;
    if (xcb_ewmh_get_wm_name_reply(&ewmh, xcb_ewmh_get_wm_name(&ewmh, manager), &reply, nullptr) ==
        0) {
        return false;
    }
    const bool named = std::string_view(reply.strings, reply.strings_len) == name;
    xcb_ewmh_get_utf8_strings_reply_wipe(&reply);
    return named;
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

// Waits for the next event on `connection` until `deadline`; false when none came.
bool NextEvent(xcb_connection_t *connection, Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            std::free(event);
            return true;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (xcb_connection_has_error(connection) != 0 || left <= 0 ||
            poll(&fd, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
    }
}

} // namespace

// The probe's own connection with the EWMH atoms; closed with it, its windows with it.
struct FrameProbe::Ewmh {
    xcb_ewmh_connection_t ewmh;
    int screen;
    std::optional<Clock::time_point> deadline; // for the answer, from the first wait

    ~Ewmh() {
        xcb_connection_t *connection = ewmh.connection;
        xcb_ewmh_connection_wipe(&ewmh);
        xcb_disconnect(connection);
    }

    xcb_connection_t *Connection() const { return ewmh.connection; }
};

FrameProbe::FrameProbe() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return; // other platforms (offscreen among them) tell no frame before showing a window
    }
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    xcb_ewmh_connection_t atoms{};
    if (xcb_connection_has_error(connection) != 0 ||
        xcb_ewmh_init_atoms_replies(&atoms, xcb_ewmh_init_atoms(connection, &atoms), nullptr) ==
            0) {
        xcb_disconnect(connection);
        return;
    }
    std::unique_ptr<Ewmh> ewmh(new Ewmh{atoms, screen, {}}); // closes the connection from here on
    const xcb_window_t root = atoms.screens[screen]->root;
    const xcb_window_t manager = WindowManagerWindow(ewmh->ewmh, root);
    if (manager == 0) {
        frame_ = QMargins(); // no window manager, no frames
        return;
    }
    if (Supports(ewmh->ewmh, screen, atoms._NET_REQUEST_FRAME_EXTENTS)) {
        // A plain top-level window that is never shown stands in for the forms': the window
        // manager frames every normal window alike.
        probe_ = xcb_generate_id(connection);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe_, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_ewmh_request_frame_extents(&ewmh->ewmh, screen, probe_);
        if (NamedAs(ewmh->ewmh, manager, "Fluxbox")) {
            // fluxbox answers the request only when it names the root window, and sets the frame
            // on the root. Its earlier answer there goes first, so that what is read there is the
            // answer to this request.
            xcb_delete_property(connection, root, atoms._NET_FRAME_EXTENTS);
            xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
            xcb_ewmh_request_frame_extents(&ewmh->ewmh, screen, root);
            answeredOn_ = root;
        }
        xcb_flush(connection);
    }
    ewmh_ = std::move(ewmh);
}

FrameProbe::~FrameProbe() = default;

void FrameProbe::Watch(const QWidget &window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (!ewmh_ || frame_ || x11 == nullptr || Answered() ||
        std::find(watched_.begin(), watched_.end(), id) != watched_.end()) {
        return;
    }
    // Qt's requests that made and mapped the window reach the server before this one names it.
    xcb_connection_t *qt = x11->connection();
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(ewmh_->Connection(), id, XCB_CW_EVENT_MASK, &events);
    xcb_flush(ewmh_->Connection());
    watched_.push_back(id);
}

bool FrameProbe::Answered() {
    while (xcb_generic_event_t *event = xcb_poll_for_event(ewmh_->Connection())) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            answered_ = answered_ || (change->atom == ewmh_->ewmh._NET_FRAME_EXTENTS &&
                                      change->state == XCB_PROPERTY_NEW_VALUE &&
                                      (change->window == probe_ || change->window == answeredOn_));
        }
        std::free(event);
    }
    return answered_;
}

std::optional<QMargins> FrameProbe::Answer() {
    std::vector<xcb_window_t> windows = watched_;
    for (const xcb_window_t asked : {probe_, answeredOn_}) {
        if (asked != 0) {
            windows.push_back(asked);
        }
    }
    std::vector<xcb_get_property_cookie_t> asked; // all asked at once: one round trip
    for (const xcb_window_t window : windows) {
        asked.push_back(xcb_ewmh_get_frame_extents(&ewmh_->ewmh, window));
    }
    std::optional<QMargins> frame;
    for (const xcb_get_property_cookie_t cookie : asked) {
        xcb_ewmh_get_extents_reply_t e;
        if (xcb_ewmh_get_frame_extents_reply(&ewmh_->ewmh, cookie, &e, nullptr) != 0 && !frame) {
            frame = QMargins(static_cast<int>(e.left), static_cast<int>(e.top),
                             static_cast<int>(e.right), static_cast<int>(e.bottom));
        }
    }
    return frame;
}

std::optional<QMargins> FrameProbe::Frame(qreal devicePixelRatio) {
    if (!frame_ && ewmh_) {
        // Whatever the window manager sets on the probe or a watched window ends a wait.
        if (!ewmh_->deadline) {
            ewmh_->deadline = Clock::now() + kAnswerWait;
        }
        frame_ = Answer();
        while (!frame_ && NextEvent(ewmh_->Connection(), *ewmh_->deadline)) {
            frame_ = Answer();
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
