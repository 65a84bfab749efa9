#pragma once
// A PNG reader for the tests, written apart from the encoder under test: it walks the chunks
// itself, checks every CRC, inflates the IDAT stream with zlib and undoes all five row filters.
// It reads 8-bit RGB without interlace, the one kind of file the programs write, and 8-bit RGBA
// (what SVG renderers write), whose alpha it drops; it rejects anything else.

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

// The picture in `file`, or nullopt when it is not a valid 8-bit RGB PNG.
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
            // Depth 8, colour type 2 or 6, deflate, filter method 0, no interlace.
            if (length != 13 || data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] != 0 ||
                data[11] != 0 || data[12] != 0) {
                return std::nullopt;
            }
            channels = data[9] == 6 ? 4 : 3;
            picture.width = static_cast<int>(BigEndian32(data));
            picture.height = static_cast<int>(BigEndian32(data + 4));
            sawHeader = true;
        } else if (name == "IDAT") {
            idat.insert(idat.end(), data, data + length);
            ++picture.idatChunks;
        } else if (name == "IEND") {
            sawEnd = true;
        }
        at += 12 + length;
    }
    if (!sawHeader || at != file.size()) {
        return std::nullopt;
    }
    picture.compressedBytes = idat.size();
    const std::size_t rowBytes = channels * static_cast<std::size_t>(picture.width);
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
            const int a = i >= channels ? row[i - channels] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= channels ? up[i - channels] : 0;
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
    picture.rgb.reserve(pixels.size() / channels * 3);
    for (std::size_t i = 0; i < pixels.size(); i += channels) {
        picture.rgb.insert(picture.rgb.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i),
                           pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return picture;
}

} // namespace png_reader
