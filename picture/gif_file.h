#pragma once
// Animated GIF files of 24-bit pictures, through giflib: each frame is a whole bitmap with a
// colour table of its own (gif_palette.h): a frame of at most 256 colours is written exactly, in
// the fewest bits its colours need; a frame of more is reduced to 256 the same way every time,
// each pixel within a stated error of its colour. The animation loops for ever and shows each
// frame for the same delay. Written frame by frame, so that a long animation never holds more
// than one picture; the buffers of a frame are kept for the next.
//
//   GifAnimation gif(750, 500, 12, sink);  gif.AddFrame(a);  gif.AddFrame(b);  gif.Finish();
//     -> "GIF89a", 750 x 500, a looping application block, then two frames of 0.12 s each
//   a frame of white and red        -> a table {white, red}, one bit a pixel
//   a frame of white, grey, blue    -> {white, grey, blue, white}, two bits
//   a frame of 40 000 colours       -> 256 entries, eight bits, pixels within the reduction's error

#include <cstdint>
#include <stdexcept>

#include "bitmap.h"
#include "gif_palette.h"
#include "picture_file.h"

struct GifFileType;

// The delay of a frame, in hundredths of a second, that the renderer uses unless told otherwise.
inline constexpr int kDefaultGifDelay = 12;

class GifAnimation {
  public:
    // Begins the file: header, screen of width x height, the looping block. `delay` is in
    // hundredths of a second (0 .. 65535). Throws what the sink throws, or std::runtime_error.
    GifAnimation(int width, int height, int delay, const ByteSink &sink);
    ~GifAnimation();

    GifAnimation(const GifAnimation &) = delete;
    GifAnimation &operator=(const GifAnimation &) = delete;

    // Adds one frame of any colours. Throws std::invalid_argument for a bitmap of another size
    // (nothing is written then).
    void AddFrame(const tk::Bitmap &bitmap);

    // Ends the file. Nothing may be added afterwards.
    void Finish();

    int Frames() const { return frames_; }

  private:
    void Check(int result);
    // Writes the trailer and releases the encoder, once; rethrows the sink's exception, else
    // returns giflib's error code (GIF_OK when none).
    int Close();
    void Abandon() noexcept; // Close, for a file that is given up

    GifFileType *gif_ = nullptr;
    const ByteSink &sink_;
    int width_;
    int height_;
    int delay_;
    int frames_ = 0;
    GifPalette palette_;
};
