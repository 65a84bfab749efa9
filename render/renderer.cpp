#include "renderer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "drawing.h"
#include "picture_format.h"
#include "progress.h"
#include "quoted_text.h"
#include "turn.h"

namespace {

constexpr const char *kProgram = "surface3d-render";

enum ExitCode { kWritten = 0, kFailed = 1, kBadInput = 2 };

void Report(const char *message) { std::fprintf(stderr, "%s: %s\n", kProgram, message); }

int ReportUsage(const UsageError &error) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", kProgram, error.what(), kProgram);
    return kBadInput;
}

// A field's text that is not a number, named by the option it came from:
// --y2: "abc" is not a valid number
void ReportInvalidNumber(const TInvalidNumber &invalid) {
    const std::string message = "--" + std::string(FieldOf(invalid.Field()).option) + ": " +
                                Quoted(invalid.Text()) + " is not a valid number";
    Report(message.c_str());
}

// A binary picture is not written to a terminal, where it would show as garbage and could
// leave the terminal in a strange state; a file or a pipe takes it.
void CheckOutputNotTerminal(const RenderOptions &options) {
    if (options.outputPath == kStandardOutput && IsBinaryFormat(options.format) &&
        ::isatty(STDOUT_FILENO) == 1) {
        std::string format(PictureFormatName(options.format));
        std::transform(format.begin(), format.end(), format.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        throw UsageError("will not write a " + format +
                         " picture to a terminal: name a file, or send standard output to a file "
                         "or a pipe");
    }
}

// A frame of a turn that faulted and is not in the file.
void ReportLeftOut(int k, const std::string &alfa, const std::string &message) {
    std::fprintf(stderr, "%s: frame %d (--alfa %s) left out: %s\n", kProgram, k, alfa.c_str(),
                 message.c_str());
}

// "frame 18: --alfa 90 faults, drawn at 90.01"; both angles named when the vertical one moved.
void ReportMoved(int k, const TAngleTexts &asked, const TAngleTexts &drawn) {
    // The horizontal angle alone is enough for the message while beta is unchanged.
    if (asked.beta == drawn.beta) {
        std::fprintf(stderr, "%s: frame %d: --alfa %s faults, drawn at %s\n", kProgram, k,
                     asked.alfa.c_str(), drawn.alfa.c_str());
        return;
    }
    std::fprintf(stderr, "%s: frame %d: --alfa %s --beta %s faults, drawn at --alfa %s --beta %s\n",
                 kProgram, k, asked.alfa.c_str(), asked.beta.c_str(), drawn.alfa.c_str(),
                 drawn.beta.c_str());
}

// One picture drawn into `view` (a record of its lines kept for a vector file) and written in
// the format asked for, with a note when samples were undefined. Returns whether it failed: a
// fault ended the drawing (the picture is written as it stands), or every sample was undefined
// (nothing to draw: no file is written).
bool WriteOnePicture(const RenderOptions &options, TDraw3D &view) {
    if (IsVectorFormat(options.format)) {
        view.Segments = std::make_unique<TSegmentRecord>();
    }
    TSampleCount samples;
    const std::optional<FloatFault> fault = Render(options, view, samples);
    if (fault) {
        Report(fault->what());
    } else if (samples.AllUndefined()) {
        Report((samples.Text() + ": nothing to draw, no file written").c_str());
        return true;
    } else if (!samples.None()) {
        Report(samples.Text().c_str());
    }
    WritePicture(view.Image, options.format, options.outputPath, view.Segments.get());
    return fault.has_value();
}

// The text printed; 1 when standard output could not take it (a closed pipe, a full disk).
int FinishStdout() {
    // Flushing here brings out a write error that buffering would hide until exit. ferror catches
    // an earlier failed write that a later successful flush would not show.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Report("cannot write to standard output");
        return kFailed;
    }
    return kWritten;
}

} // namespace

int RunRenderer(int argc, const char *const *argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    RenderOptions options;
    try {
        options = ParseCommandLine(args);
        if (options.command == Command::Render) {
            CheckOutputNotTerminal(options);
        }
    } catch (const UsageError &error) {
        return ReportUsage(error);
    }
    switch (options.command) {
    case Command::Help:
        std::fputs(UsageText().c_str(), stdout);
        return FinishStdout();
    case Command::Version:
        std::printf("%s %s\n", kProgram, SURFACE3D_VERSION);
        return FinishStdout();
    case Command::Render:
        break;
    }

    try {
        TDraw3D view;
        PrepareView(view, options.size);
        if (options.turn) {
            FrameProgress progress(options.frames, !options.quiet);
            TSampleCount samples;
            WriteTurningGif(
                options, view,
                [&progress](int k, const std::string &alfa, const std::string &message) {
                    progress.Break();
                    ReportLeftOut(k, alfa, message);
                },
                [&progress](int k, const TAngleTexts &asked, const TAngleTexts &drawn) {
                    progress.Break();
                    ReportMoved(k, asked, drawn);
                },
                [&progress](int done) { progress.FrameDone(done); }, &samples);
            if (!samples.None()) {
                progress.Break();
                Report(samples.Text().c_str());
            }
            return kWritten;
        }
        return WriteOnePicture(options, view) ? kFailed : kWritten;
    } catch (const TInvalidNumber &invalid) {
        ReportInvalidNumber(invalid);
        return kBadInput;
    } catch (const UsageError &error) { // found only once the frames' angles are formed
        return ReportUsage(error);
    } catch (const std::exception &error) { // every frame faulted, the file, or memory
        Report(error.what());
        return kFailed;
    }
}
