/*
 * Reads the command line into a RenderOptions and builds the help text. One pass over the
 * arguments converts most values as they are met; the format, the colouring and the palette wait
 * as text, because they are judged against options that may still follow. The checks that compare
 * options run after the pass, so options may come in any order. A problem is thrown as a
 * UsageError, and the first one met ends the reading. The option tables serve both the lookup of a
 * name and its line in the help.
 */
#include "options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

#include "colour_text.h"
#include "quoted_text.h"

namespace {

// Compares the whole name, so a shortened option is not completed. Null tells ParseCommandLine
// that the name may still belong to another table or to one of the single options.
const TField *FindFieldOption(std::string_view name) {
    const auto it = std::find_if(kFields.begin(), kFields.end(),
                                 [name](const TField &row) { return row.option == name; });
    return it == kFields.end() ? nullptr : &*it;
}

// --help lists the field options in the order of the panel's groups: scale, function limits,
// perspective (the angles before the distance, as the panel shows them).
constexpr TParameter kHelpOrder[] = {
    TParameter::EditX1,      TParameter::EditX2,      TParameter::EditY1,
    TParameter::EditY2,      TParameter::EditBoundX1, TParameter::EditBoundX2,
    TParameter::EditBoundY1, TParameter::EditBoundY2, TParameter::EditAlfa,
    TParameter::EditBeta,    TParameter::EditD,
};

// The options of an animated turn, beside the field options.
enum class TurnOption { Turn, Frames, Delay };

// `name` is written without its dashes, as ParseCommandLine cuts it out; `option` picks the case
// in SetTurnOption.
struct TurnOptionRow {
    std::string_view name;
    TurnOption option;
    std::string_view usage; // as --help shows it
};

// A new row needs the array's size raised and a case in SetTurnOption. The name "delay" is also
// spelt out in ParseCommandLine's call of CheckTurn, so renaming it here alone would make that
// check miss the option.
constexpr std::array<TurnOptionRow, 3> kTurnOptions = {
    {
     {"turn", TurnOption::Turn,
         "--turn DEGREES    turn the horizontal angle by DEGREES a frame"},
     {"frames", TurnOption::Frames, "--frames N        N frames (1 to 3600)"},
     {"delay", TurnOption::Delay,
         "--delay CS        show each frame CS hundredths of a second [12]"},
     }
};

// --function FORMULA: z = f(x, y) typed, in place of the built-in function.
constexpr std::string_view kFunctionOption = "function";
// UsageText puts two blanks before the first line only, so a continuation line carries its whole
// indent of 20 blanks itself. The other usage texts of several lines do the same.
constexpr std::string_view kFunctionUsage =
    "--function FORMULA  draw z = FORMULA, a formula in x and y, instead of the\n"
    "                    built-in function (see below)";

// The formula compiled; one that is not a formula is a usage error with its message.
std::shared_ptr<TFormula> CompiledFunction(std::string_view text) {
    // Compiling while the command line is read reports a bad formula before anything is drawn.
    // Exceptions other than TFormulaError pass through unchanged.
    try {
        return std::make_shared<TFormula>(text);
    } catch (const TFormulaError &error) {
        throw UsageError("option --function: " + std::string(error.what()));
    }
}

// --size WIDTHxHEIGHT, in pixels.
constexpr std::string_view kSizeOption = "size";
constexpr std::string_view kSizeUsage =
    "--size WxH        the picture W pixels wide and H high, each 16 to 8192 [750x500]";

// "1920x1080" -> 1920 x 1080; digits only on each side of one 'x', each side in range.
TPixelSize PictureSizeOf(std::string_view value) {
    // Gives nullopt for whatever is wrong with a side, so that one message below covers every
    // case. from_chars stops at the first character that is not a digit, hence the comparison with
    // the text's end: "750px" reads 750, stops at 'p' and is refused. A number too large for 32
    // bits comes back as an error.
    const auto side = [](std::string_view digits) -> std::optional<std::int32_t> {
        std::int32_t number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The test for an empty text has to stay first: front() on an empty view is undefined, and
        // || stops before reaching it. "x500" has such an empty width.
        if (digits.empty() || digits.front() == '-' || digits.front() == '+' ||
            error != std::errc() || end != digits.data() + digits.size() ||
            !PictureSideFits(number)) {
            return std::nullopt;
        }
        return number;
    };
    // Splits at the first 'x', so a further one lands in the height and fails there: "750x500x3"
    // becomes "750" and "500x3". A capital 'X' does not separate.
    const std::size_t cross = value.find('x');
    if (cross != value.npos) {
        const std::optional<std::int32_t> width = side(value.substr(0, cross));
        const std::optional<std::int32_t> height = side(value.substr(cross + 1));
        if (width && height) {
            return {*width, *height};
        }
    }
    throw UsageError("option --size needs WIDTHxHEIGHT in pixels, each from " +
                     std::to_string(kMinPictureSide) + " to " + std::to_string(kMaxPictureSide) +
                     ", not " + Quoted(value));
}

// The options that take a colour, #rrggbb, for the picture's lines and its background.
struct ColourOptionRow {
    std::string_view name;
    // Names the member to set, so SetColourOption needs no branch for each option. The member must
    // be a plain TRgb of TFrameOptions; backColour, which can also be unset, has its own function
    // instead.
    TRgb TFrameOptions::*colour;
    std::string_view usage; // as --help shows it
};

// Both names are repeated as literals where ParseCommandLine asks which options were given, for
// CheckColouring and CheckColoursFitTheFormat. A name changed here has to change there too.
constexpr std::array<ColourOptionRow, 2> kColourOptions = {
    {
     {"line-colour", &TFrameOptions::lineColour,
         "--line-colour #RRGGBB  the lines' colour [#ff0000]"},
     {"background", &TFrameOptions::background,
         "--background #RRGGBB   the background of a .png, .ppm or .gif picture [#ffffff]"},
     }
};

// --colour height: each segment in the colour of its height; --palette chooses the palette.
constexpr std::string_view kColourOption = "colour";
constexpr std::string_view kColourUsage =
    "--colour height   colour each line by its height (the mean z of its ends),\n"
    "                    with the palette as a bar at the right edge";
constexpr std::string_view kPaletteOption = "palette";
constexpr std::string_view kPaletteUsage =
    "--palette NAME    viridis or cividis, for --colour height [viridis]";

// Matches lower case only: "Viridis" is refused. A new palette needs a branch here and its name in
// the message and in kPaletteUsage.
TPalette PaletteOfName(std::string_view value) {
    if (value == "viridis") {
        return TPalette::Viridis;
    }
    if (value == "cividis") {
        return TPalette::Cividis;
    }
    throw UsageError("option --palette needs viridis or cividis, not " + Quoted(value));
}

// --colour takes one colouring; --palette and --line-colour depend on it.
void CheckColouring(RenderOptions &options, const std::optional<std::string_view> &colouring,
                    const std::optional<std::string_view> &palette, bool lineColourGiven) {
    // The value is judged before the combinations, so --colour red with --line-colour is told
    // about "red" and not about the clash.
    if (colouring && *colouring != "height") {
        throw UsageError("option --colour needs height, not " + Quoted(*colouring));
    }
    if (palette && !colouring) {
        throw UsageError("option --palette needs --colour height");
    }
    // lineColour holds a colour whether or not the option was typed, so the flag has to tell. Even
    // --line-colour #ff0000, the default, is refused beside --colour height.
    if (colouring && lineColourGiven) {
        throw UsageError("options --colour height and --line-colour exclude each other: each line "
                         "takes the colour of its height");
    }
    if (colouring) {
        // The palette's name is read only here, so a wrong name without --colour is reported as
        // the missing --colour. Without --colour, heightColours is left as it was.
        options.drawing.heightColours = palette ? PaletteOfName(*palette) : TPalette::Viridis;
    }
}

// --fit: the window limits that show the whole drawn surface.
constexpr std::string_view kFitOption = "fit";
constexpr std::string_view kFitUsage =
    "--fit             window limits that show the whole surface with a 5 % margin\n"
    "                    (in a turn, each frame's own); no --x1, --x2, --y1 or --y2";
// --clip: lines that leave the picture are drawn where they cross it.
constexpr std::string_view kClipOption = "clip";
constexpr std::string_view kClipUsage =
    "--clip            draw a line with an end outside the picture where it crosses\n"
    "                    the picture, instead of leaving it out";

// The pointer leads into the constant table, so it stays valid for as long as the program runs;
// null means that the name takes no colour from this table.
const ColourOptionRow *FindColourOption(std::string_view name) {
    const auto it = std::find_if(kColourOptions.begin(), kColourOptions.end(),
                                 [name](const ColourOptionRow &row) { return row.name == name; });
    return it == kColourOptions.end() ? nullptr : &*it;
}

void SetColourOption(RenderOptions &options, const ColourOptionRow &row, std::string_view value) {
    const TColourReading reading = ReadColourText(value);
    // A reading without a colour carries its reason in `problem`, which follows the option's name
    // in the message. The options are changed only once there is a colour.
    if (!reading.colour) {
        throw UsageError("option --" + std::string(row.name) + ": " + reading.problem);
    }
    // The member access binds before .*, so this reads as (options.drawing).*(row.colour): for
    // "background" it sets options.drawing.background.
    options.drawing.*row.colour = *reading.colour;
}

// --back-colour #rrggbb: with hidden lines, the colour of the lines' pixels where the eye sees
// the surface's underside.
constexpr std::string_view kBackColourOption = "back-colour";

void SetBackColour(RenderOptions &options, std::string_view value) {
    const TColourReading reading = ReadColourText(value);
    if (!reading.colour) {
        throw UsageError("option --back-colour: " + reading.problem);
    }
    // Stored even if --hidden has not been seen, since it may still follow; ParseCommandLine
    // checks the pair after its loop.
    options.drawing.backColour = *reading.colour;
}

// A vector file is its lines alone, so a background would not show in it.
void CheckColoursFitTheFormat(const RenderOptions &options, bool backgroundGiven) {
    const bool vector =
        options.format == PictureFormat::Svg || options.format == PictureFormat::Pdf;
    // Depends on whether the option was typed, not on the colour: --background #ffffff is refused
    // for an SVG although it names the default.
    if (backgroundGiven && vector) {
        throw UsageError("option --background is for .png, .ppm and .gif pictures: an SVG or PDF "
                         "file has no background");
    }
}

// --steps NX[,NY]: the grid, NX steps of the x range and NY of the y range (NY = NX when left
// out).
constexpr std::string_view kStepsOption = "steps";
constexpr std::string_view kStepsUsage =
    "--steps NX[,NY]   divide the x range into NX steps and the y range into NY\n"
    "                    (1 to 800 each; NY = NX when left out) [50]";

TGrid GridOfText(std::string_view value) {
    const std::size_t comma = value.find(',');
    // Without a comma find gives npos, and substr(0, npos) is the whole text: "50" becomes both
    // parts and gives a 50 by 50 grid, while "60,40" gives 60 steps in x and 40 in y.
    const std::string_view first = value.substr(0, comma);
    // Only a missing comma repeats the first number. "50," has an empty second part and is
    // refused, and "50,40,30" leaves "40,30", where the reading stops at the comma and so falls
    // short of the end.
    const std::string_view second = comma == value.npos ? first : value.substr(comma + 1);
    int steps[2] = {0, 0};
    const std::string_view texts[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        const std::string_view text = texts[k];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps[k]);
        if (text.empty() || text.front() == '-' || error != std::errc() ||
            end != text.data() + text.size() || !IsStepCount(steps[k])) {
            // Shows the whole value, not just the part that failed, so "50,abc" is quoted as it
            // was typed.
            throw UsageError("option --steps needs a whole number of steps from " +
                             std::to_string(kMinSteps) + " to " + std::to_string(kMaxSteps) +
                             ", or two of them as NX,NY, not " + Quoted(value));
        }
    }
    return {steps[0], steps[1]};
}

