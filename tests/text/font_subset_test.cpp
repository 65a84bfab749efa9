// The face cut down for embedding, read back through FreeType (not the HarfBuzz that cut it):
// each character maps to the glyph the subset reports, with the advance the whole face gives it.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "font_subset.h"
#include "picture_text.h"

namespace {

const std::string kMinus = "\xE2\x88\x92"; // U+2212

// A FreeType face over a file's bytes, kept alive with them.
class FreeTypeFace {
  public:
    // FreeType does not copy a face opened from memory, so it is opened on the member bytes_ and
    // not on the parameter, which is gone when the constructor returns.
    explicit FreeTypeFace(std::string bytes) : bytes_(std::move(bytes)) {
        if (FT_Init_FreeType(&library_) != 0 ||
            FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte *>(bytes_.data()),
                               static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) {
            throw std::runtime_error("FreeType cannot read the face");
        }
    }

    ~FreeTypeFace() {
        // The face goes first, because FT_Done_FreeType also destroys the faces still open in the
        // library and would leave face_ dangling.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    // A copy would share the two FreeType handles and release them a second time.
    FreeTypeFace(const FreeTypeFace &) = delete;
    FreeTypeFace &operator=(const FreeTypeFace &) = delete;

    // Gives 0, the index of .notdef, for a character the face does not map.
    unsigned GlyphOf(char32_t c) const { return FT_Get_Char_Index(face_, c); }

    long Advance(unsigned glyph) const {
        // FT_LOAD_NO_SCALE returns the advance in font units, so no size has to be set and the
        // subset and the whole face can be compared exactly.
        FT_Fixed advance = 0;
        FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance);
        return advance;
    }

    long GlyphCount() const { return face_->num_glyphs; }

