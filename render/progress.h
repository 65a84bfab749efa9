#pragma once
// Progress of a long run on a terminal: "surface3d-render: frame k of N", rewritten in place on
// one line of standard error. Nothing is shown during the first second (a short run stays
// silent), nor when standard error is not a terminal (a log or a pipe gets no carriage returns),
// nor when the user asked for quiet.

#include <chrono>
#include <cstdio>

class FrameProgress {
  public:
    // Shows progress on `stream` when `show` and the stream is a terminal.
    FrameProgress(int frames, bool show, std::FILE *stream = stderr);
    ~FrameProgress(); // ends the line, if one was shown

    FrameProgress(const FrameProgress &) = delete;
    FrameProgress &operator=(const FrameProgress &) = delete;

    // Frame `done` (1 .. frames) is finished.
    void FrameDone(int done);

    // Ends the progress line, if one is shown, so that a message can take a line of its own;
    // the next update starts a new one.
    void Break();

  private:
    using Clock = std::chrono::steady_clock;

    int frames_;
    bool show_;
    std::FILE *stream_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_{};
    bool shown_ = false; // a progress line stands unfinished on the terminal
};
