// A drawing with hidden lines: the sweep samples the whole grid before the first curve, so every
// curve, the first included, is drawn against the whole surface; the picture is the plain one's
// curves drawn against a stage built here from the plain run's own samples; the faults are the
// plain run's, at the same curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Frame.h"
#include "Sweep.h"
#include "borrowed_surface.h"
#include "drawing_fixture.h"
#include "fault.h"
#include "hidden_lines.h"

namespace {

using P = TParameter;

constexpr TFrameOptions kHidden{.hidden = true};

// Each test draws on views of its own; the fixture gives the texts.
class HiddenFrame : public HeadlessView {};

// What one Start drew: the picture after each curve and the curves' points, and how it ended.
struct Drawn {
    std::vector<std::vector<TPoint3D>> curves;
    std::vector<std::vector<std::uint8_t>> shown; // the picture after each curve
    std::vector<std::uint8_t> pixels;             // the picture at the end
    std::optional<FaultKind> fault;
};

Drawn Start(const TParameterTexts &texts, const TSurface &surface, const TFrameOptions &options,
            TDraw3D &view) {
    PrepareView(view);
    TFunctionLimits limits;
    Drawn run;
    try {
        RunDrawing(
            texts, view, limits,
            [&](int n) {
                run.curves.emplace_back(view.Points.begin(), view.Points.begin() + n);
                run.shown.push_back(PixelsOf(view.Image));
            },
            surface, options);
    } catch (const FloatFault &fault) {
        run.fault = fault.Kind();
    }
    run.pixels = PixelsOf(view.Image);
    return run;
}

// One Start plain, on `plainView` (left as the run leaves it), and one with hidden lines.
std::pair<Drawn, Drawn> PlainAndHidden(const TParameterTexts &texts, const TSurface &surface,
                                       TDraw3D &plainView) {
    TDraw3D hiddenView;
    Drawn plain = Start(texts, surface, {}, plainView);
    return {std::move(plain), Start(texts, surface, kHidden, hiddenView)};
}

// Whether two runs drew the same curves through the same samples, exactly.
bool SameCurves(const Drawn &a, const Drawn &b) {
    const auto same = [](const TPoint3D &p, const TPoint3D &q) {
        return p.x == q.x && p.y == q.y && p.z == q.z;
    };
    return std::equal(a.curves.begin(), a.curves.end(), b.curves.begin(), b.curves.end(),
                      [&](const std::vector<TPoint3D> &c, const std::vector<TPoint3D> &d) {
                          return std::equal(c.begin(), c.end(), d.begin(), d.end(), same);
                      });
}

// The grid of the plain run's first family (the curves of constant x, each running in y), until
// a curve's x changes along it: samples[i * ny + j], as the stage takes them.
struct Grid {
    std::vector<TPoint3D> samples;
    int nx = 0;
    int ny = 0;
};

Grid FirstFamily(const Drawn &plain) {
    Grid grid;
    for (const std::vector<TPoint3D> &curve : plain.curves) {
        if (curve.front().x != curve.back().x ||
            (grid.nx > 0 && static_cast<int>(curve.size()) != grid.ny)) {
            break;
        }
        grid.samples.insert(grid.samples.end(), curve.begin(), curve.end());
        grid.ny = static_cast<int>(curve.size());
        ++grid.nx;
    }
    return grid;
}

// The plain run's first `count` curves drawn against a stage built from its first family, on
// `view` as the plain run left it (its projection and mapping).
std::vector<std::uint8_t> Expected(const Drawn &plain, TDraw3D &view, std::size_t count) {
    const Grid grid = FirstFamily(plain);
    THiddenLines hidden;
    hidden.Build(HiddenViewSetupOf(view), grid.samples, grid.nx, grid.ny);
    view.ClearImage(kWhite, kWhite, kWhite);
    TPointArray points{};
    for (std::size_t c = 0; c < count && c < plain.curves.size(); ++c) {
        const std::vector<TPoint3D> &curve = plain.curves[c];
        std::copy(curve.begin(), curve.end(), points.begin());
        view.DrawPolyline(points, static_cast<std::uint16_t>(curve.size()), 255, 0, 0, hidden);
    }
    return PixelsOf(view.Image);
}

// Whether `fewer` has red only where `more` has.
bool OnlyRemoves(const std::vector<std::uint8_t> &more, const std::vector<std::uint8_t> &fewer) {
    for (std::size_t k = 0; k < fewer.size(); k += 3) {
        if (fewer[k + 2] == 255 && fewer[k] == 0 && !(more[k + 2] == 255 && more[k] == 0)) {
            return false;
        }
    }
    return true;
}

// z = x^2 - y^2 / 2, a saddle that hides parts of itself from most eyes.
class Saddle : public TSurfaceFunction {
  public:
    Real6 Z(Real6 x, Real6 y) override {
        const double u = x.ToDouble();
        const double v = y.ToDouble();
        return Real6::FromDouble(u * u - 0.5 * v * v);
    }
};

// z = 0: a plane hides nothing of itself.
class Plane : public TSurfaceFunction {
  public:
    Real6 Z(Real6, Real6) override { return Real6::FromDouble(0.0); }
};

struct PictureRow {
    const char *why;
    std::vector<std::pair<P, const char *>> changes;
    bool saddle;
    int nx; // the grid's curves of constant x, counted from the sweep's rule
    int ny;
    bool hidesSomething;
};

// clang-format off
const PictureRow kPictureRows[] = {
    {"the defaults: 50 x 50 samples",                 {},                                    false, 50, 50, true },
    {"limits 0 to 10: 51 x 51 samples",               {{P::EditBoundX1, "0"}, {P::EditBoundX2, "10"},
                                                       {P::EditBoundY1, "0"}, {P::EditBoundY2, "10"}},
                                                                                             false, 51, 51, true },
    {"another eye on a saddle",                       {{P::EditAlfa, "200"}, {P::EditBeta, "15"}},
                                                                                             true,  50, 50, true },
    {"x limits reversed: one curve, no surface",      {{P::EditBoundX1, "2.5"}, {P::EditBoundX2, "-2.5"}},
                                                                                             false, 1,  50, false},
};

// clang-format on

TEST_F(HiddenFrame, IsThePlainCurvesDrawnAgainstTheWholeGrid) {
    for (const PictureRow &row : kPictureRows) {
        SCOPED_TRACE(row.why);
        Saddle saddle;
        const TSurface surface = BorrowedSurface(row.saddle ? &saddle : nullptr);
        const TParameterTexts texts = Texts(row.changes);
        TDraw3D plainView;
        const auto [plain, hidden] = PlainAndHidden(texts, surface, plainView);
        ASSERT_FALSE(plain.fault);
        const Grid grid = FirstFamily(plain);
        EXPECT_EQ(grid.nx, row.nx);
        EXPECT_EQ(grid.ny, row.ny);
        ASSERT_FALSE(hidden.fault);
        ASSERT_EQ(hidden.curves.size(), plain.curves.size()) << "shown curve by curve";
        EXPECT_TRUE(SameCurves(hidden, plain)) << "the same samples";
        EXPECT_EQ(hidden.pixels, Expected(plain, plainView, plain.curves.size()));
        EXPECT_EQ(hidden.shown.front(), Expected(plain, plainView, 1))
            << "the first curve is drawn against the whole surface";
        EXPECT_TRUE(OnlyRemoves(plain.pixels, hidden.pixels));
        EXPECT_EQ(hidden.pixels != plain.pixels, row.hidesSomething);

        TDraw3D frameView;
        PrepareView(frameView);
        EXPECT_FALSE(DrawFrame(texts, surface, kHidden, frameView));
        EXPECT_EQ(PixelsOf(frameView.Image), hidden.pixels) << "a frame draws what Start draws";
    }
}

struct FaultRow {
    const char *why;
    std::vector<std::pair<P, const char *>> changes;
    bool faultsPastZero;
    FaultKind fault;
};

// clang-format off
const FaultRow kFaultRows[] = {
    {"a pixel beyond 32 bits half-way",                   {{P::EditD, "0.5"}},    false, FaultKind::InvalidOperation},
    {"Alfa 90 cannot be projected: nothing drawn",          {{P::EditAlfa, "90"}},  false, FaultKind::InvalidOperation},
    {"equal window limits",                                 {{P::EditX1, "3.2"}},   false, FaultKind::DivisionByZero  },
    {"a formula that faults past x = 0",                    {},                     true,  FaultKind::Overflow        },
};

// clang-format on

TEST_F(HiddenFrame, FaultsAtTheCurveThePlainRunFaultsAt) {
    for (const FaultRow &row : kFaultRows) {
        SCOPED_TRACE(row.why);
        FaultsPastZero faulting;
        const TSurface surface = BorrowedSurface(row.faultsPastZero ? &faulting : nullptr);
        const TParameterTexts texts = Texts(row.changes);
        TDraw3D plainView;
        const auto [plain, hidden] = PlainAndHidden(texts, surface, plainView);
        ASSERT_EQ(plain.fault, row.fault);
        EXPECT_EQ(hidden.fault, row.fault);
        EXPECT_TRUE(SameCurves(hidden, plain)) << "the same curves shown before the fault";
        EXPECT_TRUE(OnlyRemoves(plain.pixels, hidden.pixels))
            << "the stage draws nothing of its own";
        if (row.faultsPastZero) {
            EXPECT_EQ(hidden.pixels, Expected(plain, plainView, plain.curves.size()))
                << "the curves before the fault, against the rows sampled before it";
        }
    }
}

// Coloured by height, the heights' range needs every sample before the first line: a sample
// that faults leaves the picture as cleared, no curve shown, with or without hidden lines (whose
// stage's samples give the range then).
TEST_F(HiddenFrame, ColouredByHeightASampleFaultLeavesThePictureClear) {
    TDraw3D cleared;
    PrepareView(cleared);
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden lines" : "all lines");
        FaultsPastZero faulting;
        TDraw3D coloured;
        const Drawn run = Start(kDefaultParameterTexts, BorrowedSurface(&faulting),
                                {.hidden = hidden, .heightColours = TPalette::Viridis}, coloured);
        EXPECT_EQ(run.fault, FaultKind::Overflow);
        EXPECT_TRUE(run.curves.empty());
        EXPECT_EQ(run.pixels, PixelsOf(cleared.Image));
    }
}

