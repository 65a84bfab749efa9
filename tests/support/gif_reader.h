/*
 * Decodes a GIF held in a string into plain colours, so that a test can compare what a picture
 * shows without handling palette indices. Decode passes the bytes to giflib through a callback,
 * has DGifSlurp load the images, then turns each image that has its own colour table into a
 * DecodedFrame. Problems are reported through non-fatal gtest expectations, so it belongs inside a
 * running test, and a file that does not open gives an empty result.
 */
#pragma once
// GIF files read back through giflib's own decoder, for the tests: each frame's colour table and
// its pixels as colours, rows top first.

#include <algorithm>
#include <cstddef>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gif_reader {

struct Rgb {
    int r, g, b;

    auto operator<=>(const Rgb &) const = default;
};

struct DecodedFrame {
    int tableSize = 0;
    std::vector<Rgb> table;
    std::vector<Rgb> pixels; // rows top first
};

struct Decoded {
    bool globalTable = false;
    std::vector<DecodedFrame> frames;
};

// The file as giflib's decoder reads it.
inline Decoded Decode(const std::string &bytes) {
    struct Source {
        const std::string *bytes;
        std::size_t at = 0;
    } source{&bytes};

    // The lambda captures nothing, so that it converts to giflib's plain function pointer; the
    // read position travels through UserData, which DGifOpen sets to its first argument.
    const InputFunc read = [](GifFileType *gif, GifByteType *out, int length) {
        auto &from = *static_cast<Source *>(gif->UserData);
        // Near the end this gives fewer bytes than asked, say 10 for a request of 255, which
        // giflib treats as a read error.
        const std::size_t n = std::min<std::size_t>(length, from.bytes->size() - from.at);
        std::copy_n(from.bytes->data() + from.at, n, out);
        from.at += n;
        return static_cast<int>(n);
    };
    int error = 0;
    GifFileType *gif = DGifOpen(&source, read, &error);
    EXPECT_NE(gif, nullptr) << GifErrorString(error);
    Decoded decoded;
    if (gif == nullptr) {
        return decoded;
    }
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    decoded.globalTable = gif->SColorMap != nullptr;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        DecodedFrame frame;
        const ColorMapObject *map = image.ImageDesc.ColorMap;
        EXPECT_NE(map, nullptr) << "frame " << i << " has a table of its own";
        if (map == nullptr) {
            continue;
        }
        frame.tableSize = map->ColorCount;
        for (int c = 0; c < map->ColorCount; ++c) {
            frame.table.push_back({map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue});
        }
        const int n = image.ImageDesc.Width * image.ImageDesc.Height;
        for (int p = 0; p < n; ++p) {
            const int index = image.RasterBits[p];
            EXPECT_LT(index, map->ColorCount);
            // The remainder keeps the lookup inside the table once the expectation above has
            // failed: index 5 in a table of 4 reads entry 1.
            frame.pixels.push_back(frame.table[static_cast<std::size_t>(index % map->ColorCount)]);
        }
        decoded.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

} // namespace gif_reader
