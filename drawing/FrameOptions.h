#pragma once

// The drawing options of a picture: a value handed to every drawing (Start's run, a gesture's
// frame, the renderer's picture and each frame of a turn), never read from anywhere else. With
// every option at its default a picture is the plain wire-frame, byte for byte.
//
//   {}                 -> every line of the mesh drawn whole
//   {.hidden = true}   -> the pixels of the mesh's lines that the surface itself hides, seen from
//                         the eye, left out (hidden_lines.h); the same faults at the same sample
//   {.hidden = true, .backColour = TLineColour{31, 119, 180}}
//                      -> the same pixels, those where the eye sees the surface's underside in
//                         #1f77b4
//   {.axes = true}     -> the box with axes round the surface (axes_box.h), drawn after the mesh
//                         over the function limits and the lowest to the highest sample, when
//                         the mesh is drawn without a fault

#include <optional>

#include "line_colour.h"

class TPictureText;

// The back colour the view window offers ("Back Side in Blue").
inline constexpr TLineColour kBackSideBlue{31, 119, 180}; // #1f77b4

struct TFrameOptions {
    bool hidden = false; // hidden lines removed
    // With hidden: the colour of the pixels where the eye sees the underside; none: the line's.
    std::optional<TLineColour> backColour{};
    bool axes = false; // the box with axes
    // The face the box's labels are drawn in; null: the frame opens one for itself.
    const TPictureText *text = nullptr;

    bool operator==(const TFrameOptions &) const = default;
};
