#pragma once
// The gestures' frames: a step posts the texts it wants drawn, and the frame is drawn once the
// event loop has handled the input waiting, from the texts as Start draws them (check, read,
// DrawSurface), into a view of its own off the screen. Steps that come faster than frames
// replace the waiting frame, so only the newest is drawn.
//
//   Post(A), Post(B), then the loop is idle   -> B is drawn and shown: FrameShown(B)
//   Post(C) whose drawing faults              -> FrameDropped(C); the shown picture stays
//   Post(D) and a Start run begins first      -> D is forgotten, nothing is drawn or signalled
//
// Only a frame that completes reaches the screen: it changes places with the shown picture, its
// bitmap and its lines (no copy), and is repainted once. The fields are not the scheduler's:
// whoever posts writes them when FrameShown says the frame is on the screen.

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "Fields.h"
#include "Frame.h"
#include "Gestures.h"
#include "GridPoints.h"
#include "Holes.h"

class TFrameScheduler : public QObject {
    Q_OBJECT

  public:
    // A frame to draw: all the texts it draws from, and whether showing it is a step of the
    // undo history (not so for the frame of an undo or redo itself).
    struct TFrame {
        TParameterTexts texts;
        bool record = true;
    };

    // Frames replace `view`'s picture and are drawn with the panel's surface function and
    // drawing options (hidden lines or not). A frame is drawn only when `mayDraw` says so at its
    // turn (not during a Start run, which draws into the shown view); otherwise it is forgotten.
    TFrameScheduler(TControl_Panel &panel, TDraw3D &view, std::function<bool()> mayDraw,
                    QObject *parent);

    // Holds `frame` as the next one to draw, in place of any frame still waiting.
    void Post(const TFrame &frame);

    // The frame waiting to be drawn, if any.
    const std::optional<TFrame> &Waiting() const { return queue_.Waiting(); }

    // Forgets the waiting frame.
    void Clear() { queue_.Clear(); }

    // The heights the shown frame's picture names (with its box), if it does.
    const std::optional<TDrawnHeights> &ShownHeights() const { return shownHeights_; }

    // The samples of the frame shown last, and how many of them were undefined.
    const TSampleCount &Samples() const { return samples_; }

  signals:
    // A frame drawn from `texts` is on the screen; `record` as it was posted.
    void FrameShown(const TParameterTexts &texts, bool record);
    // The frame drawn from `texts` faulted (or a text of it is not a number): it is not shown.
    void FrameDropped(const TParameterTexts &texts);

  private:
    void DrawPending();
    // Draws the frame for `texts` into the hidden view: false when the drawing faulted; throws
    // TInvalidNumber for a text that is not a number.
    bool DrawOffscreen(const TParameterTexts &texts);
    void ShowOffscreenPicture();

    TControl_Panel &panel_;
    TDraw3D &view_;
    TDraw3D offscreen_;
    std::optional<TDrawnHeights> shownHeights_;
    std::optional<TDrawnHeights> offscreenHeights_;
    TGridPoints gridPoints_; // the frames' z values, kept while only the eye moves
    TSampleCount samples_;
    std::function<bool()> mayDraw_;
    TFrameQueue<TFrame> queue_;
    QTimer timer_;
};
