#pragma once

// What the upper y limit becomes for the lower x, upper x and lower y on the view's 750 x 500
// client area: y1 + (x2 - x1) * 500 / 750, written with two decimals. The window program derives
// it when the focus leaves a limit field, the renderer when --y2 is not given; both are checked
// against these rows. When a limit is not a number the text stays "1.67": the panel keeps what
// the field held (the tests set "1.67" first), the renderer takes the field's default.

struct UpperYRow {
    const char *why;
    const char *x1, *x2, *y1;
    const char *y2;
};

// clang-format off
inline constexpr UpperYRow kUpperYRows[] = {
    {"the defaults",                  "-3.8", "3.2", "-3", "1.67" },
    {"a wider window",                "-4",   "4",   "-3", "2.33" },
    {"below zero",                    "-1",   "1",   "-5", "-3.67"},
    {"x1 not a number: stays",        "-4,",  "4",   "-3", "1.67" },
    {"y1 not a number: stays",        "-4",   "4",   "y",  "1.67" },
};
// clang-format on
