#include "renderer.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "Sweep.h"
#include "picture_file.h"

namespace {

constexpr const char *kProgram = "surface3d-render";

enum ExitCode { kWritten = 0, kFailed = 1, kBadInput = 2 };

void Report(const char *message) { std::fprintf(stderr, "%s: %s\n", kProgram, message); }

// Standard output could not take the text (a closed pipe, a full disk).
int FinishStdout() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Report("cannot write to standard output");
        return kFailed;
    }
    return kWritten;
}

} // namespace

std::string PanelY2Text(const TParameterTexts &texts, TDraw3D &view, int clientWidth,
                        int clientHeight) {
    const auto text = [&texts](TParameter field) -> const std::string & {
        return texts[static_cast<std::size_t>(field)];
    };
    const auto y2 = UpdateWindowLimits(view, text(TParameter::EditX1), text(TParameter::EditX2),
                                       text(TParameter::EditY1), clientWidth, clientHeight);
    return y2 ? *y2 : kDefaultParameterTexts[static_cast<std::size_t>(TParameter::EditY2)];
}

std::optional<FloatFault> Render(const RenderOptions &options, TDraw3D &view) {
    TParameterTexts texts = options.texts;
    try {
        if (!options.y2Given) {
            texts[static_cast<std::size_t>(TParameter::EditY2)] =
                PanelY2Text(texts, view, view.ClientWidth(), view.ClientHeight());
        }
        CheckParameterTexts(texts);
        RunDrawing(texts, view, {});
    } catch (const FloatFault &fault) {
        return fault;
    }
    return std::nullopt;
}

int RunRenderer(int argc, const char *const *argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    RenderOptions options;
    try {
        options = ParseCommandLine(args);
    } catch (const UsageError &error) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", kProgram, error.what(), kProgram);
        return kBadInput;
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
        const std::optional<FloatFault> fault = Render(options, view);
        if (fault) {
            Report(fault->what());
        }
        WritePictureFile(view.Image->GetPicture().GetBitmap(), options.format, options.outputPath);
        return fault ? kFailed : kWritten;
    } catch (const TInvalidNumber &invalid) {
        Report(invalid.what());
        return kBadInput;
    } catch (const std::exception &error) { // the file, or memory
        Report(error.what());
        return kFailed;
    }
}