const TurnOptionRow *FindTurnOption(std::string_view name) {
    const auto it = std::find_if(kTurnOptions.begin(), kTurnOptions.end(),
                                 [name](const TurnOptionRow &row) { return row.name == name; });
    return it == kTurnOptions.end() ? nullptr : &*it;
}

// A whole number from `low` to `high`, digits only.
int WholeNumber(std::string_view name, std::string_view value, int low, int high,
                std::string_view unit) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // For a signed type from_chars accepts a minus sign but no plus, so the minus is turned away
    // by hand. "12.5" reads 12 and stops at the dot, short of the end, and is refused; "007" is
    // read as 7. A value beyond int sets the error, so the range test is not relied on for it.
    if (value.empty() || value.front() == '-' || error != std::errc() ||
        end != value.data() + value.size() || number < low || number > high) {
        throw UsageError("option --" + std::string(name) + " needs a whole number of " +
                         std::string(unit) + " from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not " + Quoted(value));
    }
    return number;
}

void SetTurnOption(RenderOptions &options, TurnOption option, std::string_view value) {
    switch (option) {
    case TurnOption::Turn:
        if (!IsNumberText(value)) {
            throw UsageError("option --turn needs a number of degrees, not " + Quoted(value));
        }
        // Kept as text and not as a number, because the frame angles are described in the help as
        // exact decimal sums; 0.1, for one, has no exact double.
        options.turn = value;
        break;
    case TurnOption::Frames:
        options.frames = WholeNumber("frames", value, 1, kMaxFrames, "frames");
        break;
    case TurnOption::Delay:
        options.delay = WholeNumber("delay", value, kMinDelay, kMaxDelay, "hundredths of a second");
        break;
    }
}

