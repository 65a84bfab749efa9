#include "TextConversion.h"

// Placeholders until the conversions land.
TTextValue TextToReal(std::string_view) { return {}; }

std::string RealToText(long double, int, int) { return {}; }
