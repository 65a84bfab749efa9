#pragma once
// A colour typed as '#' and six hex digits, two each for red, green and blue, in either case;
// nothing else (no blanks, names or three-digit form) is read as one.
//   "#1f77b4" -> {31, 119, 180}     "#FFFFFF" -> {255, 255, 255}
//   "1f77b4"  -> nullopt            "#1f77b"  -> nullopt       "#1f77bg" -> nullopt

#include <optional>
#include <string_view>

#include "line_colour.h"

std::optional<TLineColour> HexColour(std::string_view text);
