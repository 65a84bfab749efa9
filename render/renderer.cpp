#include "renderer.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "drawing.h"
#include "picture_format.h"
#include "progress.h"
#include "turn.h"

namespace {

constexpr const char *kProgram = "surface3d-render";

enum ExitCode { kWritten = 0, kFailed = 1, kBadInput = 2 };

void Report(const char *message) { std::fprintf(stderr, "%s: %s\n", kProgram, message); }

int ReportUsage(const UsageError &error) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", kProgram, error.what(), kProgram);
    return kBadInput;
}

// A frame of a turn that faulted and is not in the file.
void ReportLeftOut(int k, const std::string &alfa, const std::string &message) {
    std::fprintf(stderr, "%s: frame %d (--alfa %s) left out: %s\n", kProgram, k, alfa.c_str(),
                 message.c_str());
}

// "frame 18: --alfa 90 faults, drawn at 90.01"; both angles named when the vertical one moved.
void ReportMoved(int k, const TAngleTexts &asked, const TAngleTexts &drawn) {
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
// the format asked for. Returns the fault that ended the drawing, if one did.
std::optional<FloatFault> WriteOnePicture(const RenderOptions &options, TDraw3D &view) {
    if (IsVectorFormat(options.format)) {
        view.Segments = std::make_unique<TSegmentRecord>();
    }
    const std::optional<FloatFault> fault = Render(options, view);
    if (fault) {
        Report(fault->what());
    }
    WritePicture(view.Image, options.format, options.outputPath, view.Segments.get());
    return fault;
}

// The text printed; 1 when standard output could not take it (a closed pipe, a full disk).
int FinishStdout() {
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
        PrepareView(view);
        if (options.turn) {
            FrameProgress progress(options.frames, !options.quiet);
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
                [&progress](int done) { progress.FrameDone(done); });
            return kWritten;
        }
        return WriteOnePicture(options, view) ? kFailed : kWritten;
    } catch (const TInvalidNumber &invalid) {
        Report(invalid.what());
        return kBadInput;
    } catch (const UsageError &error) { // found only once the frames' angles are formed
        return ReportUsage(error);
    } catch (const std::exception &error) { // every frame faulted, the file, or memory
        Report(error.what());
        return kFailed;
    }
}
