#pragma once
// The drawing options of a frame, handed to the sweep as a value. Every option at its default
// draws the picture Start draws, byte for byte: red lines on white, a line with an end off the
// picture dropped whole.
//   {}                                  -> red (255, 0, 0) on white, lines off the picture dropped
//   {.clipLines = true}                 -> such lines drawn where they cross the picture
//   {.lineColour = {0, 0, 0}, .background = {255, 255, 204}} -> black on pale yellow
//   {.heightColours = TPalette::Viridis} -> each segment in the colour of its height, from the
//                                          lowest sample's (#440154) to the highest's (#fde725),
//                                          with the palette as a bar at the right edge

#include <optional>

#include "palette.h"
#include "rgb.h"

struct TFrameOptions {
    bool clipLines = false; // a line with an end off the picture: cut to it, not dropped
    TRgb lineColour{255, 0, 0};
    TRgb background{255, 255, 255};
    // Colour by height through this palette, in place of lineColour; none: lineColour.
    std::optional<TPalette> heightColours;

    bool operator==(const TFrameOptions &) const = default;
};
