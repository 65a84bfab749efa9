#pragma once
// A surface that samples a function the test keeps alive, or the built-in one for null: what a
// test hands to a drawing in place of the panel's surface.

#include <memory>

#include "Surface.h"

inline TSurface BorrowedSurface(TSurfaceFunction *function) {
    if (function == nullptr) {
        return {};
    }
    return {std::shared_ptr<TSurfaceFunction>(std::shared_ptr<void>(), function), "borrowed"};
}
