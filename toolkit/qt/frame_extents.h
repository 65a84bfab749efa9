#pragma once
// The frame a window manager will draw around a top-level window, known before the window is
// shown, so that a window laid out by its outer size appears at its client size at once.
//
// On X11 the probe asks on a connection of its own, as soon as it is made, with the standard
// _NET_REQUEST_FRAME_EXTENTS: once about a plain window of its own that is never shown (the
// window manager frames every normal window alike) and once about the root window, since some
// managers answer only that one (fluxbox). The answer is _NET_FRAME_EXTENTS set on the window
// asked about; a window manager also sets it on every window it frames, so a window of the
// program already shown (the view) tells the frame the next one (the panel) will get. Frame()
// takes the first of these answers, read as it arrives as an event, and waits for it for at most
// kAnswerWait:
//   openbox -> the answer about the probe;  fluxbox -> the answer about the root;  a manager
//   that answers neither -> the shown window's frame, if it arrives in time;  no window manager
//   -> no frame, at once;  another platform, or no answer in time -> nullopt (the window takes
//   its outer size once it is framed).

#include <QMargins>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tk {

class FrameProbe {
  public:
    // At most this long the program waits for the window manager to answer.
    static constexpr std::chrono::milliseconds kAnswerWait{50};

    // Connects and asks, where the program runs on X with a window manager.
    FrameProbe();
    ~FrameProbe();
    FrameProbe(const FrameProbe &) = delete;
    FrameProbe &operator=(const FrameProbe &) = delete;

    // A window of the program has been shown: the frame the window manager gives it answers too.
    void Watch(const QWidget &window);

    // The frame of a normal top-level window, in Qt's logical pixels for the given device pixel
    // ratio. The first call waits for the answer, at most kAnswerWait; later calls do not wait.
    std::optional<QMargins> Frame(qreal devicePixelRatio);

  private:
    struct Connection;

    std::unique_ptr<Connection> connection_; // until the answer has come or the wait is over
    std::vector<std::uint32_t> asked_;       // the windows whose frame answers
    std::optional<QMargins> frame_;          // in the screen's pixels, once known
};

} // namespace tk
