#pragma once

// The drawing options of a picture: a value handed to every drawing (Start's run, a gesture's
// frame, the renderer's picture and each frame of a turn), never read from anywhere else. Every
// option at its default draws the picture Start draws, byte for byte: red lines on white, every
// line of the mesh drawn whole, a line with an end off the picture dropped whole. The options
// combine freely.
//
//   {}                                  -> red (255, 0, 0) on white, lines off the picture dropped
//   {.hidden = true}                    -> the pixels of the mesh's lines that the surface itself
//                                          hides, seen from the eye, left out (hidden_lines.h);
//                                          the same faults at the same sample
//   {.clipLines = true}                 -> lines off the picture drawn where they cross it
//   {.lineColour = {0, 0, 0}, .background = {255, 255, 204}} -> black on pale yellow
//   {.heightColours = TPalette::Viridis} -> each segment in the colour of its height, from the
//                                          lowest sample's (#440154) to the highest's (#fde725),
//                                          with the palette as a bar at the right edge
//   {.hidden = true, .heightColours = TPalette::Cividis} -> the pixels {.hidden = true} draws,
//                                          each in its segment's height colour
//   {.hidden = true, .clipLines = true} -> the pixels {.hidden = true} draws and, of the lines
//                                          off the picture, the parts on it less what is hidden
//   {.hidden = true, .backColour = TRgb{31, 119, 180}} -> the pixels {.hidden = true} draws,
//                                          those where the eye sees the surface's underside in
//                                          #1f77b4 (the others as without it)
//   {.axes = true}                      -> the box with axes round the surface (axes_box.h),
//                                          drawn after the mesh over the function limits and the
//                                          lowest to the highest sample, when the mesh is drawn
//                                          without a fault

#include <optional>

#include "palette.h"
#include "rgb.h"

class TPictureText;

// The back colour the view window offers ("Back Side in Blue").
inline constexpr TRgb kBackSideBlue{31, 119, 180}; // #1f77b4

struct TFrameOptions {
    bool hidden = false;    // hidden lines removed
    bool clipLines = false; // a line with an end off the picture: cut to it, not dropped
    TRgb lineColour{255, 0, 0};
    TRgb background{255, 255, 255};
    // Colour by height through this palette, in place of lineColour; none: lineColour.
    std::optional<TPalette> heightColours = std::nullopt;
    // With hidden: the colour of the pixels where the eye sees the underside, in place of the
    // line's own (or its height's); none: the line's own.
    std::optional<TRgb> backColour = std::nullopt;
    bool axes = false; // the box with axes
    // The face the box's labels are drawn in; null: the frame opens one for itself.
    const TPictureText *text = nullptr;

    bool operator==(const TFrameOptions &) const = default;
};