// A turn needs both of its options and a GIF; a GIF may also hold one picture, which has no
// frame time.
void CheckTurn(const RenderOptions &options, bool delayGiven) {
    const bool turnGiven = options.turn.has_value();
    // Zero stands for "not given". This works because WholeNumber accepts no count below 1 for
    // --frames.
    const bool framesGiven = options.frames > 0;
    if (turnGiven != framesGiven) {
        throw UsageError("options --turn and --frames go together");
    }
    // --frames is missing from the condition because, past the check above, it is given exactly
    // when --turn is.
    if ((turnGiven || delayGiven) && options.format != PictureFormat::Gif) {
        throw UsageError("options --turn, --frames and --delay need a file name ending in .gif");
    }
    // Reached only with a GIF, since --delay for another format has already failed above. So
    // "--delay 10 a.gif" gets this message and "--delay 10 a.png" the one about the file name.
    if (delayGiven && !turnGiven) {
        throw UsageError("option --delay needs --turn and --frames: one picture has no frame time");
    }
}

// The format --format names, in any case, as a file name's extension does.
PictureFormat FormatOfName(std::string_view value) {
    if (const std::optional<PictureFormat> format = PictureFormatOfName(value)) {
        return *format;
    }
    throw UsageError("option --format needs png, ppm, svg, pdf or gif, not " + Quoted(value));
}

