#pragma once
// A PNG reader for the tests, written apart from the encoder under test: it walks the chunks
// itself, checks every CRC, inflates the IDAT stream with zlib and undoes all five row filters.
// It reads what the programs write, without interlace: 8-bit RGB and palette pictures of 1, 2, 4
// or 8 bits a pixel (their indices unpacked and looked up in PLTE), and 8-bit RGBA (what SVG
// renderers write), whose alpha it drops; it rejects anything else, an index past the palette too.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace png_reader {

// Pixels as R, G, B, rows top first, no padding.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    int idatChunks = 0;
    std::size_t compressedBytes = 0; // the IDAT data, all chunks together
    int colourType = 0;              // 2 RGB, 3 palette, 6 RGBA
    int bitDepth = 0;
    std::size_t paletteSize = 0; // entries in PLTE

    bool SamePixels(const RgbPicture &other) const {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
};

inline std::uint32_t BigEndian32(const std::uint8_t *p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

inline std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

inline std::optional<std::vector<std::uint8_t>> Inflate(const std::vector<std::uint8_t> &data,
                                                        std::size_t expected) {
    std::vector<std::uint8_t> out(expected);
    uLongf size = static_cast<uLongf>(expected);
    if (uncompress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK ||
        size != expected) {
        return std::nullopt;
    }
    return out;
}

// The picture in `file`, or nullopt when it is not a valid PNG of the kinds above.
inline std::optional<RgbPicture> Read(std::string_view file) {
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1A, '\n'};
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(file.data());
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes)) {
        return std::nullopt;
    }
    RgbPicture picture;
    std::vector<std::uint8_t> idat;
    std::vector<std::uint8_t> palette; // R, G, B per entry
    std::size_t channels = 3;
    bool sawHeader = false;
    bool sawEnd = false;
    std::size_t at = kSignature.size();
    while (!sawEnd) {
        if (file.size() - at < 12) {
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian32(bytes + at);
        if (length > file.size() - at - 12) {
            return std::nullopt;
        }
        const std::uint8_t *type = bytes + at + 4;
        const std::uint8_t *data = type + 4;
        if (crc32(0, type, 4 + length) != BigEndian32(data + length)) {
            return std::nullopt;
        }
        const std::string_view name(reinterpret_cast<const char *>(type), 4);
        if (name == "IHDR") {
            // Colour type 2 or 6 at depth 8, or 3 at 1, 2, 4 or 8; deflate, filter method 0, no
            // interlace.
            const int depth = data[8];
            const int colourType = data[9];
            const bool direct = (colourType == 2 || colourType == 6) && depth == 8;
            const bool indexed =
                colourType == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
            if (length != 13 || !(direct || indexed) || data[10] != 0 || data[11] != 0 ||
                data[12] != 0) {
                return std::nullopt;
            }
            channels = colourType == 6 ? 4 : colourType == 3 ? 1 : 3;
            picture.colourType = colourType;
            picture.bitDepth = depth;
            picture.width = static_cast<int>(BigEndian32(data));
            picture.height = static_cast<int>(BigEndian32(data + 4));
            sawHeader = true;
        } else if (name == "PLTE") {
            if (length == 0 || length % 3 != 0 || length > 3 * 256) {
                return std::nullopt;
            }
            palette.assign(data, data + length);
        } else if (name == "IDAT") {
            idat.insert(idat.end(), data, data + length);
            ++picture.idatChunks;
        } else if (name == "IEND") {
            sawEnd = true;
        }
        at += 12 + length;
    }
    if (!sawHeader || at != file.size() || (picture.colourType == 3 && palette.empty())) {
        return std::nullopt;
    }
    picture.compressedBytes = idat.size();
    picture.paletteSize = palette.size() / 3;
    const std::size_t bits = channels * static_cast<std::size_t>(picture.bitDepth);
    const std::size_t rowBytes = (bits * static_cast<std::size_t>(picture.width) + 7) / 8;
    // The filters' distance back to the corresponding byte: a whole pixel, at least one byte.
    const std::size_t back = std::max<std::size_t>(1, bits / 8);
    const auto raw = Inflate(idat, (rowBytes + 1) * static_cast<std::size_t>(picture.height));
    if (!raw) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(picture.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        const std::uint8_t filter = (*raw)[y * (rowBytes + 1)];
        const std::uint8_t *in = raw->data() + y * (rowBytes + 1) + 1;
        std::uint8_t *row = pixels.data() + y * rowBytes;
        const std::uint8_t *up = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= back ? row[i - back] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= back ? up[i - back] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4:
                predicted = Paeth(a, b, c);
                break;
            default:
                return std::nullopt;
            }
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    if (picture.colourType == 3) {
        // Indices packed from the high bits of each byte, every row starting on a byte.
        const auto depth = static_cast<std::size_t>(picture.bitDepth);
        const unsigned mask = (1U << depth) - 1;
        for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(picture.width); ++x) {
                const std::size_t bit = x * depth;
                const unsigned index =
                    (pixels[y * rowBytes + bit / 8] >> (8 - depth - bit % 8)) & mask;
                if (3 * index + 2 >= palette.size()) {
                    return std::nullopt;
                }
                picture.rgb.insert(picture.rgb.end(), palette.begin() + 3 * index,
                                   palette.begin() + 3 * index + 3);
            }
        }
        return picture;
    }
    picture.rgb.reserve(pixels.size() / channels * 3);
    for (std::size_t i = 0; i < pixels.size(); i += channels) {
        picture.rgb.insert(picture.rgb.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i),
                           pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return picture;
}

} // namespace png_reader
