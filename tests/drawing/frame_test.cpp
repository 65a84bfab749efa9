// A frame drawn from its texts, its surface and its options into a view of its own: the picture
// Start draws from the same texts, its faults returned, and nothing shared with a Start's run.

#include <optional>
#include <string>
#include <vector>

#include "Frame.h"
#include "Sweep.h"
#include "axes_box.h"
#include "borrowed_surface.h"
#include "drawing_fixture.h"
#include "fault.h"

namespace {

using P = TParameter;

class Frame : public HeadlessView {
  protected:
    // What one Start draws for `texts` on a view of its own, and how it ended.
    static std::pair<std::vector<std::uint8_t>, std::optional<FaultKind>>
    StartPicture(const TParameterTexts &texts, const TSurface &surface = {}) {
        TDraw3D start;
        PrepareView(start);
        TFunctionLimits shared;
        std::optional<FaultKind> fault;
        try {
            RunDrawing(texts, start, shared, {}, surface);
        } catch (const FloatFault &error) {
            fault = error.Kind();
        }
        return {PixelsOf(start.Image), fault};
    }
};

struct FrameRow {
    const char *why;
    std::vector<std::pair<P, const char *>> changes;
    std::optional<FaultKind> fault;
};

// clang-format off
const std::vector<FrameRow> kFrameRows = {
    {"the defaults",                            {},                                 std::nullopt},
    {"another eye",                             {{P::EditAlfa, "137.5"}, {P::EditBeta, "52"}},
     std::nullopt},
    {"Alfa 90 with Beta 30 cannot be projected", {{P::EditAlfa, "90"}},             FaultKind::InvalidOperation},
    {"a function limit beyond Real6",           {{P::EditBoundX1, "1e39"}},         FaultKind::Overflow},
    {"equal window limits",                     {{P::EditX1, "3.2"}},               FaultKind::DivisionByZero},
};

// clang-format on

TEST_F(Frame, IsThePictureStartDrawsAndReturnsItsFault) {
    for (const FrameRow &row : kFrameRows) {
        SCOPED_TRACE(row.why);
        const TParameterTexts texts = Texts(row.changes);
        const std::optional<FloatFault> fault = DrawFrame(texts, {}, {}, view);
        EXPECT_EQ(fault ? std::optional(fault->Kind()) : std::nullopt, row.fault);
        const auto [start, startFault] = StartPicture(texts);
        EXPECT_EQ(startFault, row.fault);
        EXPECT_EQ(Pixels(), start) << "the picture as Start leaves it, at a fault too";
    }
}

TEST_F(Frame, ATextThatIsNotANumberDrawsNothing) {
    DrawFrame(kDefaultParameterTexts, {}, {}, view);
    const std::vector<std::uint8_t> before = Pixels();
    const TParameterTexts texts = Texts({
        {P::EditBeta, "thirty"}
    });
    try {
        DrawFrame(texts, {}, {}, view);
        ADD_FAILURE() << "no TInvalidNumber";
    } catch (const TInvalidNumber &invalid) {
        EXPECT_EQ(invalid.Field(), P::EditBeta);
    }
    EXPECT_EQ(Pixels(), before);
}

// A frame drawn while a Start is between two curves leaves that Start's limits and sweep values
// alone: the Start draws its 100 curves and its own picture. (A Start nested there would make the
// first run draw its second family again.)
TEST_F(Frame, SharesNothingWithARunningStart) {
    const TParameterTexts other = Texts({
        {P::EditBoundX1, "-1" },
        {P::EditBoundY2, "0.5"},
        {P::EditAlfa,    "200"}
    });
    TDraw3D frameView;
    PrepareView(frameView);
    int curves = 0;
    RunDrawing(kDefaultParameterTexts, view, limits, [&](int) {
        if (++curves == 30 || curves == 70) {
            EXPECT_FALSE(DrawFrame(other, {}, {}, frameView));
        }
    });
    EXPECT_EQ(curves, 100);
    EXPECT_EQ(Pixels(), StartPicture(kDefaultParameterTexts).first);
    EXPECT_EQ(PixelsOf(frameView.Image), StartPicture(other).first);
}

TEST_F(Frame, AFaultKeepsThePictureAndTheLinesDrawnBeforeIt) {
    view.Segments = std::make_unique<TSegmentRecord>();
    FaultsPastZero function;
    const std::optional<FloatFault> fault =
        DrawFrame(kDefaultParameterTexts, BorrowedSurface(&function), {}, view);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Kind(), FaultKind::Overflow);
    const std::vector<TSegment> &lines = view.Segments->Segments();
    EXPECT_FALSE(lines.empty());
    for (const TSegment &line : lines) {
        EXPECT_TRUE(IsRed(line.from.x, line.from.y) && IsRed(line.to.x, line.to.y));
    }
    EXPECT_EQ(Pixels(), StartPicture(kDefaultParameterTexts, BorrowedSurface(&function)).first);
}

// The box goes over the whole mesh, over the function limits and the samples' heights; a frame
// that faults keeps the mesh as it stood and draws no box.
class Level : public TSurfaceFunction {
  public:
    Real6 Z(Real6, Real6) override { return Real6::FromDouble(0.5); }
};

TEST_F(Frame, TheBoxGoesOverTheMeshOnlyWhenItIsDrawnWhole) {
    const TPictureText text;
    Level level;
    const TFrameOptions axes{.axes = true, .text = &text};
    view.Segments = std::make_unique<TSegmentRecord>();
    ASSERT_FALSE(DrawFrame(kDefaultParameterTexts, BorrowedSurface(&level), axes, view));

    TDraw3D expected;
    PrepareView(expected);
    expected.Segments = std::make_unique<TSegmentRecord>();
    ASSERT_FALSE(DrawFrame(kDefaultParameterTexts, BorrowedSurface(&level), {}, expected));
    const std::size_t meshLines = expected.Segments->Segments().size();
    DrawAxesBox(expected, {-2.5, 2.5, -2.5, 2.5, 0.5, 0.5}, text);
    EXPECT_EQ(Pixels(), PixelsOf(expected.Image));
    EXPECT_TRUE(view.Segments->Segments() == expected.Segments->Segments());
    EXPECT_TRUE(view.Segments->Labels() == expected.Segments->Labels());
    EXPECT_GT(view.Segments->Segments().size(), meshLines);
    EXPECT_FALSE(view.Segments->Labels().empty());

    FaultsPastZero faulting;
    ASSERT_TRUE(DrawFrame(kDefaultParameterTexts, BorrowedSurface(&faulting), axes, view));
    EXPECT_EQ(Pixels(), StartPicture(kDefaultParameterTexts, BorrowedSurface(&faulting)).first);
    EXPECT_TRUE(view.Segments->Labels().empty());
}

} // namespace
