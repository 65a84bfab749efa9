#pragma once
// Animated GIF files of two-colour pictures, through giflib: each frame is a whole bitmap with a
// colour table of two entries, white and the one other colour its pixels hold (the line colour);
// the animation loops for ever and shows each frame for the same delay. Written frame by frame,
// so that a long animation never holds more than one picture.
//
//   GifAnimation gif(750, 500, 12, sink);  gif.AddFrame(a);  gif.AddFrame(b);  gif.Finish();
//     -> "GIF89a", 750 x 500, a looping application block, then two frames of 0.12 s each

#include <cstdint>
#include <stdexcept>

#include "bitmap.h"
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

    // Adds one frame. Throws std::invalid_argument for a bitmap of another size or one with more
    // than two colours, white being one of them (nothing is written then).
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
};
