#pragma once
// Undo and redo for the view: a list of the fields' texts as they were after each step (a
// gesture, a Start run, texts typed into the fields), and where in it the fields now are.
//
// The history holds texts only: going back writes earlier texts into the fields, and what the
// fields show is again all there is (a later step starts from them).
//
//   start "30"   drag -> "40"   drag -> "50"   Undo -> "40"   Undo -> "30"   Redo -> "40"
//   typed "45" (the fields no longer show "40"): Undo -> "40" (the typed texts were a step),
//   and Redo has nothing left (a new step drops what was undone).
//
// It keeps the last kUndoSteps steps: the step after them drops the oldest texts, so that a long
// session does not grow the program without end (each entry is the eleven texts). After 1 200
// steps Undo goes back 1 000 of them, to the texts the 200th left; Redo forward to the newest.

#include <cstddef>
#include <deque>
#include <optional>

#include "Fields.h"

// How many steps Undo can go back at most.
inline constexpr std::size_t kUndoSteps = 1000;

class TUndoHistory {
  public:
    explicit TUndoHistory(const TParameterTexts &start) : entries_{start} {}

    // A step begins from the texts the fields show: they are recorded when they differ from
    // where the history is (typed texts, a Start run), and the step that follows is a new one.
    void Begin(const TParameterTexts &shown);

    // A frame of the step in progress was shown with `texts`: the first one of the step adds an
    // entry (dropping anything undone, and the oldest beyond kUndoSteps), later ones replace it.
    void Shown(const TParameterTexts &texts);

    // The texts one step back, or nullopt at the first. `shown` is what the fields hold now;
    // texts typed since the last step are recorded first, so Undo returns to the step before them.
    std::optional<TParameterTexts> Undo(const TParameterTexts &shown);

    // The texts one step forward, or nullopt when nothing was undone or the fields were changed
    // since (typed texts are a new step, which drops what was undone).
    std::optional<TParameterTexts> Redo(const TParameterTexts &shown);

    // Whether Undo or Redo with `shown` in the fields would give texts: Undo unless the
    // history is at its first entry and nothing was typed since; Redo when something was undone
    // and the fields still hold the texts it went back to.
    bool CanUndo(const TParameterTexts &shown) const { return at_ > 0 || shown != entries_[at_]; }

    bool CanRedo(const TParameterTexts &shown) const {
        return at_ + 1 < entries_.size() && shown == entries_[at_];
    }

    std::size_t Size() const { return entries_.size(); }

    std::size_t Position() const { return at_; }

  private:
    void Add(const TParameterTexts &texts);

    std::deque<TParameterTexts> entries_; // at most kUndoSteps + 1: the steps and where they began
    std::size_t at_ = 0;
    bool stepOpen_ = false; // the entry at at_ belongs to the step in progress
};