  private:
    std::string bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

std::string ReadWhole(const std::string &path) {
    // A path that cannot be opened gives an empty string here, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One set of texts to cut the face for. characters[i] spells out texts[i] by hand, so the test
// does not rely on the UTF-8 decoding it checks.
struct SubsetRow {
    const char *why;
    std::vector<std::string> texts;
    std::vector<std::vector<char32_t>> characters; // the texts' characters, decoded here
    int parts; // glyphs a composite glyph is built of, kept beside the characters' own
};

const SubsetRow kSubsetRows[] = {
    {"axis names",                                          {"x", "y", "z"},   {{U'x'}, {U'y'}, {U'z'}},              0},
    {"a tick with its minus sign",                          {kMinus + "0.25"}, {{U'\u2212', U'0', U'.', U'2', U'5'}}, 0},
    {"characters shared by texts",
     {"1000", "100", "10"},
     {{U'1', U'0', U'0', U'0'}, {U'1', U'0', U'0'}, {U'1', U'0'}},
     0                                                                                                                 },
    {"an accented letter, a composite of e and its accent",
     {"\xC3\xA9t\xC3\xA9"},
     {{U'\u00E9', U't', U'\u00E9'}},
     2                                                                                                                 },
};

// Takes the glyph the subset reports for each character and checks it against two sources: the
// character map inside the cut file, and the advance of the same character in the whole face.
// Glyph numbers may differ between the two faces, so only advances are compared across them.
TEST(FontSubset, EachCharacterKeepsItsGlyphAndAdvance) {
    const TPictureText text;
    const FreeTypeFace whole(ReadWhole(text.FaceFile()));
    for (const SubsetRow &row : kSubsetRows) {
        SCOPED_TRACE(row.why);
        const TFontSubset subset(text.FaceFile(), text.FaceIndex(), row.texts);
        const FreeTypeFace cut(subset.File());
        std::vector<char32_t> distinct;
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            // Counts characters, not bytes: the minus sign with 0.25 is 7 bytes but 5 glyphs. It
            // is an ASSERT because the loop below indexes the glyphs by the same count.
            ASSERT_EQ(subset.Glyphs(i).size(), row.characters[i].size());
            for (std::size_t k = 0; k < row.characters[i].size(); ++k) {
                const char32_t c = row.characters[i][k];
                const std::uint16_t glyph = subset.Glyphs(i)[k];
                EXPECT_NE(glyph, 0U) << "U+" << std::hex << static_cast<unsigned>(c);
                EXPECT_EQ(cut.GlyphOf(c), glyph) << "the subset's own character map";
                EXPECT_EQ(cut.Advance(glyph), whole.Advance(whole.GlyphOf(c)));
                EXPECT_EQ(subset.Advances().at(glyph), whole.Advance(whole.GlyphOf(c)));
                // A character repeated within a text or between texts needs one glyph only: 1000,
                // 100 and 10 leave two distinct characters, hence three glyphs with .notdef.
                if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) {
                    distinct.push_back(c);
                }
            }
        }
        // .notdef, one glyph a character and their parts: a few kilobytes of the face's
        // hundreds.
        EXPECT_EQ(cut.GlyphCount(), static_cast<long>(distinct.size()) + 1 + row.parts);
        // Composite parts and .notdef stand for no character of the texts, so they are not counted
        // here: the accented row has 5 glyphs but 2 characters.
        EXPECT_EQ(subset.Characters().size(), distinct.size());
        // The subset must stay under a fiftieth of the face: a face of 700,000 bytes would allow
        // less than 14,000.
        EXPECT_LT(subset.File().size() * 50, ReadWhole(text.FaceFile()).size());
    }
}

// A missing character still takes its place in the text, as glyph 0, so the glyphs after it keep
// their positions.
TEST(FontSubset, ACharacterTheFaceLacksIsNotdef) {
    const TPictureText text;
    const TFontSubset subset(text.FaceFile(), text.FaceIndex(),
                             std::vector<std::string>{"\xE4\xB8\x80"
                                                      "1"}); // U+4E00, then "1"
    ASSERT_EQ(subset.Glyphs(0).size(), 2U);
    EXPECT_EQ(subset.Glyphs(0)[0], 0U);
    EXPECT_NE(subset.Glyphs(0)[1], 0U);
    ASSERT_EQ(subset.Characters().size(), 1U) << "only the 1 extracts as a character";
    EXPECT_EQ(subset.Characters()[0].second, U'1');
}

// The same input must give identical bytes, and the name starts with a tag that differs for
// another set of characters, so two subsets of one face can be told apart.
TEST(FontSubset, SameTextsSameBytesAndNameOtherCharactersOtherName) {
    const TPictureText text;
    const std::vector<std::string> texts = {"x", kMinus + "1"};
    const TFontSubset first(text.FaceFile(), text.FaceIndex(), texts);
    const TFontSubset again(text.FaceFile(), text.FaceIndex(), texts);
    const TFontSubset other(text.FaceFile(), text.FaceIndex(), std::vector<std::string>{"y"});
    EXPECT_EQ(first.File(), again.File());
    EXPECT_EQ(first.Name(), again.Name());
    const std::string &name = first.Name();
    // The 7 is six tag letters and the plus sign, 17 characters with the face's name. The loop
    // below needs at least six, hence the ASSERT.
    ASSERT_EQ(name.size(), 7U + std::string("DejaVuSans").size());
    for (int i = 0; i < 6; ++i) {
        // The cast matters where char is signed: isupper is undefined for negative values other
        // than EOF.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[i]))) << name;
    }
    EXPECT_EQ(name.substr(6), "+DejaVuSans");
    // Only the tags are compared, since both names end in the same face name.
    EXPECT_NE(other.Name().substr(0, 6), name.substr(0, 6));
}

TEST(FontSubset, AFileThatIsNoFaceIsRefused) {
    EXPECT_THROW(TFontSubset("/nonexistent/face.ttf", 0, std::vector<std::string>{"x"}),
                 std::runtime_error);
    // This path names a fontconfig configuration, so it covers a file with the wrong content,
    // where the one above covers a missing file.
    EXPECT_THROW(TFontSubset(SURFACE3D_NO_FONTS_CONF, 0, std::vector<std::string>{"x"}),
                 std::runtime_error);
}

} // namespace
