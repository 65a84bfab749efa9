#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "axes_box.h"
#include "bitmap_pixels.h"
#include "fault.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const TBoxLimits kLimits{-2.5, 2.5, -2.5, 2.5, -1.0, 1.0};

// A view of `width` x `height` pixels, white, set up for the eye and the window; false when the
// projection faults there.
bool SetUpView(TDraw3D &view, double alfa, double beta, double dist, double x1, double x2,
               double y1, double y2, int width = kViewWidth, int height = kViewHeight) {
    view.SetImageSize(width, height);
    view.ClearImage(kWhite, kWhite, kWhite);
    try {
        view.SetScale(x1, x2, y1, y2);
        view.SetProjection(view.ProjCenter, alfa, beta, dist);
    } catch (const FloatFault &) {
        return false;
    }
    return true;
}

using Corner = std::tuple<double, double, double>;

Corner Of(const TPoint3D &p) { return {p.x, p.y, p.z}; }

TEST(BoxEdges, TwelveAxisParallelEdgesThreeAtEveryCorner) {
    // Reversed limits give the same box.
    for (const TBoxLimits &limits : {
             kLimits, TBoxLimits{2.5, -2.5, 2.5, -2.5, 1.0, -1.0}
    }) {
        const std::array<TBoxEdge, 12> edges = BoxEdges(limits);
        std::map<Corner, int> ends;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const TPoint3D &a = edges[i].from;
            const TPoint3D &b = edges[i].to;
            // Four along x, then y, then z, each from its low end to its high end.
            const double expected[3] = {5.0 * (i < 4), 5.0 * (i >= 4 && i < 8), 2.0 * (i >= 8)};
            EXPECT_EQ(b.x - a.x, expected[0]) << i;
            EXPECT_EQ(b.y - a.y, expected[1]) << i;
            EXPECT_EQ(b.z - a.z, expected[2]) << i;
            for (const TPoint3D &p : {a, b}) {
                EXPECT_TRUE(std::abs(p.x) == 2.5 && std::abs(p.y) == 2.5 && std::abs(p.z) == 1.0);
                ++ends[Of(p)];
            }
        }
        EXPECT_EQ(ends.size(), 8u);
        for (const auto &[corner, count] : ends) {
            EXPECT_EQ(count, 3);
        }
    }
}

// The scales by the eye's direction (cos a cos b, sin a cos b, sin b). With a window that shows
// the whole box, x and y sit on the floor on the sides nearer the eye, and z on the outline's
// vertical edge that lies leftmost, worked out here from u = -sin(a) x + cos(a) y.
struct ScaleRow {
    const char *why;
    double alfa;
    double beta;
    double floor;
};

constexpr ScaleRow kScaleRows[] = {
    {"eye over +x +y",          30.0,  30.0,  -1.0},
    {"eye over -x +y",          120.0, 30.0,  -1.0},
    {"eye over -x -y",          210.0, 30.0,  -1.0},
    {"eye over +x -y",          300.0, 30.0,  -1.0},
    {"steep eye",               45.5,  80.0,  -1.0},
    {"eye below: floor on top", 30.0,  -30.0, 1.0 },
};

TEST(ScaleEdges, NearSidesOnTheFloorAndTheLeftmostOutlineEdge) {
    for (const ScaleRow &row : kScaleRows) {
        SCOPED_TRACE(row.why);
        TDraw3D view;
        ASSERT_TRUE(SetUpView(view, row.alfa, row.beta, 40.0, -10.0, 10.0, -6.67, 6.67));
        const double a = row.alfa * kPi / 180.0;
        const double sx = std::cos(a) > 0 ? 1.0 : -1.0; // the eye's side in x
        const double sy = std::sin(a) > 0 ? 1.0 : -1.0;
        const std::array<TScaleEdge, 3> scales = ScaleEdges(kLimits, view);

        EXPECT_EQ(scales[0].axis, TAxis::X);
        EXPECT_EQ(Of(scales[0].edge.from), Corner(-2.5, 2.5 * sy, row.floor));
        EXPECT_EQ(Of(scales[0].edge.to), Corner(2.5, 2.5 * sy, row.floor));
        EXPECT_EQ(Of(scales[0].outward), Corner(0.0, sy, 0.0));
        EXPECT_EQ(Of(scales[1].edge.from), Corner(2.5 * sx, -2.5, row.floor));
        EXPECT_EQ(Of(scales[1].edge.to), Corner(2.5 * sx, 2.5, row.floor));
        EXPECT_EQ(Of(scales[1].outward), Corner(sx, 0.0, 0.0));

        // The outline's vertical edges are the corners (sx, -sy) and (-sx, sy); the leftmost has
        // the smaller u.
        const auto u = [a](double x, double y) { return -std::sin(a) * x + std::cos(a) * y; };
        const bool first = u(2.5 * sx, -2.5 * sy) < u(-2.5 * sx, 2.5 * sy);
        const double cx = first ? 2.5 * sx : -2.5 * sx;
        const double cy = first ? -2.5 * sy : 2.5 * sy;
        EXPECT_EQ(scales[2].axis, TAxis::Z);
        EXPECT_EQ(Of(scales[2].edge.from), Corner(cx, cy, -1.0));
        EXPECT_EQ(Of(scales[2].edge.to), Corner(cx, cy, 1.0));
        EXPECT_GT(scales[2].outward.x * cx, 0.0) << "z ticks point away from the box";
        EXPECT_GT(scales[2].outward.y * cy, 0.0);
    }
}

