#pragma once
// What the renderer's tests share: running the built program, a scratch folder, decoding its
// pictures independently (PNG through the tests' own reader), and the engine's own picture for
// the same texts.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Draw3D.h"
#include "Parameters.h"
#include "Sweep.h"
#include "borrowed_surface.h"
#include "fault.h"
#include "png_reader.h"
#include "scratch_folder.h"

extern char **environ;

namespace render_test {

// Pixels as R, G, B, rows top first, no padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool operator==(const Picture &) const = default;
};

struct Outcome {
    int exitCode = -1; // the signal number, negated, when the program did not exit
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using ::ScratchFolder;

// Starts `argv` (the program found on PATH unless it names a path) with standard output to the
// file `outPath` and standard error to the file `errPath`, or to the descriptor `errFd` when it
// is not -1. Every signal has its default action in it and none is blocked, whatever the test
// runner was started with. Returns the process id, -1 when it cannot be started.
inline pid_t StartCommand(const std::vector<std::string> &argv, const std::string &outPath,
                          const std::string &errPath, int errFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    if (errFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    ::sigfillset(&all);
    ::sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> copies = argv;
    std::vector<char *> pointers;
    for (std::string &arg : copies) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, copies[0].c_str(), &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Waits for a started process to end: its exit code, or its signal's number negated.
inline int ExitCodeOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs `argv` as StartCommand starts it, standard output and error captured through files. An
// exit code of 127 when it cannot be started.
inline Outcome RunCommand(const std::vector<std::string> &argv) {
    ScratchFolder streams;
    const std::string outPath = streams / "stdout";
    const std::string errPath = streams / "stderr";
    const pid_t pid = StartCommand(argv, outPath, errPath);
    if (pid < 0) {
        return {127, "", "cannot start " + argv[0]};
    }
    Outcome outcome;
    outcome.exitCode = ExitCodeOf(pid);
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

// Runs surface3d-render with `args`.
inline Outcome RunProgram(const std::vector<std::string> &args) {
    std::vector<std::string> argv{SURFACE3D_RENDER_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv);
}

// Decodes a PNG the programs write (8-bit RGB); an empty picture when it is not a valid one.
inline Picture DecodePng(const std::filesystem::path &path) {
    auto decoded = png_reader::Read(ReadFile(path));
    if (!decoded) {
        return {};
    }
    return {decoded->width, decoded->height, std::move(decoded->rgb)};
}

// Decodes a binary PPM with the header "P6\n<w> <h>\n255\n"; empty when it is not one.
inline Picture DecodePpm(const std::filesystem::path &path) {
    const std::string bytes = ReadFile(path);
    Picture picture;
    int headerLength = 0;
    if (std::sscanf(bytes.c_str(), "P6\n%d %d\n255\n%n", &picture.width, &picture.height,
                    &headerLength) != 2 ||
        headerLength == 0 ||
        bytes.size() != static_cast<std::size_t>(headerLength) +
                            3 * static_cast<std::size_t>(picture.width * picture.height)) {
        return {};
    }
    picture.rgb.assign(bytes.begin() + headerLength, bytes.end());
    return picture;
}

inline Picture PictureOf(const tk::Bitmap &bitmap) {
    Picture picture{bitmap.Width(), bitmap.Height(), {}};
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *bgr = bitmap.ConstScanLine(row);
        for (int col = 0; col < bitmap.Width(); ++col, bgr += 3) {
            picture.rgb.insert(picture.rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    return picture;
}

// What one Start draws for `texts` (and a typed function, and the drawing options) on a view as
// start-up leaves it, or of another size; a fault leaves the picture as it stood.
inline Picture EnginePicture(const TParameterTexts &texts, TSurfaceFunction *function = nullptr,
                             TPixelSize size = kDefaultPictureSize,
                             const TFrameOptions &options = {}) {
    TDraw3D view;
    TFunctionLimits limits;
    PrepareView(view, size);
    try {
        CheckParameterTexts(texts);
        RunDrawing(texts, view, limits, {}, BorrowedSurface(function), options);
    } catch (const FloatFault &) {
    }
    return PictureOf(view.Image);
}

inline Picture WhitePicture() {
    return {kViewWidth, kViewHeight,
            std::vector<std::uint8_t>(3 * kViewWidth * kViewHeight, kWhite)};
}

// The default texts with some fields changed.
inline TParameterTexts Texts(std::initializer_list<std::pair<TParameter, const char *>> changes) {
    TParameterTexts texts = kDefaultParameterTexts;
    for (const auto &[field, text] : changes) {
        texts[field] = text;
    }
    return texts;
}

// The options that give all eleven texts.
inline std::vector<std::string> OptionsFor(const TParameterTexts &texts) {
    static constexpr std::pair<TParameter, const char *> kNames[] = {
        {TParameter::EditX1,      "--x1"      },
        {TParameter::EditX2,      "--x2"      },
        {TParameter::EditY1,      "--y1"      },
        {TParameter::EditY2,      "--y2"      },
        {TParameter::EditBoundX1, "--bound-x1"},
        {TParameter::EditBoundX2, "--bound-x2"},
        {TParameter::EditBoundY1, "--bound-y1"},
        {TParameter::EditBoundY2, "--bound-y2"},
        {TParameter::EditD,       "--dist"    },
        {TParameter::EditAlfa,    "--alfa"    },
        {TParameter::EditBeta,    "--beta"    },
    };
    std::vector<std::string> args;
    for (const auto &[field, name] : kNames) {
        args.push_back(std::string(name) + "=" + texts[field]);
    }
    return args;
}

} // namespace render_test
