/*
 * Cuts a face down to the characters of some texts with HarfBuzz and collects what embedding it
 * needs. CutDownFace decodes the texts, subsets the face by the union of their characters, copies
 * the new file out, then reads metrics and glyph numbers from the subset itself, since subsetting
 * renumbers glyphs. Only the PostScript name comes from the whole face. HarfBuzz handles are
 * released on return and on throw alike, so the result holds copies and no pointer into them.
 */
#include "text_module.h"

#include <algorithm>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

// The release function is a template argument, so the deleter has no state and each handle type
// gets its own. unique_ptr skips it for null.
template <class T, void (*Release)(T *)> struct Releaser {
    void operator()(T *p) const { Release(p); }
};

using Blob = std::unique_ptr<hb_blob_t, Releaser<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Releaser<hb_face_t, hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, Releaser<hb_font_t, hb_font_destroy>>;
using Buffer = std::unique_ptr<hb_buffer_t, Releaser<hb_buffer_t, hb_buffer_destroy>>;
using SubsetInput =
    std::unique_ptr<hb_subset_input_t, Releaser<hb_subset_input_t, hb_subset_input_destroy>>;

constexpr int kTagLetters = 6;
constexpr int kLetters = 26;

// The characters of a UTF-8 text, a malformed sequence read as U+FFFD.
std::vector<char32_t> CharactersOf(const std::string &text) {
    const Buffer buffer(hb_buffer_create());
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    unsigned int count = 0;
    // The buffer is never shaped, so `codepoint` still holds the Unicode character here; after
    // shaping it would hold a glyph number. The array belongs to the buffer, hence the copy.
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    std::vector<char32_t> characters;
    for (unsigned int i = 0; i < count; ++i) {
        characters.push_back(infos[i].codepoint);
    }
    return characters;
}

// The face's PostScript name, only its letters, digits and hyphens (a PDF name's safe part).
std::string PostScriptName(hb_face_t *face) {
    // Zeroed, so a face without this name leaves an empty string and ends up as "Font". HarfBuzz
    // cuts a longer name to fit and terminates it.
    char name[128] = {};
    unsigned int size = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    std::string kept;
    for (const char c : std::string_view(name)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-') {
            kept += c;
        }
    }
    return kept.empty() ? "Font" : kept;
}

// Six capitals from the characters kept (FNV-1a over them), so that subsets of one face with
// other characters have other names.
std::string SubsetTag(const std::set<char32_t> &characters) {
    // The set iterates in ascending order without duplicates, so neither the order of the texts
    // nor repeated characters change the tag.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char32_t c : characters) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    std::string tag;
    for (int i = 0; i < kTagLetters; ++i) {
        // Base-26 digits, lowest first: a hash of 27 would give B, B, then four A's.
        tag += static_cast<char>('A' + hash % kLetters);
        hash /= kLetters;
    }
    return tag;
}

hb_position_t Metric(hb_font_t *font, hb_ot_metrics_tag_t tag) {
    // Stays 0 when the font has no such metric.
    hb_position_t value = 0;
    hb_ot_metrics_get_position(font, tag, &value);
    return value;
}

} // namespace

