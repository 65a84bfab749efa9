/*
 * Keeps field texts as a linear history with a cursor, at_; Undo and Redo first go through Begin,
 * so texts changed outside a step become an entry before the cursor moves.
 */
#include "UndoHistory.h"

void TUndoHistory::Add(const TParameterTexts &texts) {
    entries_.resize(at_ + 1); // a new step drops what was undone
    entries_.push_back(texts);
    ++at_;
    if (entries_.size() > kUndoSteps + 1) {
        // At 1002 entries the oldest goes and at_ falls from 1001 to 1000, still naming the
        // newest.
        entries_.pop_front();
        --at_;
    }
}

void TUndoHistory::Begin(const TParameterTexts &shown) {
    if (shown != entries_[at_]) {
        Add(shown);
    }
    stepOpen_ = false;
}

void TUndoHistory::Shown(const TParameterTexts &texts) {
    if (stepOpen_) {
        entries_[at_] = texts;
        return;
    }
    if (texts != entries_[at_]) {
        Add(texts);
        stepOpen_ = true;
    }
}

std::optional<TParameterTexts> TUndoHistory::Undo(const TParameterTexts &shown) {
    Begin(shown);
    if (at_ == 0) {
        return std::nullopt;
    }
    --at_;
    return entries_[at_];
}

std::optional<TParameterTexts> TUndoHistory::Redo(const TParameterTexts &shown) {
    Begin(shown);
    if (at_ + 1 >= entries_.size()) {
        return std::nullopt;
    }
    ++at_;
    return entries_[at_];
}
