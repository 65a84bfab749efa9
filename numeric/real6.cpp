#include "real6.h"

#include "extended.h"

// Placeholder until the conversion lands.
Real6 Real6::FromExtended(long double) { ext::Raise(FaultKind::InvalidOperation); }

long double Real6::ToExtended() const { return 0.0L; }