// A Start nested after the first curve of another, both with hidden lines, other limits for the
// nested one: the first run then draws its second family again over the nested run's grid, as
// without hidden lines, against the stage the nested run built for that grid, so the picture is
// the nested run's own.
TEST_F(HiddenFrame, AStartDuringAnotherLeavesTheNestedRunsPicture) {
    const TParameterTexts other = Texts({
        {P::EditBoundX1, "-2"},
        {P::EditBoundY2, "1" }
    });
    int curves = 0;
    bool nested = false;
    RunDrawing(
        kDefaultParameterTexts, view, limits,
        [&](int) {
            ++curves;
            if (!nested) {
                nested = true;
                RunDrawing(
                    other, view, limits, [&](int) { ++curves; }, {}, kHidden);
            }
        },
        {}, kHidden);
    TDraw3D alone;
    EXPECT_EQ(curves, 1 + 100 + 50) << "the first curve, the nested run, the second family again";
    EXPECT_EQ(Pixels(), Start(other, {}, kHidden, alone).pixels);
}

// The view's record holds, for every line, its visible pieces: each piece's ends are red in the
// picture and its unrounded ends near them, and a surface that hides nothing records exactly the
// plain lines.
TEST_F(HiddenFrame, RecordsTheVisiblePiecesOfEachLine) {
    TDraw3D plain;
    PrepareView(plain);
    plain.Segments = std::make_unique<TSegmentRecord>();
    ASSERT_FALSE(DrawFrame(kDefaultParameterTexts, {}, {}, plain));
    TDraw3D hidden;
    PrepareView(hidden);
    hidden.Segments = std::make_unique<TSegmentRecord>();
    ASSERT_FALSE(DrawFrame(kDefaultParameterTexts, {}, kHidden, hidden));
    const std::vector<TSegment> &pieces = hidden.Segments->Segments();
    EXPECT_NE(pieces, plain.Segments->Segments()) << "lines hidden, or split where hidden";
    const auto red = [&hidden](TScreenPoint p) {
        const std::uint8_t *pixel = hidden.Image.ConstScanLine(p.y) + 3 * p.x;
        return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 255;
    };
    // A piece's unrounded ends lie on the line, within a pixel of the pixels that end it.
    const auto near = [](TScreenPosition exact, TScreenPoint pixel) {
        return std::hypot(exact.x - pixel.x, exact.y - pixel.y) <= 1.0;
    };
    for (const TSegment &piece : pieces) {
        ASSERT_TRUE(red(piece.from) && red(piece.to));
        ASSERT_TRUE(near(piece.fromExact, piece.from) && near(piece.toExact, piece.to));
    }

    Plane plane;
    ASSERT_FALSE(DrawFrame(kDefaultParameterTexts, BorrowedSurface(&plane), {}, plain));
    ASSERT_FALSE(DrawFrame(kDefaultParameterTexts, BorrowedSurface(&plane), kHidden, hidden));
    EXPECT_EQ(PixelsOf(hidden.Image), PixelsOf(plain.Image));
    EXPECT_EQ(hidden.Segments->Segments(), plain.Segments->Segments());
}

