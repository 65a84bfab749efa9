#include "FrameScheduler.h"

#include <exception>
#include <utility>

#include "Frame.h"
#include "Sweep.h"

TFrameScheduler::TFrameScheduler(TControl_Panel &panel, TDraw3D &view,
                                 std::function<bool()> mayDraw, QObject *parent)
    : QObject(parent), panel_(panel), view_(view), mayDraw_(std::move(mayDraw)) {
    PrepareView(offscreen_);
    // The shown picture's lines, kept for saving it as SVG or PDF.
    view_.Segments = std::make_unique<TSegmentRecord>();
    offscreen_.Segments = std::make_unique<TSegmentRecord>();
    // A 0 ms single shot runs once the input already waiting has been handled.
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TFrameScheduler::DrawPending);
}

void TFrameScheduler::Post(const TFrame &frame) {
    if (queue_.Post(frame)) {
        timer_.start();
    }
}

bool TFrameScheduler::DrawOffscreen(const TParameterTexts &texts) {
    // The shown picture follows the view's size; the frame is drawn at the size it has now.
    const TPixelSize shown{view_.Image.Width(), view_.Image.Height()};
    if (TPixelSize{offscreen_.Image.Width(), offscreen_.Image.Height()} != shown) {
        PrepareView(offscreen_, shown);
    }
    return !DrawFrame(texts, panel_.Surface(), panel_.DrawingOptions(), offscreen_, samples_,
                      &gridPoints_, &offscreenHeights_);
}

void TFrameScheduler::DrawPending() {
    if (!mayDraw_()) {
        queue_.Clear();
        return;
    }
    const std::optional<TFrame> frame = queue_.Take();
    if (!frame) {
        return;
    }
    bool drawn = false;
    try {
        drawn = DrawOffscreen(frame->texts);
    } catch (const std::exception &) {
        // a field made invalid meanwhile
    }
    if (!drawn) {
        emit FrameDropped(frame->texts); // the last good picture stays
        return;
    }
    ShowOffscreenPicture();
    emit FrameShown(frame->texts, frame->record);
}

void TFrameScheduler::ShowOffscreenPicture() {
    // The frame and its lines change places with the shown ones, no copy: the next frame clears
    // what it draws into. Both views are prepared alike (PrepareView, at the shown size), so the
    // bitmaps have one size and format.
    std::swap(view_.Image, offscreen_.Image);
    std::swap(view_.Segments, offscreen_.Segments);
    std::swap(shownHeights_, offscreenHeights_);
    view_.RepaintImage(); // every row changed: one repaint of the whole picture
}
