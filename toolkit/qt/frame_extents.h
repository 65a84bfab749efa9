#pragma once
// The frame a window manager will draw around a top-level window, known before the window is
// shown, so that a form laid out by its outer size appears at its client size at once.
//
// On X11 the probe asks on a connection of its own, when it is made: a window manager that lists
// _NET_REQUEST_FRAME_EXTENTS sets _NET_FRAME_EXTENTS on a window not mapped when asked (openbox
// answers within milliseconds, while the forms are being built; fluxbox answers only a request
// about the root window, and sets the frame there). A window manager also sets it on every window
// it frames, so a window of the program already shown (the view) tells the frame the next one
// (the panel) will get. Frame() waits for the first of these answers as an X event, for a bounded
// time:
//   openbox -> the probe's answer;  fluxbox -> its answer on the root;  another manager that
//   does not answer -> the view's frame, a few milliseconds after its mapping;  no window manager
//   -> no frame, at once;  another platform, or no answer in time -> nullopt (the window takes
//   its outer size once it is framed).

#include <QMargins>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace tk {

class FrameProbe {
  public:
    // Connects and asks where the program runs on X with a window manager.
    FrameProbe();
    ~FrameProbe();
    FrameProbe(const FrameProbe &) = delete;
    FrameProbe &operator=(const FrameProbe &) = delete;

    // A window of the program has been shown: unless the window manager has answered already,
    // the frame it gives the window answers too.
    void Watch(const QWidget &window);

    // The frame of a normal top-level window, in Qt's logical pixels for the given device pixel
    // ratio; waits for the window manager's answer, at most kAnswerWait from the first call.
    std::optional<QMargins> Frame(qreal devicePixelRatio);

  private:
    struct Ewmh;
    // The frame of the probe or of a watched window, if the window manager has told it.
    std::optional<QMargins> Answer();
    // Whether the window manager has set the frame on the probe (or the root), as told by the
    // events that have arrived; does not wait.
    bool Answered();

    std::unique_ptr<Ewmh> ewmh_;         // where a window manager runs
    std::uint32_t probe_ = 0;            // the window the request is about, if sent
    std::uint32_t answeredOn_ = 0;       // where a window manager answers elsewhere (fluxbox)
    bool answered_ = false;              // it has set the frame there
    std::vector<std::uint32_t> watched_; // shown windows of the program
    std::optional<QMargins> frame_;      // in the screen's pixels, once known
};

} // namespace tk
