#pragma once
// The command line of surface3d-render: one option per parameter field, each taking the field's
// text exactly as it would be typed into the edit, and one output file whose extension names the
// image format.
//
//   surface3d-render --x1=-4 --x2 4 surface.png
//     -> Render, texts = defaults with EditX1 "-4" and EditX2 "4", y2Given false, Png
//   surface3d-render --x1 surface.png   -> Render, EditX1 "surface.png", then "no output file"
//   surface3d-render out.jpg            -> UsageError: the name must end in .png or .ppm

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Parameters.h"
#include "picture_file.h"

using ImageFormat = PictureFormat;

enum class Command { Render, Help, Version };

struct RenderOptions {
    Command command = Command::Render;
    TParameterTexts texts = kDefaultParameterTexts;
    bool y2Given = false; // --y2 was given; otherwise the upper y limit is derived
    std::string outputPath;
    ImageFormat format = ImageFormat::Png;
};

// A command line that cannot be run; what() is a one-line reason.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. --help (or -h) and --version end the reading at
// once. A field option takes its value after '=' or from the next argument, whatever that holds
// (values start with '-'); "--" ends the options. Throws UsageError.
RenderOptions ParseCommandLine(std::span<const std::string_view> args);

// The format an output name asks for, by its extension in any case: "a.png" -> Png,
// "b.PPM" -> Ppm. Throws UsageError for any other name.
ImageFormat FormatOfPath(std::string_view path);

// The --help text.
std::string UsageText();
