#pragma once
// The size of a picture in pixels, and the sizes the engine draws: 16 to 8192 on each side.
//
//   PictureSizeFits({750, 500}) -> true      ({16, 16}), ({8192, 16}) -> true
//   PictureSizeFits({15, 500})  -> false     ({750, 8193}) -> false
//   FittedPictureSize({2000, 10}) -> {2000, 16}: each side brought into the range
//
// The start-up picture is kDefaultPictureSize, 750 x 500.

#include <algorithm>
#include <cstdint>

// A width and height in pixels.
struct TPixelSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const TPixelSize &) const = default;
};

inline constexpr std::int32_t kMinPictureSide = 16;
inline constexpr std::int32_t kMaxPictureSide = 8192;
inline constexpr TPixelSize kDefaultPictureSize{750, 500};

constexpr bool PictureSideFits(std::int32_t side) {
    return side >= kMinPictureSide && side <= kMaxPictureSide;
}

constexpr bool PictureSizeFits(TPixelSize size) {
    return PictureSideFits(size.width) && PictureSideFits(size.height);
}

// The nearest size the engine draws: a window smaller or larger than the range still shows a
// picture.
constexpr TPixelSize FittedPictureSize(TPixelSize size) {
    return {std::clamp(size.width, kMinPictureSide, kMaxPictureSide),
            std::clamp(size.height, kMinPictureSide, kMaxPictureSide)};
}
