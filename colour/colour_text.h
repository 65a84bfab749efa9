#pragma once
// A colour typed as text: '#' and six hex digits, two each for red, green and blue, in either
// case. Nothing else is read as a colour: no blanks around it, no names, no three-digit form.
//   "#ff0000" -> red       "#FDE725" -> (253, 231, 37)    "#000000" -> black
//   "ff0000"  -> problem: "ff0000" needs a '#' before its six hex digits (as #rrggbb)
//   "#fff"    -> problem: "#fff" has 3 hex digits after '#', not 6 (as #rrggbb)
//   "#12g456" -> problem: "#12g456" has 'g' where a hex digit belongs (as #rrggbb)
// A problem quotes the text as every message does (Quoted), so a caller prefixes only what the
// text was for: "option --background: " + problem.

#include <optional>
#include <string>
#include <string_view>

#include "rgb.h"

struct TColourReading {
    std::optional<TRgb> colour; // set exactly when the text is a colour
    std::string problem;        // why it is not, otherwise empty
};

TColourReading ReadColourText(std::string_view text);
