#include "gif_file.h"

#include <array>
#include <gif_lib.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callback_sink.h"
#include "picture_file.h"

namespace {

// The application block that makes browsers and viewers loop: "NETSCAPE2.0", then sub-block 1
// with a loop count of 0 (for ever), little-endian.
constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr std::array<GifByteType, 3> kLoopForEver = {1, 0, 0};
constexpr int kColourResolution = 8; // bits per primary colour of the tables

constexpr int kWhiteIndex = 0;
constexpr int kLineIndex = 1;

struct Rgb {
    std::uint8_t r, g, b;

    bool operator==(const Rgb &) const = default;
};

constexpr Rgb kWhiteRgb{255, 255, 255};

TCallbackSink &SinkOf(GifFileType *gif) { return *static_cast<TCallbackSink *>(gif->UserData); }

extern "C" int GifWriteToSink(GifFileType *gif, const GifByteType *data, int length) {
    return SinkOf(gif).Write({data, static_cast<std::size_t>(length)}) ? length : 0;
}

// The pixels as colour-table indices, rows top first, and the one colour besides white (white
// when there is none). Bitmap pixels are B, G, R.
Rgb IndexPixels(const tk::Bitmap &bitmap, std::vector<GifPixelType> &indices) {
    std::optional<Rgb> line;
    indices.resize(static_cast<std::size_t>(bitmap.Width()) *
                   static_cast<std::size_t>(bitmap.Height()));
    std::size_t at = 0;
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *bgr = bitmap.ConstScanLine(row);
        for (int col = 0; col < bitmap.Width(); ++col, bgr += 3) {
            const Rgb pixel{bgr[2], bgr[1], bgr[0]};
            if (pixel == kWhiteRgb) {
                indices[at++] = kWhiteIndex;
                continue;
            }
            if (!line) {
                line = pixel;
            } else if (pixel != *line) {
                throw std::invalid_argument("a GIF frame may hold only white and one colour");
            }
            indices[at++] = kLineIndex;
        }
    }
    return line.value_or(kWhiteRgb);
}

} // namespace

GifAnimation::GifAnimation(int width, int height, int delay, const ByteSink &sink)
    : sink_(sink), width_(width), height_(height), delay_(delay) {
    auto *state = new TCallbackSink(sink_);
    int error = 0;
    gif_ = EGifOpen(state, GifWriteToSink, &error);
    if (gif_ == nullptr) {
        delete state;
        throw std::runtime_error(std::string("cannot start the GIF encoder: ") +
                                 GifErrorString(error));
    }
    try {
        EGifSetGifVersion(gif_, true); // GIF89a: delays and the looping block
        Check(EGifPutScreenDesc(gif_, width_, height_, kColourResolution, kWhiteIndex, nullptr));
        Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(gif_, sizeof kLoopApplication - 1, kLoopApplication));
        Check(EGifPutExtensionBlock(gif_, kLoopForEver.size(), kLoopForEver.data()));
        Check(EGifPutExtensionTrailer(gif_));
    } catch (...) {
        Abandon();
        throw;
    }
}

GifAnimation::~GifAnimation() { Abandon(); }

void GifAnimation::Abandon() noexcept {
    try {
        Close();
    } catch (...) { // the file is given up: its error was reported or is moot
    }
}

int GifAnimation::Close() {
    if (gif_ == nullptr) {
        return GIF_OK;
    }
    const std::unique_ptr<TCallbackSink> state(&SinkOf(gif_));
    int error = 0;
    const int closed = EGifCloseFile(gif_, &error); // writes the trailer and frees the encoder
    gif_ = nullptr;
    state->RethrowFailure();
    return closed == GIF_ERROR ? error : GIF_OK;
}

void GifAnimation::Check(int result) {
    if (result != GIF_ERROR) {
        return;
    }
    SinkOf(gif_).RethrowFailure();
    throw std::runtime_error(std::string("the GIF encoder failed: ") + GifErrorString(gif_->Error));
}

void GifAnimation::AddFrame(const tk::Bitmap &bitmap) {
    if (bitmap.Width() != width_ || bitmap.Height() != height_) {
        throw std::invalid_argument("a GIF frame of another size than the animation");
    }
    std::vector<GifPixelType> indices;
    const Rgb line = IndexPixels(bitmap, indices);

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT; // the next frame covers this one whole
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()));

    const std::array<GifColorType, 2> colours = {
        GifColorType{kWhiteRgb.r, kWhiteRgb.g, kWhiteRgb.b},
        GifColorType{line.r,      line.g,      line.b     }
    };
    ColorMapObject *map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (map == nullptr) {
        throw std::runtime_error("cannot make a GIF colour table (out of memory)");
    }
    const int described = EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map);
    GifFreeMapObject(map);
    Check(described);
    for (int row = 0; row < height_; ++row) {
        Check(EGifPutLine(gif_, indices.data() + static_cast<std::size_t>(row) * width_, width_));
    }
    ++frames_;
}

void GifAnimation::Finish() {
    if (const int error = Close(); error != GIF_OK) {
        throw std::runtime_error(std::string("the GIF encoder failed: ") + GifErrorString(error));
    }
}
