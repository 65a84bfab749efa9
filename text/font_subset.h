#pragma once
// A face cut down to the characters of some texts, for embedding into a file that shows those
// texts (a PDF's TrueType font program): the subset holds the glyphs the texts need (with the
// parts a composite glyph such as "é" is built of) and nothing else, with each glyph's advance
// unchanged, so text set in the subset advances exactly as in the whole face.
//
//   DejaVu Sans, {"x", "−0.25"}    -> a TrueType file of 7 glyphs (.notdef, x, −, 0, ., 2, 5)
//                                    of a few kilobytes instead of the face's 750;
//                                    Glyphs(1) -> the subset's glyphs of −, 0, ., 2, 5 in order
//   Name()                         -> "QWERTY+DejaVuSans": the face's PostScript name after a
//                                    tag of six capitals that follows from the characters kept
//   a character the face lacks     -> glyph 0 (.notdef), which every subset holds
//
// The same face and texts give the same bytes in every run. Costs: reading the face once and
// HarfBuzz's subsetting, a millisecond or two.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A box in font units, y growing upwards.
struct TFontBox {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
};

class TFontSubset {
  public:
    // All the subset is, as the text module computes it.
    struct TParts {
        std::string file;
        std::string name;
        std::vector<std::vector<std::uint16_t>> glyphs;
        std::vector<int> advances;
        std::vector<std::pair<std::uint16_t, char32_t>> characters;
        int unitsPerEm = 0;
        int ascender = 0;
        int descender = 0;
        int capHeight = 0;
        TFontBox box;
    };

    // Throws std::runtime_error when the file cannot be read as a face or cut down, or the text
    // module cannot be loaded (text_module.h).
    TFontSubset(const std::string &faceFile, int faceIndex, std::span<const std::string> texts);

    // The subset as a TrueType file.
    const std::string &File() const { return parts_.file; }

    const std::string &Name() const { return parts_.name; }

    // The subset's glyphs of texts[i], one per character.
    const std::vector<std::uint16_t> &Glyphs(std::size_t i) const { return parts_.glyphs[i]; }

    // Each glyph's advance in font units, glyph by glyph of the subset.
    const std::vector<int> &Advances() const { return parts_.advances; }

    // The character each glyph shows, for the glyphs a text uses (not .notdef), by glyph.
    const std::vector<std::pair<std::uint16_t, char32_t>> &Characters() const {
        return parts_.characters;
    }

    int UnitsPerEm() const { return parts_.unitsPerEm; }

    int Ascender() const { return parts_.ascender; }

    int Descender() const { return parts_.descender; } // below the baseline: negative

    int CapHeight() const { return parts_.capHeight; }

    // The box that holds every glyph of the subset.
    const TFontBox &Box() const { return parts_.box; }

  private:
    TParts parts_;
};