// The pixels that are not white.
std::vector<TScreenPoint> Ink(const tk::Bitmap &bitmap) {
    std::vector<TScreenPoint> ink;
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        for (int column = 0; column < bitmap.Width(); ++column) {
            if (line[3 * column] != kWhite || line[3 * column + 1] != kWhite ||
                line[3 * column + 2] != kWhite) {
                ink.push_back({column, row});
            }
        }
    }
    return ink;
}

// For a seeded set of eyes and windows: every label, drawn alone into a canvas with a wide
// margin round the picture, inks only pixels of the picture, and no two labels' inked areas
// (with their spacing) meet.
TEST(LayOutBox, LabelsInsideThePictureAndApart) {
    const TPictureText text;
    std::mt19937 random(424242);
    std::uniform_real_distribution<double> alfa(1.0, 359.0);
    std::uniform_real_distribution<double> beta(-80.0, 85.0);
    std::uniform_real_distribution<double> dist(4.0, 30.0);
    std::uniform_real_distribution<double> centre(-3.0, 3.0);
    std::uniform_real_distribution<double> halfWidth(1.0, 8.0);
    std::uniform_int_distribution<int> size(120, 800);
    constexpr int kMargin = 60;
    int pictures = 0;
    std::size_t labels = 0;
    for (int i = 0; i < 60; ++i) {
        const double cu = centre(random);
        const double cv = centre(random);
        const double half = halfWidth(random);
        const int width = size(random);
        const int height = size(random);
        const double halfHeight = half * height / width;
        const double a = alfa(random);
        const double b = beta(random);
        const double d = dist(random);
        TDraw3D view;
        if (!SetUpView(view, a, b, d, cu - half, cu + half, cv - halfHeight, cv + halfHeight, width,
                       height)) {
            continue;
        }
        SCOPED_TRACE(testing::Message()
                     << "eye " << a << ", " << b << ", " << d << "; window " << width << " x "
                     << height << " round " << cu << ", " << cv << " half " << half);
        const TBoxLimits limits{-2.5, 2.5, -2.0, 3.0, -0.62, 1.0};
        const TBoxPicture picture = LayOutBox(limits, view, text);
        ++pictures;
        labels += picture.labels.size();
        std::vector<TTextBox> inked;
        for (const TPlacedLabel &label : picture.labels) {
            SCOPED_TRACE(label.text);
            tk::Bitmap canvas = WhiteBitmap(width + 2 * kMargin, height + 2 * kMargin);
            text.Draw(canvas, label.text, {label.origin.x + kMargin, label.origin.y + kMargin}, 0,
                      0, 0);
            TTextBox box{canvas.Width(), canvas.Height(), 0, 0};
            for (const TScreenPoint &p : Ink(canvas)) {
                const int x = p.x - kMargin;
                const int y = p.y - kMargin;
                ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height)
                    << "ink at " << x << ", " << y;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
            ASSERT_FALSE(box.Empty());
            for (const TTextBox &other : inked) {
                EXPECT_FALSE(box.Touches(other, kSpacing));
            }
            inked.push_back(box);
        }
    }
    EXPECT_GT(pictures, 40);
    EXPECT_GT(labels, 5u * pictures) << "most pictures show most labels";
}

