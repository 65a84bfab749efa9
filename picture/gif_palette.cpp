/*
 * Turns one bitmap into a colour table of at most 256 entries and one index byte per pixel. Index
 * first tries the exact way, a single pass that gives each new colour the next entry through a
 * hash table. When the colours do not fit, that pass stops and Reduce starts over, replacing both
 * the colour list and the indices with a fixed cube plus the frame's most frequent other colours.
 * Both ways leave their result in colours_ and indices_, from which Index then derives the bit
 * depth and the padded table. Buffers survive between frames, so each way clears what it reuses
 * before filling it.
 */
#include "gif_palette.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "colour_runs.h"

namespace {

constexpr std::size_t kMaxColours = 256;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kNone = 0xFFFFFFFF; // no colour: the first pixel is always looked up

// The cube of a reduced frame: levels per channel, and the exact colours after it.
constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 7;
constexpr int kBlueLevels = 6;
constexpr std::size_t kCubeSize = kRedLevels * kGreenLevels * kBlueLevels; // 252
constexpr std::size_t kExactColours = kMaxColours - kCubeSize;             // 4

// Spreads the levels evenly over 0 .. 255, rounding to the nearest integer: level 3 of 7 is (765 +
// 3) / 6 = 128. A channel value lies at most half a gap from a level, which is where the error
// limits come from: gaps of 51 give 25, gaps of at most 43 give 21.
constexpr int Level(int k, int levels) { return (k * 255 + (levels - 1) / 2) / (levels - 1); }

// For each channel value, the nearest of `levels` levels (the lower one on a tie).
template <int levels> constexpr std::array<std::uint8_t, 256> NearestLevels() {
    std::array<std::uint8_t, 256> nearest{};
    for (int v = 0; v < 256; ++v) {
        int best = 0;
        for (int k = 1; k < levels; ++k) {
            const int d = Level(k, levels) - v;
            const int bestD = Level(best, levels) - v;
            // The strict comparison keeps the lower level on a tie: green 64 is 21 from both 43
            // and 85 and stays with 43.
            if (d * d < bestD * bestD) {
                best = k;
            }
        }
        nearest[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(best);
    }
    return nearest;
}

constexpr std::array<std::uint8_t, 256> kNearestRed = NearestLevels<kRedLevels>();
constexpr std::array<std::uint8_t, 256> kNearestGreen = NearestLevels<kGreenLevels>();
constexpr std::array<std::uint8_t, 256> kNearestBlue = NearestLevels<kBlueLevels>();

// Mixed-radix number with red as the highest digit and blue as the lowest. The largest is 5 * 42 +
// 6 * 6 + 5 = 251, so it fits a byte; pure red 0xFF0000 gives 210. CubeColour must take the digits
// apart in the same order.
constexpr std::uint8_t CubeEntry(std::uint32_t colour) {
    return static_cast<std::uint8_t>(kNearestRed[colour >> 16] * kGreenLevels * kBlueLevels +
                                     kNearestGreen[(colour >> 8) & 0xFF] * kBlueLevels +
                                     kNearestBlue[colour & 0xFF]);
}

constexpr std::uint32_t CubeColour(std::size_t entry) {
    const int r = static_cast<int>(entry) / (kGreenLevels * kBlueLevels);
    const int g = static_cast<int>(entry) / kBlueLevels % kGreenLevels;
    const int b = static_cast<int>(entry) % kBlueLevels;
    return static_cast<std::uint32_t>(Level(r, kRedLevels) << 16 | Level(g, kGreenLevels) << 8 |
                                      Level(b, kBlueLevels));
}

bool OnCube(std::uint32_t colour) { return CubeColour(CubeEntry(colour)) == colour; }

// The last two colours looked up and their entries, the last first: a picture of lines goes
// back and forth between the background and a line colour.
struct RecentColours {
    std::uint32_t colour[2] = {kNone, kNone};
    std::uint8_t entry[2] = {0, 0};

    // Whether `c` is one of the two; it is then the first.
    bool Find(std::uint32_t c) {
        if (c == colour[0]) {
            return true;
        }
        if (c != colour[1]) {
            return false;
        }
        std::swap(colour[0], colour[1]);
        std::swap(entry[0], entry[1]);
        return true;
    }

    // To be called after Find has failed, so that the two colours kept stay different; the older
    // one drops out.
    void Add(std::uint32_t c, std::uint8_t e) {
        colour[1] = colour[0];
        entry[1] = entry[0];
        colour[0] = c;
        entry[0] = e;
    }

    // The entries may stay as they are, since no 24-bit colour equals kNone and so they can't be
    // reached.
    void Forget() { colour[0] = colour[1] = kNone; }
};

// Multiplicative hash: the product wraps at 32 bits and its upper half picks the slot. The mask
// works as a remainder because `slots` is a power of two.
std::size_t SlotOf(std::uint32_t colour, std::size_t slots) {
    return (colour * 0x9E3779B1u >> 16) & (slots - 1);
}

} // namespace

// Linear probing, wrapping at the end of the table. The colour must not be in the table yet, as no
// check is made here; the loop ends because at most 256 of the 1024 slots are taken.
void GifPalette::AddSlot(std::uint32_t colour, std::uint8_t entry) {
    std::size_t slot = SlotOf(colour, kSlots);
    while (keys_[slot] != 0) {
        slot = (slot + 1) & (kSlots - 1);
    }
    // Stored plus one so that black, 0x000000, differs from an empty slot.
    keys_[slot] = colour + 1;
    entries_[slot] = entry;
}

// White was entry 0 without a pixel of its own: its place goes to a 256th colour.
void GifPalette::DropWhite(std::size_t indexed) {
    colours_.erase(colours_.begin());
    // Every remaining entry moves down by one, so the table is rebuilt from the shortened list;
    // emptying white's slot alone could also cut a probe chain that runs through it.
    keys_.fill(0);
    for (std::size_t entry = 0; entry < colours_.size(); ++entry) {
        AddSlot(colours_[entry], static_cast<std::uint8_t>(entry));
    }
    // `indexed` counts the pixels that already have an index. None of them is 0, because no white
    // pixel has been seen, so the decrement can't wrap.
    for (std::size_t at = 0; at < indexed; ++at) {
        --indices_[at];
    }
}

// Known colours are found even when the table is full; the limit matters only for a new one.
// `indexed` must be the number of pixels before this run, as DropWhite corrects exactly those.
int GifPalette::EntryOf(std::uint32_t colour, std::size_t indexed) {
    std::size_t slot = SlotOf(colour, kSlots);
    while (keys_[slot] != 0) {
        if (keys_[slot] == colour + 1) {
            whiteSeen_ = whiteSeen_ || colour == kWhite;
            return entries_[slot];
        }
        slot = (slot + 1) & (kSlots - 1);
    }
    if (colours_.size() == kMaxColours) {
        // White can give way once at most: after that the front is another colour, and a further
        // new colour, white included, is refused.
        if (whiteSeen_ || colours_.front() != kWhite) {
            return -1;
        }
        DropWhite(indexed);
    }
    // Taken after DropWhite, which leaves 255 colours, so the newcomer gets entry 255.
    const auto entry = static_cast<std::uint8_t>(colours_.size());
    AddSlot(colour, entry);
    colours_.push_back(colour);
    return entry;
}

// Returns false at the 257th colour, with the indices filled only in part; Reduce then writes them
// all again.
bool GifPalette::IndexExactly(const tk::Bitmap &bitmap) {
    colours_.clear();
    keys_.fill(0);
    whiteSeen_ = false;
    colours_.push_back(kWhite);
    AddSlot(kWhite, 0);
    // Each run of one colour is looked up once, in the last two colours before the table: the
    // default 72-frame turn is indexed in 0.36 G instructions, 0.49 G when each pixel was compared.
    RecentColours recent;
    const auto width = static_cast<std::size_t>(bitmap.Width());
    bool full = false;
    for (int row = 0; row < bitmap.Height() && !full; ++row) {
        const std::size_t rowStart = width * static_cast<std::size_t>(row);
        ForEachRun(bitmap.ConstScanLine(row), bitmap.Width(),
                   [&](std::uint32_t colour, int col, int count) {
                       // ForEachRun can't be stopped midway, so the remaining runs of the row are
                       // skipped here and the row loop ends afterwards.
                       if (full) {
                           return;
                       }
                       if (!recent.Find(colour)) {
                           // Colours in the list are distinct, so a changed front tells that
                           // DropWhite ran inside EntryOf.
                           const std::uint32_t first = colours_.front();
                           const int entry =
                               EntryOf(colour, rowStart + static_cast<std::size_t>(col));
                           if (entry < 0) {
                               full = true;
                               return;
                           }
                           if (colours_.front() != first) {
                               recent.Forget(); // white gave up entry 0: the others moved
                           }
                           recent.Add(colour, static_cast<std::uint8_t>(entry));
                       }
                       std::uint8_t *to = indices_.data() + rowStart + col;
                       if (count < 16) { // a call of memset costs more than a short run
                           for (int i = 0; i < count; ++i) {
                               to[i] = recent.entry[0];
                           }
                       } else {
                           std::memset(to, recent.entry[0], static_cast<std::size_t>(count));
                       }
                   });
    }
    return !full;
}

void GifPalette::Reduce(const tk::Bitmap &bitmap) {
    sorted_.clear();
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *bgr = bitmap.ConstScanLine(row);
        for (int col = 0; col < bitmap.Width(); ++col, bgr += 3) {
            sorted_.push_back(ColourAt(bgr));
        }
    }
    std::sort(sorted_.begin(), sorted_.end());
    // (count, colour) of each colour off the cube; the most frequent first, ties to the smaller.
    counts_.clear();
    // Equal colours are neighbours after the sort, so each stretch gives one count: 5, 5, 9 yields
    // (2, 5) and (1, 9).
    for (std::size_t at = 0; at < sorted_.size();) {
        std::size_t end = at;
        while (end < sorted_.size() && sorted_[end] == sorted_[at]) {
            ++end;
        }
        // A cube colour is already reproduced exactly, so it would waste one of the four extra
        // entries.
        if (!OnCube(sorted_[at])) {
            counts_.emplace_back(end - at, sorted_[at]);
        }
        at = end;
    }
    const std::size_t exact = std::min(kExactColours, counts_.size());
    std::partial_sort(counts_.begin(), counts_.begin() + static_cast<std::ptrdiff_t>(exact),
                      counts_.end(), [](const auto &a, const auto &b) {
                          // The tie rule makes the order total, so the same frame gives the same
                          // four colours whatever the sort does with equals.
                          return a.first != b.first ? a.first > b.first : a.second < b.second;
                      });
    colours_.clear();
    for (std::size_t entry = 0; entry < kCubeSize; ++entry) {
        colours_.push_back(CubeColour(entry));
    }
    for (std::size_t i = 0; i < exact; ++i) {
        colours_.push_back(counts_[i].second);
    }
    const auto width = static_cast<std::size_t>(bitmap.Width());
    for (int row = 0; row < bitmap.Height(); ++row) {
        std::uint8_t *indices = indices_.data() + width * static_cast<std::size_t>(row);
        ForEachRun(bitmap.ConstScanLine(row), bitmap.Width(),
                   [&](std::uint32_t colour, int col, int count) {
                       std::uint8_t entry = CubeEntry(colour);
                       for (std::size_t i = 0; i < exact; ++i) {
                           if (colours_[kCubeSize + i] == colour) {
                               entry = static_cast<std::uint8_t>(kCubeSize + i);
                           }
                       }
                       std::memset(indices + col, entry, static_cast<std::size_t>(count));
                   });
    }
}

// The indices are sized first because both ways write through a raw pointer into them.
void GifPalette::Index(const tk::Bitmap &bitmap) {
    indices_.resize(static_cast<std::size_t>(bitmap.Width()) *
                    static_cast<std::size_t>(bitmap.Height()));
    if (!IndexExactly(bitmap)) {
        Reduce(bitmap);
    }
    bitsPerPixel_ = 1;
    // Three colours give 2 bits and four entries, the last one padding; a single colour still gets
    // 1 bit and two entries. With at most 256 colours the loop ends at 8 bits, within table_.
    while ((std::size_t{1} << bitsPerPixel_) < colours_.size()) {
        ++bitsPerPixel_;
    }
    tableSize_ = std::size_t{1} << bitsPerPixel_;
    for (std::size_t entry = 0; entry < tableSize_; ++entry) {
        const std::uint32_t colour = entry < colours_.size() ? colours_[entry] : kWhite;
        table_[entry] = {static_cast<std::uint8_t>(colour >> 16),
                         static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)};
    }
}
