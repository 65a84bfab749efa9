#pragma once
// The eleven fields of the control panel, one row each. Everything that belongs to a field is
// read from its row: where the edit stands, the text it starts with, the label that stands before
// it, its tooltip, the name a screen reader reads, and the option of surface3d-render that takes
// its text; the panel builds its edits and their labels from the rows in one loop. The fields'
// texts are indexed by the field itself.

#include <array>
#include <cstddef>
#include <string>

// The fields in the order in which they are read.
enum class TParameter {
    EditX1,
    EditX2,
    EditY1,
    EditY2,
    EditBoundX1,
    EditBoundX2,
    EditBoundY1,
    EditBoundY2,
    EditD,
    EditAlfa,
    EditBeta,
};
inline constexpr int kParameterCount = 11;

// A rectangle in the control panel's client area, in pixels.
struct TBox {
    int left, top, width, height;
};

// One field.
struct TField {
    TParameter field;
    const char *edit;        // the panel's edit, by its component name
    TBox editBox;            // where the edit stands
    const char *defaultText; // the text the edit starts with
    const char *label;       // the label before the edit (its buddy); nullptr: none of its own
    const char *labelText;   // the label's caption, or nullptr
    TBox labelBox;           // where the label stands, if it has one
    const char *name;        // the edit's accessible name, what a screen reader calls it
    const char *meaning;     // the tooltip's meaning and unit; TooltipOf adds an example
    const char *option;      // the option of surface3d-render, without "--"
    const char *optionHelp;  // what --help says of the option
    const char *gesture;     // what a gesture in the view does to it, for the tooltip; or nullptr
};

// clang-format off
// In reading order: the row of a field is kFields[field].
inline constexpr std::array<TField, kParameterCount> kFields = {{
    {TParameter::EditX1, "EditX1", {176, 33, 39, 21}, "-3.8",
     "StaticText15", "x =", {150, 33, 20, 20},
     "Scale, left x",
     "Left edge of the picture plane shown, in its units",
     "x1",       "window: u at the left edge",
     "the wheel over the picture zooms, a middle-button drag moves it"},
    {TParameter::EditX2, "EditX2", {221, 33, 40, 21}, "3.2",
     nullptr, nullptr, {},
     "Scale, right x",
     "Right edge of the picture plane shown, in its units",
     "x2",       "window: u at the right edge",
     "the wheel over the picture zooms, a middle-button drag moves it"},
    {TParameter::EditY1, "EditY1", {176, 59, 39, 21}, "-3",
     "StaticText16", "y =", {150, 59, 21, 20},
     "Scale, lower y",
     "Lower edge of the picture plane shown, in its units",
     "y1",       "window: v at the bottom edge",
     "the wheel over the picture zooms, a middle-button drag moves it"},
    {TParameter::EditY2, "EditY2", {221, 59, 40, 21}, "1.67",
     nullptr, nullptr, {},
     "Scale, upper y",
     "Upper edge, set from the other three in the view's shape",
     "y2",       "window: v at the top edge (derived if not given)",
     nullptr},
    {TParameter::EditBoundX1, "EditBoundX1", {293, 33, 39, 21}, "-2.5",
     "StaticText2", "x =", {267, 33, 20, 20},
     "Function limits, lowest x",
     "Lowest x of the surface drawn, in units of the x-y plane",
     "bound-x1", "function limits: first x sampled",
     nullptr},
    {TParameter::EditBoundX2, "EditBoundX2", {338, 33, 40, 21}, "2.5",
     nullptr, nullptr, {},
     "Function limits, highest x",
     "Highest x of the surface drawn, in units of the x-y plane",
     "bound-x2", "function limits: last x",
     nullptr},
    {TParameter::EditBoundY1, "EditBoundY1", {293, 59, 39, 21}, "-2.5",
     "StaticText3", "y =", {267, 59, 21, 20},
     "Function limits, lowest y",
     "Lowest y of the surface drawn, in units of the x-y plane",
     "bound-y1", "function limits: first y sampled",
     nullptr},
    {TParameter::EditBoundY2, "EditBoundY2", {338, 59, 40, 21}, "2.5",
     nullptr, nullptr, {},
     "Function limits, highest y",
     "Highest y of the surface drawn, in units of the x-y plane",
     "bound-y2", "function limits: last y",
     nullptr},
    {TParameter::EditD, "EditD", {104, 85, 40, 21}, "7",
     "StaticText7", "Center Dist.", {13, 85, 72, 20},
     "Centre distance",
     "Distance of the eye from the origin, in units of x and y",
     "dist",     "centre distance",
     "Ctrl+wheel over the picture moves the eye"},
    {TParameter::EditAlfa, "EditAlfa", {104, 33, 40, 21}, "30",
     "StaticText5", "Horizont. angle", {13, 33, 93, 20},
     "Horizontal angle",
     "Horizontal angle of the eye, in degrees",
     "alfa",     "horizontal angle in degrees",
     nullptr},
    {TParameter::EditBeta, "EditBeta", {104, 59, 40, 21}, "30",
     "StaticText6", "Vertical angle", {13, 59, 86, 20},
     "Vertical angle",
     "Vertical angle of the eye, in degrees",
     "beta",     "vertical angle in degrees",
     nullptr},
}};

// clang-format on

// The position of a field in reading order, its index in kFields and in arrays like it.
constexpr std::size_t IndexOf(TParameter field) { return static_cast<std::size_t>(field); }

// The row of a field: FieldOf(TParameter::EditD).defaultText -> "7".
constexpr const TField &FieldOf(TParameter field) { return kFields[IndexOf(field)]; }

static_assert(
    [] {
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            if (IndexOf(kFields[i].field) != i) {
                return false;
            }
        }
        return true;
    }(),
    "the rows of kFields are in reading order");

// A field's tooltip, its meaning with an example, the default text, and what a gesture does:
//   EditAlfa -> "Horizontal angle of the eye, in degrees, e.g. 30"
//   EditD -> "Distance of the eye ..., e.g. 7; Ctrl+wheel over the picture moves the eye"
inline std::string TooltipOf(const TField &row) {
    std::string tip = std::string(row.meaning) + ", e.g. " + row.defaultText;
    if (row.gesture != nullptr) {
        tip += "; ";
        tip += row.gesture;
    }
    return tip;
}

// The texts of the eleven fields, indexed by the field: texts[TParameter::EditD] -> "7".
// Written out in reading order: TParameterTexts{"-3.8", "3.2", ..., "30"}.
struct TParameterTexts {
    using iterator = std::array<std::string, kParameterCount>::iterator;
    using const_iterator = std::array<std::string, kParameterCount>::const_iterator;

    std::array<std::string, kParameterCount> items;

    std::string &operator[](TParameter field) { return items[IndexOf(field)]; }

    const std::string &operator[](TParameter field) const { return items[IndexOf(field)]; }

    iterator begin() { return items.begin(); }

    iterator end() { return items.end(); }

    const_iterator begin() const { return items.begin(); }

    const_iterator end() const { return items.end(); }

    bool operator==(const TParameterTexts &) const = default;
};

// The texts the panel starts with.
inline const TParameterTexts kDefaultParameterTexts = [] {
    TParameterTexts texts;
    for (const TField &row : kFields) {
        texts[row.field] = row.defaultText;
    }
    return texts;
}();
