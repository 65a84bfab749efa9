#include "extended.h"

#include <cmath>

namespace ext {

void Raise(FaultKind kind) { throw FloatFault(kind); }

// a + b gave a non-finite result. NaN operands propagate quietly; inf - inf is invalid; finite
// operands with an infinite sum overflowed; an infinite operand gives a defined infinite sum.
Extended CheckSum(Extended result, Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) {
        return result;
    }
    if (std::isnan(result)) {
        Raise(FaultKind::InvalidOperation);
    }
    if (IsFinite(a) && IsFinite(b)) {
        Raise(FaultKind::Overflow);
    }
    return result;
}

Extended CheckProduct(Extended result, Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) {
        return result;
    }
    if (std::isnan(result)) { // 0 * inf
        Raise(FaultKind::InvalidOperation);
    }
    if (IsFinite(a) && IsFinite(b)) {
        Raise(FaultKind::Overflow);
    }
    return result;
}

Extended CheckQuotient(Extended result, Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) {
        return a / b;
    }
    if (b == 0.0L) {
        if (a == 0.0L) {
            Raise(FaultKind::InvalidOperation); // 0 / 0
        }
        if (IsFinite(a)) {
            Raise(FaultKind::DivisionByZero);
        }
        return a / b; // inf / 0 is inf, no fault
    }
    if (std::isnan(result)) { // inf / inf
        Raise(FaultKind::InvalidOperation);
    }
    if (IsFinite(a)) { // finite / finite beyond range (b is finite and not 0 here)
        Raise(FaultKind::Overflow);
    }
    return result;
}

Extended Sqrt(Extended x) {
    if (x < 0.0L) {
        Raise(FaultKind::InvalidOperation);
    }
    return std::sqrt(x);
}

Extended Sin(Extended x) {
    if (!(std::fabs(x) < kTrigLimit)) {
        return std::isnan(x) ? x : 0.0L;
    }
    return std::sin(x);
}

Extended Cos(Extended x) {
    if (!(std::fabs(x) < kTrigLimit)) {
        return std::isnan(x) ? x : 0.0L;
    }
    return std::cos(x);
}

} // namespace ext
