/*
 * Works out the angle text of every frame, then draws the frames one after another into one GIF.
 * The field texts are checked and all angle texts built before the output is opened, so a bad
 * number throws early. Inside the WriteOutput callback each frame goes through
 * NearestDrawableAngles, Render and AddFrame, sharing the caller's view and one set of grid
 * points.
 */
#include "turn.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "TextConversion.h"
#include "atomic_output.h"
#include "decimal.h"
#include "drawing.h"
#include "gif_file.h"
#include "picture_file.h"
#include "quoted_text.h"

namespace {

[[noreturn]] void TooLong() {
    throw UsageError("the angles of the frames would need more than " +
                     std::to_string(kMaxTurnedTextLength) + " characters");
}

TDecimal DecimalOf(std::string_view text) {
    const std::optional<TDecimal> decimal = DecimalOfText(TrimBlanks(text));
    if (!decimal) {
        throw UsageError(Quoted(text) + " is not a number of degrees");
    }
    return Normalised(*decimal);
}

} // namespace

std::string TurnedAngleText(std::string_view alfa, std::string_view degrees, int k) {
    // Neither text is parsed here, so blanks survive and a malformed one is not noticed;
    // WriteTurningGif therefore parses the degrees itself, even for a single frame.
    if (k == 0) {
        return std::string(alfa);
    }
    // Each frame is reckoned from the first angle, not from the frame before: "30", "2.5" and k =
    // 3 give 30 + 7.5 = "37.5". A std::length_error from either step becomes a UsageError.
    try {
        const TDecimal sum =
            Sum(DecimalOf(alfa), Times(DecimalOf(degrees), k), kMaxTurnedTextLength);
        return PlainText(sum, kMaxTurnedTextLength);
    } catch (const std::length_error &) {
        TooLong();
    }
}

int WriteTurningGif(const RenderOptions &options, TDraw3D &view, const LeftOutNote &note,
                    const MovedNote &moved, const std::function<void(int done)> &frameDone,
                    TSampleCount *samplesTold) {
    CheckParameterTexts(options.texts);
    const std::string degrees = options.turn.value_or("0");
    std::vector<std::string> angles;
    for (int k = 0; k < options.frames; ++k) {
        angles.push_back(TurnedAngleText(options.texts[TParameter::EditAlfa], degrees, k));
    }
    // A hundredth of a degree at a time, in the turn's direction (upwards for a turn by 0).
    const int direction = DecimalOf(degrees).negative ? -1 : 1;
    // The count serves as k and its sign picks the step: "90" moved by -3 is 90 + 3 * -0.01 =
    // "89.97".
    const TAngleShift shift = [](const std::string &text, int hundredths) {
        return TurnedAngleText(text, hundredths < 0 ? "-0.01" : "0.01", std::abs(hundredths));
    };
    int written = 0;
    WriteOutput(options.outputPath, [&](const ByteSink &sink) {
        GifAnimation gif(view.Image.Width(), view.Image.Height(), options.delay, sink);
        RenderOptions frame = options;
        TGridPoints kept; // the frames differ in their angles only: the grid is sampled once
        TSampleCount samples;
        for (int k = 0; k < options.frames; ++k) {
            const TAngleTexts asked{angles[static_cast<std::size_t>(k)],
                                    options.texts[TParameter::EditBeta]};
            // With no drawable angles found the asked ones are kept; if Render then faults, the
            // frame is left out.
            const TAngleTexts drawn =
                NearestDrawableAngles(asked, direction, 0, shift).value_or(asked);
            if (drawn != asked) {
                moved(k, asked, drawn);
            }
            frame.texts[TParameter::EditAlfa] = drawn.alfa;
            frame.texts[TParameter::EditBeta] = drawn.beta;
            if (const std::optional<FloatFault> fault = Render(frame, view, samples, &kept)) {
                note(k, frame.texts[TParameter::EditAlfa], fault->what());
            } else if (samples.AllUndefined()) {
                // One such frame settles it for the whole turn, as the samples do not depend on
                // the angle.
                throw NoFrameError(samples.Text() + ": nothing to draw, no file written");
            } else {
                gif.AddFrame(view.Image);
                if (samplesTold != nullptr) {
                    *samplesTold = samples;
                }
            }
            // Frames left out count too, so the last call reports options.frames.
            if (frameDone) {
                frameDone(k + 1);
            }
        }
        // Must come before Finish: throwing out of the callback keeps an animation without frames
        // from being completed.
        if (gif.Frames() == 0) {
            throw NoFrameError("every frame ends in a floating-point fault: no file written");
        }
        written = gif.Frames();
        gif.Finish();
    });
    return written;
}
