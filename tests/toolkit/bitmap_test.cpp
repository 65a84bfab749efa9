// A bitmap's pixels after a change of size: every byte zero, whether the block is small or many
// pages, and whatever the bitmap held before.

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>

#include "bitmap.h"

namespace {

bool AllZero(const tk::Bitmap &bitmap) {
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        if (!std::all_of(line, line + 3 * bitmap.Width(), [](std::uint8_t b) { return b == 0; })) {
            return false;
        }
    }
    return true;
}

void Fill(tk::Bitmap &bitmap, std::uint8_t value) {
    for (int row = 0; row < bitmap.Height(); ++row) {
        std::fill_n(bitmap.ScanLine(row), 3 * bitmap.Width(), value);
    }
}

TEST(Bitmap, EveryPixelIsZeroAfterAChangeOfSize) {
    struct Row {
        const char *why;
        int width, height;       // the size first drawn on
        int newWidth, newHeight; // then set
    };

    const Row rows[] = {
        {"smaller than a page, from calloc", 5,   3,   7,    2  },
        {"the default picture, many pages",  750, 500, 750,  500},
        {"a page size grown to more",        40,  30,  800,  600},
        {"many pages shrunk to a few rows",  800, 600, 800,  3  },
        {"one row of a page and more",       16,  16,  2000, 1  },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        tk::Bitmap bitmap;
        bitmap.SetWidth(row.width);
        bitmap.SetHeight(row.height);
        ASSERT_TRUE(AllZero(bitmap)) << "a new bitmap";
        Fill(bitmap, 0xA5);
        bitmap.SetWidth(row.newWidth);
        bitmap.SetHeight(row.newHeight);
        EXPECT_TRUE(AllZero(bitmap)) << "after drawing and a new size";
        const tk::Bitmap copy = bitmap;
        EXPECT_TRUE(AllZero(copy)) << "a copy";
    }
}

} // namespace
