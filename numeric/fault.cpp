/*
 * Looks a fault's text up in a small constant table, row by row.
 */
#include "fault.h"

namespace {
struct FaultText {
    FaultKind kind;
    const char *text;
};

constexpr FaultText kFaultTexts[] = {
    {FaultKind::InvalidOperation, "Invalid floating point operation"},
    {FaultKind::DivisionByZero,   "Floating point division by zero" },
    {FaultKind::Overflow,         "Floating point overflow"         },
};
} // namespace

const char *FaultMessage(FaultKind kind) noexcept {
    for (const FaultText &row : kFaultTexts) {
        if (row.kind == kind) {
            return row.text;
        }
    }
    // Reached only by a value without a row, such as an integer cast to FaultKind.
    return "Floating point error";
}
