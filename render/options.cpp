#include "options.h"

#include <algorithm>
#include <array>

namespace {

struct FieldOption {
    std::string_view name; // without the leading "--"
    TParameter field;
    std::string_view meaning;
};

// In the order of the panel's groups: scale, function limits, perspective.
constexpr std::array<FieldOption, kParameterCount> kFieldOptions = {
    {
     {"x1", TParameter::EditX1, "window: u at the left edge"},
     {"x2", TParameter::EditX2, "window: u at the right edge"},
     {"y1", TParameter::EditY1, "window: v at the bottom edge"},
     {"y2", TParameter::EditY2, "window: v at the top edge (derived if not given)"},
     {"bound-x1", TParameter::EditBoundX1, "function limits: first x sampled"},
     {"bound-x2", TParameter::EditBoundX2, "function limits: last x"},
     {"bound-y1", TParameter::EditBoundY1, "function limits: first y sampled"},
     {"bound-y2", TParameter::EditBoundY2, "function limits: last y"},
     {"alfa", TParameter::EditAlfa, "horizontal angle in degrees"},
     {"beta", TParameter::EditBeta, "vertical angle in degrees"},
     {"dist", TParameter::EditD, "centre distance"},
     }
};

const FieldOption *FindFieldOption(std::string_view name) {
    const auto it = std::find_if(kFieldOptions.begin(), kFieldOptions.end(),
                                 [name](const FieldOption &option) { return option.name == name; });
    return it == kFieldOptions.end() ? nullptr : &*it;
}

std::size_t IndexOf(TParameter field) { return static_cast<std::size_t>(field); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

RenderOptions ParseCommandLine(std::span<const std::string_view> args) {
    RenderOptions options;
    std::array<bool, kParameterCount> given{};
    bool haveOutput = false;
    bool optionsEnded = false;

    const auto takeOutput = [&](std::string_view path) {
        if (haveOutput) {
            throw UsageError("more than one output file: " + Quoted(options.outputPath) + " and " +
                             Quoted(path));
        }
        options.outputPath = path;
        haveOutput = true;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            takeOutput(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const bool shortHelp = arg == "-h"; // the one short option, as most programs take it
        if (!arg.starts_with("--") && !shortHelp) {
            throw UsageError("unknown option " + std::string(arg));
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name =
            shortHelp ? "help" : arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
        const bool inlineValue = equals != arg.npos;

        if (name == "help" || name == "version") {
            if (inlineValue) {
                throw UsageError("option --" + std::string(name) + " takes no value");
            }
            options.command = name == "help" ? Command::Help : Command::Version;
            return options;
        }
        const FieldOption *option = FindFieldOption(name);
        if (option == nullptr) {
            throw UsageError("unknown option --" + std::string(name));
        }
        std::string_view value;
        if (inlineValue) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i]; // taken as it is, also when it starts with '-'
        } else {
            throw UsageError("option --" + std::string(name) + " needs a value");
        }
        const std::size_t index = IndexOf(option->field);
        if (given[index]) {
            throw UsageError("option --" + std::string(name) + " given twice");
        }
        given[index] = true;
        options.texts[index] = value;
    }

    if (!haveOutput) {
        throw UsageError("no output file given");
    }
    options.format = FormatOfPath(options.outputPath);
    options.y2Given = given[IndexOf(TParameter::EditY2)];
    return options;
}

ImageFormat FormatOfPath(std::string_view path) {
    if (const std::optional<ImageFormat> format = PictureFormatOfName(path)) {
        return *format;
    }
    throw UsageError("cannot tell the image format of " + Quoted(path) +
                     ": the name must end in .png or .ppm");
}

std::string UsageText() {
    std::string text = "Usage: surface3d-render [OPTION]... FILE\n"
                       "Draws z = exp(-x^2 - y^2) cos(4x^2 + 2y^2) as a red wire-frame in central\n"
                       "projection, 750 x 500 pixels, and writes it to FILE as PNG or binary PPM\n"
                       "(by the extension .png or .ppm).\n"
                       "\n"
                       "Each option takes a field's text as it would be typed into the control\n"
                       "panel; both --x1=-4 and --x1 -4 work.\n";
    for (const FieldOption &option : kFieldOptions) {
        std::string line = "  --" + std::string(option.name) + " TEXT";
        line.resize(20, ' ');
        line += option.meaning;
        line += " [" + kDefaultParameterTexts[IndexOf(option.field)] + "]\n";
        text += line;
    }
    text += "  -h, --help        show this text\n"
            "  --version         show the version\n"
            "\n"
            "Without --y2 the upper y limit is derived from x1, x2 and y1 so that both axes get\n"
            "the same scale, as the control panel does.\n"
            "\n"
            "Exit status: 0 picture written; 1 a floating-point fault (the picture as drawn\n"
            "up to the fault is written) or the file could not be written; 2 a bad command\n"
            "line or a text that is not a number (no file is written).\n"
            "\n"
            "Example: surface3d-render --alfa 60 --beta 20 surface.png\n";
    return text;
}
