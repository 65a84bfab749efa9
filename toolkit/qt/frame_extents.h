#pragma once
// The frame a window manager draws around a new top-level window, asked for before any window is
// shown, so that a form laid out by its outer size has the right client size from the moment it
// appears instead of being shrunk once the frame is known.
//
// On X11 a window manager that lists _NET_REQUEST_FRAME_EXTENTS sets _NET_FRAME_EXTENTS on a
// window that is not mapped when asked to (openbox does; fluxbox lists it and never answers). The
// request goes out when the probe is made, on a window of its own that is never shown, and the
// answer is read when a form needs it, so the window manager answers while the forms are being
// built. A window manager that leaves the request unanswered (fluxbox) still tells the frame of a
// window once it has framed it: a window of the program already shown gives it for the next.
// Without either (no window manager, another platform, or none in time) the frame is unknown
// until a window is shown, and the form takes its outer size then.

#include <QMargins>
#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace tk {

class FrameProbe {
  public:
    // Sends the request where there is a window manager that lists it; does nothing where there
    // is no window manager.
    FrameProbe();
    ~FrameProbe();
    FrameProbe(const FrameProbe &) = delete;
    FrameProbe &operator=(const FrameProbe &) = delete;

    // The frame of a normal top-level window, in Qt's logical pixels for the given device pixel
    // ratio; waits for the answer until a short time after the request at most, or, where a
    // window of the program is shown, a little longer for its frame.
    std::optional<QMargins> Frame(qreal devicePixelRatio);

  private:
    // The frame of the probe or of a shown window, if the window manager has told it.
    std::optional<QMargins> Answer();

    xcb_connection_t *connection_ = nullptr;         // where a window manager runs
    std::uint32_t probe_ = 0;                        // the window the request is about, if sent
    std::uint32_t extents_ = 0;                      // the _NET_FRAME_EXTENTS atom
    std::chrono::steady_clock::time_point deadline_; // for the answer
    std::optional<std::chrono::steady_clock::time_point> shownDeadline_; // for a shown window
    std::optional<QMargins> frame_; // in the screen's pixels, once answered
};

} // namespace tk
