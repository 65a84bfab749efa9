#pragma once
// The frame a window manager will draw around a top-level window, asked for before the window is
// shown, so that a form laid out by its outer size has the right client size from the moment it
// appears instead of being shrunk once the frame is known.
//
// On X11 a window manager that lists _NET_REQUEST_FRAME_EXTENTS sets _NET_FRAME_EXTENTS on a
// window that is not mapped when asked to (openbox and fluxbox do). Without such a window
// manager, on other platforms, or when no answer comes within a short wait, the frame is
// unknown until the window is shown, and the form's outer size is applied then.

#include <QMargins>
#include <optional>

namespace tk {

// The frame a new normal top-level window will get, in Qt's logical pixels for the given device
// pixel ratio.
std::optional<QMargins> FrameOfANewWindow(qreal devicePixelRatio);

} // namespace tk