TFontSubset::TParts CutDownFace(const std::string &faceFile, int faceIndex,
                                std::span<const std::string> texts) {
    TFontSubset::TParts parts;
    const Blob blob(hb_blob_create_from_file_or_fail(faceFile.c_str()));
    const Face face(blob ? hb_face_create(blob.get(), static_cast<unsigned int>(faceIndex))
                         : nullptr);
    // HarfBuzz makes a face even from data that is no font, so a count of zero glyphs is what
    // reveals it.
    if (!face || hb_face_get_glyph_count(face.get()) == 0) {
        throw std::runtime_error("cannot read the font file " + faceFile);
    }
    std::vector<std::vector<char32_t>> characters;
    std::set<char32_t> all;
    for (const std::string &text : texts) {
        characters.push_back(CharactersOf(text));
        all.insert(characters.back().begin(), characters.back().end());
    }

    const SubsetInput input(hb_subset_input_create_or_fail());
    if (!input) {
        throw std::runtime_error("cannot cut down the font " + faceFile);
    }
    // The set belongs to `input` and must not be destroyed here.
    hb_set_t *unicodes = hb_subset_input_unicode_set(input.get());
    for (const char32_t c : all) {
        hb_set_add(unicodes, c);
    }
    // The glyphs are drawn unhinted in the bitmap; their hinting programs are left out.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
    const Face subset(hb_subset_or_fail(face.get(), input.get()));
    const Blob bytes(subset ? hb_face_reference_blob(subset.get()) : nullptr);
    unsigned int size = 0;
    const char *data = bytes ? hb_blob_get_data(bytes.get(), &size) : nullptr;
    if (data == nullptr || size == 0) {
        throw std::runtime_error("cannot cut down the font " + faceFile);
    }
    // Copied because `data` points into `bytes`, which is released on return.
    parts.file.assign(data, size);
    parts.name = SubsetTag(all) + "+" + PostScriptName(face.get());

    // Read back from the subset's own tables: the glyph numbers the file holds.
    const Font font(hb_font_create(subset.get()));
    // A new hb_font_t is scaled to the face's units per em, so the metrics, advances and extents
    // below are in font units.
    parts.unitsPerEm = static_cast<int>(hb_face_get_upem(subset.get()));
    parts.ascender = Metric(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER);
    parts.descender = Metric(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER);
    parts.capHeight = Metric(font.get(), HB_OT_METRICS_TAG_CAP_HEIGHT);
    const unsigned int glyphCount = hb_face_get_glyph_count(subset.get());
    bool anyInk = false;
    for (hb_codepoint_t glyph = 0; glyph < glyphCount; ++glyph) {
        parts.advances.push_back(hb_font_get_glyph_h_advance(font.get(), glyph));
        hb_glyph_extents_t e{};
        // Blank glyphs, such as a space, keep their advance but do not widen the box.
        if (hb_font_get_glyph_extents(font.get(), glyph, &e) && e.width != 0 && e.height != 0) {
            // Extents run from the top left: height is negative for ink above the origin.
            const TFontBox ink{std::min(e.x_bearing, e.x_bearing + e.width),
                               std::min(e.y_bearing, e.y_bearing + e.height),
                               std::max(e.x_bearing, e.x_bearing + e.width),
                               std::max(e.y_bearing, e.y_bearing + e.height)};
            // The first ink replaces the box; merging it with the initial zeros would drag the
            // origin in. A y_bearing of 1400 with a height of -1400 gives yMin 0 and yMax 1400.
            parts.box = anyInk ? TFontBox{std::min(parts.box.xMin, ink.xMin),
                                          std::min(parts.box.yMin, ink.yMin),
                                          std::max(parts.box.xMax, ink.xMax),
                                          std::max(parts.box.yMax, ink.yMax)}
                               : ink;
            anyInk = true;
        }
    }
    std::set<std::uint16_t> mapped;
    for (const std::vector<char32_t> &text : characters) {
        std::vector<std::uint16_t> glyphs;
        for (const char32_t c : text) {
            hb_codepoint_t glyph = 0;
            if (!hb_font_get_nominal_glyph(font.get(), c, &glyph)) {
                glyph = 0;
            }
            // Glyph 0 is stored too, keeping one entry per character of the text.
            glyphs.push_back(static_cast<std::uint16_t>(glyph));
            // When several characters share a glyph, the first one met in the texts stands for it.
            if (glyph != 0 && mapped.insert(static_cast<std::uint16_t>(glyph)).second) {
                parts.characters.emplace_back(static_cast<std::uint16_t>(glyph), c);
            }
        }
        parts.glyphs.push_back(std::move(glyphs));
    }
    // Pairs compare by glyph first, which gives the order by glyph.
    std::sort(parts.characters.begin(), parts.characters.end());
    return parts;
}
