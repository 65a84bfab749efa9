#include "text_module.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

struct PatternRelease {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};

using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

struct SurfaceRelease {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};

struct ContextRelease {
    void operator()(cairo_t *cr) const { cairo_destroy(cr); }
};

// Where Debian's fonts-dejavu-core puts the face: used when fontconfig cannot be asked (no
// configuration, an empty cache), so the labels look the same either way.
constexpr const char *kDebianFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file of the family's regular face as fontconfig matches it, or Debian's file when
// fontconfig has no match of that family. A match of another family (fontconfig substitutes one
// for a missing font) is never used.
std::pair<std::string, int> FaceFileAndIndex() {
    const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8 *>("DejaVu Sans:style=Book")));
    if (wanted && FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern)) {
        FcDefaultSubstitute(wanted.get());
        FcResult result = FcResultNoMatch;
        const Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
        FcChar8 *family = nullptr;
        FcChar8 *file = nullptr;
        int index = 0;
        if (match && FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch &&
            strcasecmp(reinterpret_cast<const char *>(family), TPictureText::kFamily) == 0 &&
            FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
            return {reinterpret_cast<const char *>(file), index};
        }
    }
    if (::access(kDebianFile, R_OK) == 0) {
        return {kDebianFile, 0};
    }
    throw std::runtime_error("the font DejaVu Sans is not installed (fonts-dejavu-core)");
}

// The face by its file alone, rendered the same whatever the user's settings say.
Pattern FacePattern(const std::string &file, int index) {
    Pattern face(FcPatternCreate());
    FcPatternAddString(face.get(), FC_FILE, reinterpret_cast<const FcChar8 *>(file.c_str()));
    FcPatternAddInteger(face.get(), FC_INDEX, index);
    FcPatternAddBool(face.get(), FC_HINTING, FcFalse);
    FcPatternAddBool(face.get(), FC_AUTOHINT, FcFalse);
    FcPatternAddBool(face.get(), FC_EMBEDDED_BITMAP, FcFalse);
    FcPatternAddBool(face.get(), FC_ANTIALIAS, FcTrue);
    FcPatternAddInteger(face.get(), FC_RGBA, FC_RGBA_NONE);
    return face;
}

std::string Terminated(std::string_view text) { return std::string(text); }

// The face through cairo: measured on a one-pixel surface, drawn as coverage into a scratch
// image the size of the text's box.
class TCairoFace final : public TTextFace {
  public:
    TCairoFace();
    ~TCairoFace() override;
    TCairoFace(const TCairoFace &) = delete;
    TCairoFace &operator=(const TCairoFace &) = delete;

    TTextBox Measure(std::string_view text) const override;
    TTextCoverage Coverage(std::string_view text) const override;

    const std::string &FaceFile() const override { return file_; }

    int FaceIndex() const override { return index_; }

  private:
    // Gives `cr` this face, size and rendering.
    void SetFont(cairo_t *cr) const;

    std::string file_;
    int index_ = 0;
    cairo_font_face_t *face_ = nullptr;
    cairo_t *measure_ = nullptr; // a context on a one-pixel surface, for measuring only
};

} // namespace

TCairoFace::TCairoFace() {
    std::tie(file_, index_) = FaceFileAndIndex();
    const Pattern face = FacePattern(file_, index_);
    face_ = cairo_ft_font_face_create_for_pattern(face.get());
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    measure_ = cairo_create(surface);
    cairo_surface_destroy(surface); // the context holds it
    SetFont(measure_);
    if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS ||
        cairo_status(measure_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(measure_);
        cairo_font_face_destroy(face_);
        throw std::runtime_error("cairo could not open the font DejaVu Sans");
    }
}

TCairoFace::~TCairoFace() {
    cairo_destroy(measure_);
    cairo_font_face_destroy(face_);
}

void TCairoFace::SetFont(cairo_t *cr) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, TPictureText::kPixelSize);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TTextBox TCairoFace::Measure(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    cairo_text_extents_t extents;
    cairo_text_extents(measure_, Terminated(text).c_str(), &extents);
    if (extents.width <= 0.0 || extents.height <= 0.0) {
        return {};
    }
    return {static_cast<int>(std::floor(extents.x_bearing)),
            static_cast<int>(std::floor(extents.y_bearing)),
            static_cast<int>(std::ceil(extents.x_bearing + extents.width)),
            static_cast<int>(std::ceil(extents.y_bearing + extents.height))};
}

TTextCoverage TCairoFace::Coverage(std::string_view text) const {
    TTextCoverage out{Measure(text), {}};
    if (out.box.Empty()) {
        return out;
    }
    const int width = out.box.right - out.box.left;
    const int height = out.box.bottom - out.box.top;
    // The ink alone, as coverage, in a scratch image the size of the box.
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> ink(
        cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    {
        const std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(ink.get()));
        SetFont(cr.get());
        cairo_set_source_rgba(cr.get(), 0.0, 0.0, 0.0, 1.0);
        cairo_move_to(cr.get(), -out.box.left, -out.box.top);
        cairo_show_text(cr.get(), Terminated(text).c_str());
    }
    cairo_surface_flush(ink.get());
    const unsigned char *coverage = cairo_image_surface_get_data(ink.get());
    const int stride = cairo_image_surface_get_stride(ink.get());
    if (coverage == nullptr) {
        throw std::runtime_error("cairo could not draw a label");
    }
    out.alpha.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const unsigned char *source = coverage + static_cast<std::ptrdiff_t>(row) * stride;
        out.alpha.insert(out.alpha.end(), source, source + width);
    }
    return out;
}

std::unique_ptr<TTextFace> OpenCairoFace() { return std::make_unique<TCairoFace>(); }