TEST(DrawAxesBox, LinesAndLabelsIntoTheBitmapAndTheRecord) {
    const TPictureText text;
    TDraw3D view;
    ASSERT_TRUE(SetUpView(view, 30.0, 30.0, 40.0, -10.0, 10.0, -6.67, 6.67));
    view.Segments = std::make_unique<TSegmentRecord>();
    const TBoxPicture picture = LayOutBox(kLimits, view, text);
    DrawAxesBox(view, kLimits, text);

    // Twelve edges of kEdgePieces lines each, all on the picture, and a tick per label but the
    // three names.
    ASSERT_EQ(picture.labels.size(), view.Segments->Labels().size());
    EXPECT_GE(picture.lines.size(), 12u * kEdgePieces + picture.labels.size() - 3);
    EXPECT_EQ(view.Segments->Segments().size(), picture.lines.size());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < picture.labels.size(); ++i) {
        const TLabel &recorded = view.Segments->Labels()[i];
        EXPECT_EQ(recorded.text, picture.labels[i].text);
        EXPECT_EQ(recorded.origin, picture.labels[i].origin);
        if (recorded.text.size() == 1 && recorded.text[0] >= 'x') {
            names.push_back(recorded.text);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
    for (const TSegment &segment : view.Segments->Segments()) {
        EXPECT_EQ(segment.r, kBoxGrey);
        EXPECT_EQ(segment.g, kBoxGrey);
        EXPECT_EQ(segment.b, kBoxGrey);
    }
    // Ink inside each label's box, darker than the box's grey somewhere.
    for (const TPlacedLabel &label : picture.labels) {
        bool dark = false;
        for (int row = label.box.top; row < label.box.bottom; ++row) {
            for (int column = label.box.left; column < label.box.right; ++column) {
                dark = dark || view.Image.ConstScanLine(row)[3 * column] < kBoxGrey;
            }
        }
        EXPECT_TRUE(dark) << label.text;
    }
}

// An eye at the box's middle, or on an edge: points that do not project are left out, and
// nothing throws.
TEST(DrawAxesBox, EyeInsideTheBoxThrowsNothing) {
    const TPictureText text;
    for (const double dist : {0.0, 1.0, 2.5 * std::sqrt(2.0)}) {
        TDraw3D view;
        ASSERT_TRUE(SetUpView(view, 45.0, 0.5, dist, -3.8, 3.2, -3.0, 1.67));
        EXPECT_NO_THROW(DrawAxesBox(view, kLimits, text)) << dist;
    }
}

// Boxes of no width in one or more directions: a flat surface, equal function limits, heights
// that are not numbers. What can be drawn is drawn, labels stay in the picture, nothing throws.
struct FlatRow {
    const char *why;
    TBoxLimits limits;
    bool oneHeight; // the z scale has one tick, 0.5
};

TEST(DrawAxesBox, BoxesOfNoWidth) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FlatRow rows[] = {
        {"flat surface: one z tick", {-2.5, 2.5, -2.5, 2.5, 0.5, 0.5}, true },
        {"equal x limits",           {1.0, 1.0, -2.5, 2.5, -1.0, 1.0}, false},
        {"a point",                  {1.0, 1.0, 1.0, 1.0, 0.0, 0.0},   false},
        {"heights not numbers",      {-2.5, 2.5, -2.5, 2.5, nan, nan}, false},
    };
    const TPictureText text;
    for (const FlatRow &row : rows) {
        SCOPED_TRACE(row.why);
        TDraw3D view;
        ASSERT_TRUE(SetUpView(view, 30.0, 30.0, 40.0, -10.0, 10.0, -6.67, 6.67));
        TBoxPicture picture;
        ASSERT_NO_THROW(picture = LayOutBox(row.limits, view, text));
        for (const TPlacedLabel &label : picture.labels) {
            EXPECT_TRUE(label.box.Inside(kViewWidth, kViewHeight)) << label.text;
        }
        if (row.oneHeight) {
            // Its one tick stands at the corner of the x and y scales and may give way to theirs.
            const auto isHalf = [](const TPlacedLabel &label) { return label.text == "0.5"; };
            EXPECT_LE(std::count_if(picture.labels.begin(), picture.labels.end(), isHalf), 1);
            EXPECT_EQ(picture.labels.size(), 3u + 2 * 5) << "the names, five ticks on x and y";
        }
        EXPECT_NO_THROW(DrawAxesBox(view, row.limits, text));
    }
}

} // namespace
