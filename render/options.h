#pragma once
// The command line of surface3d-render: one option per parameter field, each taking the field's
// text exactly as it would be typed into the edit, and one output file whose extension names the
// image format.
//
//   surface3d-render --x1=-4 --x2 4 surface.png
//     -> Render, texts = defaults with EditX1 "-4" and EditX2 "4", y2Given false, Png
//   surface3d-render --x1 surface.png   -> Render, EditX1 "surface.png", then "no output file"
//   surface3d-render out.jpg            -> UsageError: the name must end in .png, .ppm, ...
//   surface3d-render --turn 5 --frames 72 turn.gif -> Render, Gif, turn "5", frames 72
//   surface3d-render --turn 5 --frames 72 out.png  -> UsageError: they need a .gif name
//   surface3d-render --function 'x^2-y^2' s.png    -> Render, function "x^2-y^2"
//   surface3d-render --function 'x^' s.png         -> UsageError: the formula's message
//   surface3d-render --steps 200 s.png             -> Render, grid 200 x 200
//   surface3d-render --steps 100,400 s.png         -> Render, grid 100 x 400
//   surface3d-render --steps 801 s.png             -> UsageError: 1 to 800
//   surface3d-render --format png -   -> Render, Png, written to standard output
//   surface3d-render --hidden s.svg   -> Render, Svg, drawing.hidden: hidden lines removed
//   surface3d-render --hidden --back-colour '#1f77b4' s.png
//                                     -> Render, drawing.backColour {31, 119, 180}: the underside
//                                        in blue
//   surface3d-render --back-colour '#1f77b4' s.png -> UsageError: it needs --hidden
//   surface3d-render --delay 5 a.gif  -> UsageError: a delay needs a turn
//   surface3d-render --version extra  -> UsageError: --version stands alone
//   surface3d-render --size 1920x1080 a.png -> Render, size 1920 x 1080
//   surface3d-render --size 15x500 a.png    -> UsageError: each side from 16 to 8192
//   surface3d-render --clip --line-colour '#000000' s.png -> Render, lines cut to the picture,
//                                        black
//   surface3d-render --background red s.png -> UsageError: "red" needs a '#' before ...
//   surface3d-render --background '#ffffcc' s.svg -> UsageError: a vector file has no background
//   surface3d-render --fit s.png       -> Render, fit: the window fitted to the surface
//   surface3d-render --fit --x1 -4 s.png -> UsageError: --fit sets the window itself

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Formula.h"
#include "FrameOptions.h"
#include "Grid.h"
#include "Parameters.h"
#include "gif_file.h"
#include "picture_format.h"
#include "picture_size.h"

enum class Command { Render, Help, Version };

struct RenderOptions {
    Command command = Command::Render;
    TParameterTexts texts = kDefaultParameterTexts;
    bool y2Given = false; // --y2 was given; otherwise the upper y limit is derived
    std::string outputPath;
    PictureFormat format = PictureFormat::Png;
    // An animated turn (a .gif only): --turn and --frames, both or neither.
    std::optional<std::string> turn;       // degrees between frames, a number text
    int frames = 0;                        // 0 without --turn: one picture
    int delay = kDefaultGifDelay;          // hundredths of a second per frame
    std::shared_ptr<TFormula> function;    // --function, compiled; null: the built-in function
    bool quiet = false;                    // --quiet: no progress on standard error
    TPixelSize size = kDefaultPictureSize; // --size WxH: the picture's width and height
    // --hidden, --axes, --clip, --line-colour, --background, --colour and --palette; the defaults
    // draw the plain picture.
    TFrameOptions drawing;
    // --fit: the window limits that show the whole surface (FitWindow) in place of the fields'.
    bool fit = false;
    TGrid grid; // --steps NX[,NY]
};

// The limits of --frames and --delay.
inline constexpr int kMaxFrames = 3600;
inline constexpr int kMinDelay = 2; // browsers show anything shorter at 0.1 s
inline constexpr int kMaxDelay = 65535;

// A command line that cannot be run; what() is a one-line reason.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. --help (or -h) and --version stand alone. A field
// option takes its value after '=' or from the next argument, whatever that holds (values start
// with '-'); "--" ends the options. An option that would have no effect is refused. Throws
// UsageError.
RenderOptions ParseCommandLine(std::span<const std::string_view> args);

// The --help text.
std::string UsageText();
