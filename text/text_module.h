#pragma once
// The text stage's own shared module, libsurface3d-text.so: the code that needs cairo,
// fontconfig and HarfBuzz (a face opened, measured and drawn; a face cut down), loaded when the
// first face or subset is made. A program that draws no text never loads those libraries: linked
// into the renderer they cost each start about 1.2 ms (the default PNG's whole process, fastest
// of 400 runs: 5.3 ms with them linked, 4.1 ms without).
//
//   TTextModule()                  -> the module loaded; later ones in the process share it,
//                                     and it stays loaded once loaded (the libraries it pulls
//                                     in keep process-wide state)
//   the module missing             -> throws std::runtime_error naming it and the loader's reason
//
// It is found and loaded as every stage's module is (stage_module.h).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font_subset.h"
#include "picture_text.h"
#include "stage_module.h"

// A text's ink as coverage (0..255) over its box, row by row, box.right - box.left bytes a row.
struct TTextCoverage {
    TTextBox box;
    std::vector<std::uint8_t> alpha;
};

// One face, opened by the module (TPictureText's contract; TPictureText blends the coverage).
class TTextFace {
  public:
    virtual ~TTextFace() = default;
    virtual TTextBox Measure(std::string_view text) const = 0;
    virtual TTextCoverage Coverage(std::string_view text) const = 0;
    virtual const std::string &FaceFile() const = 0;
    virtual int FaceIndex() const = 0;
};

// What the module hands over: its two entry points.
struct TTextEntry {
    std::unique_ptr<TTextFace> (*openFace)();
    TFontSubset::TParts (*cutDown)(const std::string &faceFile, int faceIndex,
                                   std::span<const std::string> texts);
};

// The entry's name in the module.
inline constexpr const char *kTextEntryName = "surface3d_text_entry";

class TTextModule {
  public:
    TTextModule();

    const TTextEntry &Entry() const { return *static_cast<const TTextEntry *>(module_.Entry()); }

  private:
    tk::TStageModule module_;
};

// The module's side: defined in cairo_text.cpp and harfbuzz_subset.cpp.
std::unique_ptr<TTextFace> OpenCairoFace();
TFontSubset::TParts CutDownFace(const std::string &faceFile, int faceIndex,
                                std::span<const std::string> texts);