// A frame of the texts drawn with the options on a view of its own that keeps a record.
std::unique_ptr<TDraw3D> RecordedFrame(const TParameterTexts &texts, const TFrameOptions &options) {
    auto view = std::make_unique<TDraw3D>();
    PrepareView(*view);
    view->Segments = std::make_unique<TSegmentRecord>();
    EXPECT_FALSE(DrawFrame(texts, {}, options, *view));
    return view;
}

// With a back colour the frame draws the pixels the hidden-line frame draws, with the other
// options alike, each in its colour there or in the back colour; the record splits the pieces
// further where the colour changes, each piece in the back colour or one the frame without it
// records.
TEST_F(HiddenFrame, ABackColourChangesColoursOnly) {
    constexpr TRgb kBack{31, 119, 180};

    struct Row {
        const char *why;
        const char *beta;
        bool narrow; // a window of [-1, 1] x [-1, 0.33]: many lines leave the picture
        TFrameOptions options;
    };

    const Row rows[] = {
        {"from above",                   "30",  false, {.hidden = true}                                    },
        {"from below",                   "-25", false, {.hidden = true}                                    },
        {"black lines",                  "-25", false, {.hidden = true, .lineColour = {0, 0, 0}}           },
        {"coloured by height",           "-25", false, {.hidden = true, .heightColours = TPalette::Viridis}},
        {"lines cut to a narrow window", "-25", true,  {.hidden = true, .clipLines = true}                 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TParameterTexts texts = kDefaultParameterTexts;
        texts[P::EditBeta] = row.beta;
        if (row.narrow) {
            texts[P::EditX1] = "-1";
            texts[P::EditX2] = "1";
            texts[P::EditY1] = "-1";
            texts[P::EditY2] = "0.33";
        }
        const std::unique_ptr<TDraw3D> hiddenView = RecordedFrame(texts, row.options);
        TFrameOptions withBack = row.options;
        withBack.backColour = kBack;
        const std::unique_ptr<TDraw3D> sidedView = RecordedFrame(texts, withBack);
        const TDraw3D &hidden = *hiddenView;
        const TDraw3D &sided = *sidedView;
        long backPixels = 0;
        for (int y = 0; y < kViewHeight; ++y) {
            const std::uint8_t *a = hidden.Image.ConstScanLine(y);
            const std::uint8_t *b = sided.Image.ConstScanLine(y);
            for (int x = 0; x < kViewWidth; ++x, a += 3, b += 3) {
                const bool drawn = !(a[0] == kWhite && a[1] == kWhite && a[2] == kWhite);
                const bool back = b[0] == kBack.b && b[1] == kBack.g && b[2] == kBack.r;
                ASSERT_TRUE(std::equal(a, a + 3, b) || (drawn && back))
                    << "pixel (" << x << ", " << y << ")";
                backPixels += back ? 1 : 0;
            }
        }
        EXPECT_GT(backPixels, 50) << "some of the underside shows";
        const std::vector<TSegment> &plainPieces = hidden.Segments->Segments();
        const std::vector<TSegment> &pieces = sided.Segments->Segments();
        EXPECT_GT(pieces.size(), plainPieces.size());
        for (const TSegment &piece : pieces) {
            const bool known =
                std::any_of(plainPieces.begin(), plainPieces.end(), [&](const TSegment &other) {
                    return other.r == piece.r && other.g == piece.g && other.b == piece.b;
                });
            ASSERT_TRUE((known || TRgb{piece.r, piece.g, piece.b} == kBack));
        }
    }
}

} // namespace
