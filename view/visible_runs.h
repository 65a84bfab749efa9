#pragma once
// The runs of visible pixels along one line, as a rasteriser walks it with hidden lines: each
// pixel is reported visible or hidden in the order drawn; a hidden pixel ends the run in
// progress, which is handed to emit(first pixel, last pixel).
//
//   visible (1, 1), (2, 1), hidden (3, 1), visible (4, 2)  -> emit((1, 1), (2, 1)), and at
//                                                             Finish, emit((4, 2), (4, 2))
//   only visible pixels                                    -> AnyHidden() false; the caller
//                                                             records the whole line itself

#include "screen_point.h"

template <class Emit> class TVisibleRuns {
  public:
    explicit TVisibleRuns(Emit emit) : emit_(emit) {}

    void Visible(TScreenPoint p) {
        if (!inRun_) {
            first_ = p;
            inRun_ = true;
        }
        last_ = p;
    }

    void Hidden() {
        anyHidden_ = true;
        End();
    }

    // The line's colour changes at the next pixel: the run in progress ends as at a hidden pixel,
    // so that the line is recorded by its runs.
    void Split() { Hidden(); }

    bool AnyHidden() const { return anyHidden_; }

    // Hands on the run in progress, if any, when a pixel was hidden; a line wholly visible is
    // the caller's to record.
    void Finish() {
        if (anyHidden_) {
            End();
        }
    }

  private:
    void End() {
        if (inRun_) {
            emit_(first_, last_);
        }
        inRun_ = false;
    }

    Emit emit_;
    bool inRun_ = false;
    bool anyHidden_ = false;
    TScreenPoint first_;
    TScreenPoint last_;
};
