#include "gif_file.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <memory>
#include <span>
#include <string>

#include "callback_sink.h"
#include "picture_file.h"

namespace {

// The application block that makes browsers and viewers loop: "NETSCAPE2.0", then sub-block 1
// with a loop count of 0 (for ever), little-endian.
constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr std::array<GifByteType, 3> kLoopForEver = {1, 0, 0};
constexpr int kColourResolution = 8; // bits per primary colour of the tables

constexpr int kBackgroundIndex = 0; // white in every frame's table that holds it

TCallbackSink &SinkOf(GifFileType *gif) { return *static_cast<TCallbackSink *>(gif->UserData); }

extern "C" int GifWriteToSink(GifFileType *gif, const GifByteType *data, int length) {
    return SinkOf(gif).Write({data, static_cast<std::size_t>(length)}) ? length : 0;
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
        Check(
            EGifPutScreenDesc(gif_, width_, height_, kColourResolution, kBackgroundIndex, nullptr));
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
    palette_.Index(bitmap);

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT; // the next frame covers this one whole
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()));

    // The frame's own table; giflib copies it into the image description.
    std::array<GifColorType, 256> colours{};
    const std::span<const GifPalette::Colour> table = palette_.Colours();
    std::transform(table.begin(), table.end(), colours.begin(), [](GifPalette::Colour c) {
        return GifColorType{c.r, c.g, c.b};
    });
    ColorMapObject map{};
    map.ColorCount = static_cast<int>(table.size());
    map.BitsPerPixel = palette_.BitsPerPixel();
    map.SortFlag = false;
    map.Colors = colours.data();
    Check(EGifPutImageDesc(gif_, 0, 0, width_, height_, false, &map));
    // giflib takes the rows as writable pointers but only reads them.
    auto *indices = const_cast<GifPixelType *>(palette_.Indices().data());
    for (int row = 0; row < height_; ++row) {
        Check(EGifPutLine(gif_, indices + static_cast<std::size_t>(row) * width_, width_));
    }
    ++frames_;
}

void GifAnimation::Finish() {
    if (const int error = Close(); error != GIF_OK) {
        throw std::runtime_error(std::string("the GIF encoder failed: ") + GifErrorString(error));
    }
}