// Standard output has no name to tell the format: --format does, and only there.
PictureFormat OutputFormat(std::string_view path, const std::optional<std::string_view> &format) {
    if (path != kStandardOutput) {
        // Refuses --format beside a file name even if the two agree, as in --format png a.png, so
        // there are never two sources for the format to reconcile.
        if (format) {
            throw UsageError("option --format is for standard output (-): the name " +
                             QuotedName(path) + " tells its own format");
        }
        if (const std::optional<PictureFormat> named = PictureFormatOfPath(path)) {
            return *named;
        }
        throw UsageError("cannot tell the image format of " + QuotedName(path) +
                         ": the name must end in .png, .ppm, .svg, .pdf or .gif");
    }
    if (!format) {
        throw UsageError("writing to standard output (-) needs --format png, ppm, svg, pdf or gif");
    }
    return FormatOfName(*format);
}

} // namespace

// `args` must not hold the program's name, since its first element is read like the others. The
// views kept during the loop point into the caller's text, which has to stay in place until the
// call returns.
RenderOptions ParseCommandLine(std::span<const std::string_view> args) {
    RenderOptions options;
    // Filled only by options that take a value, so --quiet --quiet passes while --x1 1 --x1 2 is
    // refused. The checks after the loop ask it whether an option was typed, which the stored
    // values cannot tell once defaults are in play.
    std::set<std::string_view> given; // the names of the options given so far
    bool haveOutput = false;
    bool optionsEnded = false;
    std::optional<std::string_view> format;    // --format's value
    std::optional<std::string_view> colouring; // --colour's
    std::optional<std::string_view> palette;   // --palette's

    const auto takeOutput = [&](std::string_view path) {
        // A flag of its own, as an empty outputPath would not do: an empty argument also arrives
        // here as a file name, and a second name after it must still be refused.
        if (haveOutput) {
            throw UsageError("more than one output file: " + QuotedName(options.outputPath) +
                             " and " + QuotedName(path));
        }
        options.outputPath = path;
        haveOutput = true;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" starts with a dash but is an output, so it is tested before the dash is.
        // After "--" whatever follows is a name: "-- -a.png" writes to the file "-a.png", and a
        // second "--" would itself be taken as a name.
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            takeOutput(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const bool shortHelp = arg == "-h"; // the one short option, as most programs take it
        // Past this test the argument is "-h" or starts with two dashes, which keeps the substr(2)
        // below within the text.
        if (!arg.starts_with("--") && !shortHelp) {
            throw UsageError("unknown option " + ShownText(arg));
        }
        // The first '=' separates, and later ones belong to the value. In "--x1=-4" it stands at
        // index 4, so the name is the two characters from index 2, "x1", and the value starts at
        // index 5. "--x1=" has an empty value, which still counts as one.
        const std::size_t equals = arg.find('=');
        const std::string_view name =
            shortHelp ? "help" : arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
        const bool inlineValue = equals != arg.npos;

        // Options without a value are finished inside this block. Each has to leave it by continue
        // or return, or the code below would take the next argument, perhaps the file name, as its
        // value.
        if (name == "help" || name == "version" || name == "quiet" || name == "hidden" ||
            name == "axes" || name == kClipOption || name == kFitOption) {
            if (inlineValue) {
                throw UsageError("option --" + std::string(name) + " takes no value");
            }
            // The conditional yields the member itself and not a copy, so the assignment sets
            // whichever of the two the name chose.
            if (name == "quiet" || name == "hidden") {
                (name == "quiet" ? options.quiet : options.drawing.hidden) = true;
                continue;
            }
            if (name == "axes") {
                options.drawing.axes = true;
                continue;
            }
            if (name == kClipOption) {
                options.drawing.clipLines = true;
                continue;
            }
            if (name == kFitOption) {
                options.fit = true;
                continue;
            }
            // Just help and version get this far. They return at once and skip the checks after
            // the loop, which would otherwise complain that no output file was given.
            if (args.size() != 1) {
                throw UsageError("option --" + std::string(name) + " stands alone");
            }
            options.command = name == "help" ? Command::Help : Command::Version;
            return options;
        }
        // The lookups come before the value is fetched, so a mistyped option at the end of the
        // line is reported as unknown and not as lacking a value.
        const TField *option = FindFieldOption(name);
        const TurnOptionRow *turnOption = FindTurnOption(name);
        const bool functionOption = name == kFunctionOption;
        const ColourOptionRow *colourOption = FindColourOption(name);
        const bool stepsOption = name == kStepsOption;
        // These names have no table to be found in. A new option of this kind must be added here
        // and given a branch in the chain below, whose last else takes whatever remains as the
        // value of --format.
        if (name == "format" || name == kSizeOption || name == kColourOption ||
            name == kPaletteOption || name == kBackColourOption) {
            // a value like any other, read below
        } else if (option == nullptr && turnOption == nullptr && !functionOption &&
                   colourOption == nullptr && !stepsOption) {
            throw UsageError("unknown option --" + ShownText(name));
        }
        std::string_view value;
        if (inlineValue) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Moving i on keeps the loop from reading the value again as an argument. In "--x1 -4
            // a.png" the text of x1 is "-4" and a.png comes next; "--x1 --hidden" makes "--hidden"
            // the text of x1.
            value = args[++i]; // taken as it is, also when it starts with '-'
        } else {
            throw UsageError("option --" + std::string(name) + " needs a value");
        }
        // insert reports false for a name already there. Both spellings count as the same option,
        // so --x1=1 followed by --x1 2 is refused, before the second value replaces the first.
        if (!given.insert(name).second) {
            throw UsageError("option --" + std::string(name) + " given twice");
        }
        if (option != nullptr) {
            // The text is stored unread: "abc" passes here and is reported when the texts are
            // checked for the drawing.
            options.texts[option->field] = value;
        } else if (functionOption) {
            options.function = CompiledFunction(value);
        } else if (stepsOption) {
            options.grid = GridOfText(value);
        } else if (turnOption != nullptr) {
            SetTurnOption(options, turnOption->option, value);
        } else if (name == kSizeOption) {
            options.size = PictureSizeOf(value);
        } else if (colourOption != nullptr) {
            SetColourOption(options, *colourOption, value);
        } else if (name == kBackColourOption) {
            SetBackColour(options, value);
        } else if (name == kColourOption) {
            colouring = value;
        } else if (name == kPaletteOption) {
            palette = value;
        } else {
            format = value;
        }
    }

    if (!haveOutput) {
        throw UsageError("no output file given");
    }
    // Has to come before CheckTurn and CheckColoursFitTheFormat, which read options.format. It
    // waits for the end of the loop because --format may stand before or after the "-".
    options.format = OutputFormat(options.outputPath, format);
    // Records that y2 was typed, not what it says. Render derives the limit when this is false, so
    // --y2 1.67 stays at 1.67 for a picture of whatever shape, while leaving it out follows the
    // picture's size.
    options.y2Given = given.contains(FieldOf(TParameter::EditY2).option);
    if (options.fit) {
        // The fitted window is written over these four texts, so a typed limit would be lost
        // without a word. The function limits, such as --bound-x1, remain allowed.
        for (const TParameter field :
             {TParameter::EditX1, TParameter::EditX2, TParameter::EditY1, TParameter::EditY2}) {
            if (given.contains(FieldOf(field).option)) {
                throw UsageError("--fit sets the window limits itself: --" +
                                 std::string(FieldOf(field).option) + " cannot go with it");
            }
        }
    }
    CheckTurn(options, given.contains("delay"));
    CheckColouring(options, colouring, palette, given.contains("line-colour"));
    CheckColoursFitTheFormat(options, given.contains("background"));
    // Tested after the loop, since --hidden may stand behind --back-colour.
    if (options.drawing.backColour && !options.drawing.hidden) {
        throw UsageError("option --back-colour needs --hidden: the sides are told apart only "
                         "where hidden lines are removed");
    }
    return options;
}

