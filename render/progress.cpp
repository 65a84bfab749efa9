/*
 * Redraws one terminal line by starting each update with a carriage return. shown_ records that
 * the line still lacks its newline, which Break supplies.
 */
#include "progress.h"

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Silence before the first line, and the least time between two updates of it.
constexpr auto kQuietStart = 1s;
constexpr auto kUpdateEvery = 100ms;

} // namespace

FrameProgress::FrameProgress(int frames, bool show, std::FILE *stream)
    : frames_(frames), show_(show && ::isatty(::fileno(stream)) == 1), stream_(stream) {}

FrameProgress::~FrameProgress() { Break(); }

void FrameProgress::Break() {
    if (shown_) {
        std::fputc('\n', stream_);
        shown_ = false;
    }
}

void FrameProgress::FrameDone(int done) {
    if (!show_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // The last frame skips the 100 ms wait, so a visible line ends at "N of N", but it does not
    // skip the first second's silence.
    if (now - start_ < kQuietStart ||
        (shown_ && done < frames_ && now - lastShown_ < kUpdateEvery)) {
        return;
    }
    std::fprintf(stream_, "\rsurface3d-render: frame %d of %d", done, frames_);
    std::fflush(stream_);
    lastShown_ = now;
    shown_ = true;
}
