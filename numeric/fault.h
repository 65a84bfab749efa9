#pragma once
// The three floating-point faults that end an event handler. Every computing step reports a
// fault by throwing FloatFault; underflow and inexact results never fault (too small becomes 0).

#include <exception>

enum class FaultKind {
    InvalidOperation, // 0/0, inf - inf, 0 * inf, sqrt(-1), integer conversion out of range
    DivisionByZero,   // x / 0 with x finite and not 0
    Overflow,         // finite operands, result beyond the target format
};

// The user-visible text of a fault, e.g. FaultKind::Overflow -> "Floating point overflow".
const char *FaultMessage(FaultKind kind) noexcept;

class FloatFault : public std::exception {
  public:
    explicit FloatFault(FaultKind kind) noexcept : kind_(kind) {}

    FaultKind Kind() const noexcept { return kind_; }

    const char *what() const noexcept override { return FaultMessage(kind_); }

  private:
    FaultKind kind_;
};