// Joins fixed text with lines made from the tables and usage constants. The defaults of the fields
// come from their table, but other defaults and ranges, such as "[750x500]" or "1 to 3600", are
// typed into the texts and have to be changed together with the constants that the checks use.
std::string UsageText() {
    std::string text =
        "Usage: surface3d-render [OPTION]... FILE\n"
        "  or:  surface3d-render [OPTION]... --format FORMAT -\n"
        "Draws z = exp(-x^2 - y^2) cos(4x^2 + 2y^2) as a red wire-frame in central\n"
        "projection, 750 x 500 pixels (or --size), and writes it to FILE; the\n"
        "extension names the format:\n"
        "  .png .ppm   the picture as a PNG or binary PPM bitmap\n"
        "  .svg .pdf   the same lines as vectors on a page of the picture's size, a\n"
        "              unit a pixel: one line for every segment the bitmap draws,\n"
        "              its ends where the projection put them before they were\n"
        "              rounded to pixels\n"
        "  .gif        the picture as a GIF, or with --turn and --frames a looping\n"
        "              animation of the surface turning\n"
        "\n"
        "Each option takes a field's text as it would be typed into the control\n"
        "panel; both --x1=-4 and --x1 -4 work.\n";
    for (const TParameter field : kHelpOrder) {
        const TField &row = FieldOf(field);
        std::string line = "  --" + std::string(row.option) + " TEXT";
        // Pads the option to 20 columns so that the descriptions line up: "  --x1 TEXT" is 11
        // characters and gets 9 blanks. resize also cuts, so a name of more than 11 characters
        // would lose the end of "TEXT", and one of 11 would leave no blank before its description.
        line.resize(20, ' ');
        line += row.optionHelp;
        line += " [" + std::string(row.defaultText) + "]\n";
        text += line;
    }
    text += "  " + std::string(kFunctionUsage) + "\n";
    text += "  " + std::string(kSizeUsage) + "\n";
    text += "  " + std::string(kStepsUsage) + "\n";
    // These two options have no usage constant, so their help is changed here.
    text += "  --hidden          leave out the parts of the lines that the surface hides,\n"
            "                    seen from the eye (in SVG and PDF each line is split\n"
            "                    where that changes)\n"
            "  --back-colour #RRGGBB  with --hidden, draw the lines where the eye sees the\n"
            "                    underside of the surface in this colour (in SVG and\n"
            "                    PDF each line is split where that changes too)\n";
    text += "  " + std::string(kClipUsage) + "\n";
    text += "  " + std::string(kFitUsage) + "\n";
    for (const ColourOptionRow &row : kColourOptions) {
        text += "  " + std::string(row.usage) + "\n";
    }
    text += "  " + std::string(kColourUsage) + "\n";
    text += "  " + std::string(kPaletteUsage) + "\n";
    text += "  --format FORMAT   png, ppm, svg, pdf or gif: the format when FILE is -\n"
            "  --axes            a box round the surface with ticks at round numbers, their\n"
            "                    values and the axis names x, y and z\n"
            "  --quiet           no progress on standard error\n"
            "  -h, --help        show this text\n"
            "  --version         show the version\n"
            "\n"
            "An animated turn (a .gif FILE only):\n";
    for (const TurnOptionRow &row : kTurnOptions) {
        text += "  " + std::string(row.usage) + "\n";
    }
    // The rules, quoted messages and exit statuses from here on are plain text that nothing ties
    // to the code behind them, so a change in that behaviour needs a change here too. The doubled
    // backslash in the examples prints as one, which continues a shell command on the next line.
    text += "Frame k (k = 0 .. N-1) is the picture for the horizontal angle ALFA + k * DEGREES,\n"
            "every other field as given. Frame 0 takes the --alfa text as it is; frame k the\n"
            "exact decimal sum of the two texts' values, written in full without an exponent\n"
            "or trailing zeros (--alfa 30 --turn 2.5: 30, 32.5, 35, ...), so --alfa with that\n"
            "text draws the same picture. A frame whose projection faults (an angle of 0, 90,\n"
            "180, 270 or 360, or --beta 0) is drawn a hundredth of a degree further on in the\n"
            "turn's direction, with a note on standard error (\"frame 18: --alfa 90 faults,\n"
            "drawn at 90.01\"), so N frames are written. A frame whose drawing faults even so\n"
            "is left out, with a note; if every frame is, nothing is written and the exit\n"
            "status is 1.\n"
            "A turn that takes more than a second shows its progress (frame k of N) on\n"
            "standard error when that is a terminal.\n"
            "\n"
            "FILE - writes to standard output, in the format --format names. A FILE that is a\n"
            "symbolic link writes its target; one that is a device or a pipe is written as\n"
            "it is.\n"
            "\n"
            "Without --y2 the upper y limit is derived from x1, x2 and y1 and the picture's\n"
            "width and height so that both axes get the same scale, as the control panel\n"
            "does from the view's size.\n"
            "\n"
            "A formula (--function) is written in x and y with + - * / ^ (power, also **),\n"
            "unary minus, parentheses, numbers as the fields read them, the constants pi and e,\n"
            "the functions sin cos tan asin acos atan sinh cosh tanh exp ln (natural) log\n"
            "(base 10) sqrt abs floor ceil sgn and, of two arguments, atan2(y, x) min max hypot\n"
            "mod (the sign of the first, as C's fmod: mod(-7, 3) is -1);\n"
            "exp(-x^2-y^2)*cos(4*x^2+2*y^2) draws the built-in function's very pixels. A\n"
            "formula that is not one is a bad command line. Where its value is not a number,\n"
            "infinite or too large (sqrt(1-x^2-y^2) beyond the unit circle) the sample is\n"
            "undefined: the segments that end there are left out, the rest is drawn, and\n"
            "standard error says how many samples were undefined (\"1 468 of 2 500 samples\n"
            "undefined\").\n"
            "\n"
            "Exit status: 0 picture written; 1 a floating-point fault (the picture as drawn\n"
            "up to the fault is written), every sample undefined (no file is written) or\n"
            "the file could not be written; 2 a bad command line or a text that is not a\n"
            "number (no file is written).\n"
            "\n"
            "Examples:\n"
            "  surface3d-render --alfa 60 --beta 20 surface.png\n"
            "  surface3d-render --alfa 60 --beta 20 surface.svg     (or surface.pdf)\n"
            "  surface3d-render --alfa 32 --turn 5 --frames 72 turning.gif\n"
            "  surface3d-render --function 'x^2-y^2' saddle.png\n"
            "  surface3d-render --function 'sqrt(1-x^2-y^2)' --bound-x1 -1 --bound-x2 1 \\\n"
            "      --bound-y1 -1 --bound-y2 1 --steps 200 hemisphere.png\n"
            "  surface3d-render --format png - | display\n";
    return text;
}
