/*
 * Checks the vector helpers and the projection set-up of TDraw3D against tables of inputs and
 * expected numbers. The helper results and two eye positions are compared bit for bit, because
 * they pin down where rounding to double happens. Matrices and normals are compared within small
 * tolerances, against tabled decimals or against TrueNormal, which works the normal out separately
 * in long double. SetProjection is also checked for the state it leaves when it faults midway,
 * which depends on centre and normal being written before the matrix. The last part checks that
 * ProjectionFault and ProjectionOf agree row by row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine_fixture.h"

namespace {

using viewtest::ExpectFault;

// --- Vector operations ------------------------------------------------------------------------

TEST(VecDiff, VectorFromFirstToSecond) {
    TDraw3D draw;
    // The 9s differ from every expected component, so a component that VecDiff left unwritten
    // would show up.
    TPoint3D r{9.0, 9.0, 9.0};
    // The first point is subtracted from the second: 4 - 1 = 3. Swapped operands would give -3,
    // -4, -5.
    draw.VecDiff({1, 2, 3}, {4, 6, 8}, r);
    EXPECT_EQ(r.x, 3.0);
    EXPECT_EQ(r.y, 4.0);
    EXPECT_EQ(r.z, 5.0);
}

struct DotRow {
    const char *why;
    TPoint3D a, b;
    double dot;
};

// clang-format off
constexpr DotRow kDots[] = {
    {"plain sum of products",                          {1, 2, 3},                {4, 5, 6}, 32.0},
    {"sum kept extended: 2^53 + 1 - 2^53",             {0x1p53, 1, -0x1p53},     {1, 1, 1}, 1.0},
    {"summed left to right: 2^64 + 1 ties to 2^64",    {0x1p64, 1, -0x1p64},     {1, 1, 1}, 0.0},
};

// clang-format on

TEST(Dot, ExtendedSumInOrderRoundedOnce) {
    TDraw3D draw;
    for (const DotRow &row : kDots) {
        SCOPED_TRACE(row.why);
        // The comparison has to be exact. A running sum held in double would round 2^53 + 1 back
        // to 2^53, and the second row would give 0 instead of 1.
        EXPECT_EQ(draw.Dot(row.a, row.b), row.dot);
    }
    SCOPED_TRACE("a result beyond the double range overflows when it is stored");
    // The product is 2^1200, above the double limit of about 2^1024 but well within the extended
    // range, so the fault belongs to the final store and not to the multiplication.
    ExpectFault(FaultKind::Overflow, [&] { draw.Dot({0x1p600, 0, 0}, {0x1p600, 0, 0}); });
}

struct NormRow {
    const char *why;
    TPoint3D a;
    double norm;
};

// clang-format off
constexpr NormRow kNorms[] = {
    {"3, 4, 12 gives 13",                           {3, 4, 12},                13.0},
    {"squares above the double range stay extended", {0x1p600, 0x1p600, 0},     0x1.6a09e667f3bcdp+600},
    {"squares below the double range stay extended", {0x1p-600, 0x1p-600, 0},   0x1.6a09e667f3bcdp-600},
};

// clang-format on

TEST(Norm, ExtendedRootRoundedOnce) {
    TDraw3D draw;
    for (const NormRow &row : kNorms) {
        SCOPED_TRACE(row.why);
        // In the large row the squares add up to 2^1201, whose root 2^600.5 fits a double again;
        // the digits 1.6a09e667f3bcd are the square root of 2. Squares held in double would
        // overflow there, and in the small row 2^-1200 would vanish to 0.
        EXPECT_EQ(draw.Norm(row.a), row.norm);
    }
}

// --- Projection set-up --------------------------------------------------------------------------

constexpr double kDigits = 6e-11;       // half a unit in the tenth decimal of the values below
// Half a unit in the ninth decimal is 5e-10; the little extra leaves room for rounding in the
// computed value.
constexpr double kCentreDigits = 6e-10; // centres are given to nine decimals
constexpr double kVanishing = 1e-15;    // an entry shown as 0 is a rounding residue below this

// An expected 0 tightens the tolerance to kVanishing whatever the caller passes. A residue of
// 6e-17 from the cosine of 90 degrees passes, while 1e-12 fails although it is below kDigits.
void ExpectDigits(double actual, double expected, double tolerance) {
    EXPECT_NEAR(actual, expected, expected == 0.0 ? kVanishing : tolerance);
}

// The long double constant makes the whole expression long double, so the angle is not rounded to
// double before the sine and cosine are taken.
long double Radians(double degrees) {
    return degrees * 3.14159265358979323846264338327950288L / 180;
}

// The unit normal towards the eye, for comparison: (cos a cos b, sin a cos b, sin b).
TPoint3D TrueNormal(double alfa, double beta) {
    // Long double arguments select the long double overloads of std::cos and std::sin, and each
    // component is narrowed to double only at the end. Alfa 30 and Beta 30 give (0.75, 0.4330,
    // 0.5).
    const long double a = Radians(alfa);
    const long double b = Radians(beta);
    return {static_cast<double>(std::cos(a) * std::cos(b)),
            static_cast<double>(std::sin(a) * std::cos(b)), static_cast<double>(std::sin(b))};
}

struct ViewRow {
    const char *why;
    double alfa, beta, dist;
    // Each column is a picture axis in space coordinates. For Alfa 30 and Beta 30, u is (-sin a,
    // cos a, 0) = (-0.5, 0.866, 0) and v is (-sin b cos a, -sin b sin a, cos b) = (-0.433, -0.25,
    // 0.866).
    double m[3][2]; // rows for x, y, z; columns u, v
};

// clang-format off
const ViewRow kViews[] = {
    {"defaults", 30, 30, 7,
     {{-0.5, -0.4330127019}, {0.8660254038, -0.25}, {0, 0.8660254038}}},
    {"one quarter turn", 100, 30, 7,
     {{-0.984807753, 0.08682408883}, {-0.1736481777, -0.4924038765}, {0, 0.8660254038}}},
    {"two quarter turns", 200, 45, 7,
     {{0.3420201433, 0.6644630244}, {-0.9396926208, 0.2418447626}, {0, 0.7071067812}}},
    {"270 and above: m11 and m22 negated", 300, 10, 7,
     {{0.8660254038, -0.08682408883}, {0.5, 0.1503837332}, {0, 0.984807753}}},
    {"Alfa 180 gets one quarter turn", 180, 45, 7,
     {{0, 0.7071067812}, {-1, 0}, {0, 0.7071067812}}},
    {"Alfa 90: no turn, no fault with Beta 45", 90, 45, 7,
     {{-1, 0}, {0, -0.7071067812}, {0, 0.7071067812}}},
    {"Alfa 270 with Beta 45", 270, 45, 7,
     {{1, 0}, {0, 0.7071067812}, {0, 0.7071067812}}},
    {"Alfa 360 with Beta 60 draws", 360, 60, 7,
     {{0, -0.8660254038}, {1, 0}, {0, 0.5}}},
    {"Beta 90: eye straight above", 30, 90, 7,
     {{-0.5, -0.8660254038}, {0.8660254038, -0.5}, {0, 0}}},
    {"Alfa -30: rows of Alfa 30, normal of -30", -30, 30, 7,
     {{-0.5, -0.4330127019}, {0.8660254038, -0.25}, {0, 0.8660254038}}},
    {"Beta -20: true u, v scaled by cos 40", 30, -20, 7,
     {{-0.5, -0.2961981327}, {0.8660254038, -0.1710100717}, {0, 0.9396926208}}},
    {"Dist -7: same plane and frame, eye opposite", 30, 30, -7,
     {{-0.5, -0.4330127019}, {0.8660254038, -0.25}, {0, 0.8660254038}}},
};

// clang-format on

TEST(SetProjection, MatrixNormalAndCentre) {
    for (const ViewRow &row : kViews) {
        SCOPED_TRACE(row.why);
        // A new object for each row keeps a matrix entry from an earlier view from passing for a
        // result of this one.
        TDraw3D draw;
        // The centre goes to the point passed as the first argument, so the object's own
        // ProjCenter must be passed for the checks below to read it.
        draw.SetProjection(draw.ProjCenter, row.alfa, row.beta, row.dist);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                SCOPED_TRACE(testing::Message() << "m" << i + 1 << j + 1);
                ExpectDigits(draw.ProjMatrix[i][j], row.m[i][j], kDigits);
            }
        }
        // The u axis has no height component for any view. This asks for exactly 0, where the
        // check in the loop would still accept a residue of up to 1e-15.
        EXPECT_EQ(draw.ProjMatrix[2][0], 0.0);
        // The normal is always that of the full angle, and the eye sits at Dist along it.
        const TPoint3D n = TrueNormal(row.alfa, row.beta);
        EXPECT_NEAR(draw.PlaneNormal.x, n.x, kVanishing);
        EXPECT_NEAR(draw.PlaneNormal.y, n.y, kVanishing);
        EXPECT_NEAR(draw.PlaneNormal.z, n.z, kVanishing);
        // The centre is the normal times a distance of at most 7 in size, so an error in the
        // normal can grow sevenfold; the factor 8 covers that. With Dist -7 the expected eye
        // changes side while the normal stays.
        EXPECT_NEAR(draw.ProjCenter.x, row.dist * n.x, 8 * kVanishing);
        EXPECT_NEAR(draw.ProjCenter.y, row.dist * n.y, 8 * kVanishing);
        EXPECT_NEAR(draw.ProjCenter.z, row.dist * n.z, 8 * kVanishing);
    }
}

TEST(SetProjection, DefaultCentreDigits) {
    TDraw3D draw;
    TPoint3D center;
    draw.SetProjection(center, 30, 30, 7);
    // With the normal (0.75, 0.4330127, 0.5), a distance of 7 gives 5.25, 3.031088913 and 3.5.
    ExpectDigits(center.x, 5.25, kCentreDigits);
    ExpectDigits(center.y, 3.031088913, kCentreDigits);
    ExpectDigits(center.z, 3.5, kCentreDigits);
    EXPECT_EQ(draw.ProjCenter.x, 0.0); // only the centre passed in is written
}

struct EyeRow {
    const char *why;
    double alfa, beta, dist;
    // The components are written in hexadecimal because the rows differ from another order of
    // multiplication only in the last bit. Since cos 10 = sin 80, x and y trade places between the
    // two rows, so each order is pinned once.
    TPoint3D center;
};

// The eye is cos(Beta) (cos(Alfa) Dist), cos(Beta) (sin(Alfa) Dist), sin(Beta) Dist, rounded
// once. On these rows (cos(Beta) cos(Alfa)) Dist would differ in the last bit of x or of y.
// clang-format off
constexpr EyeRow kEyes[] = {
    {"x: cos(Alfa) Dist first", 10, 30, 5, {0x1.10eafd79a772bp+2, 0x1.80fb7bbe9a855p-1, 0x1.4p+1}},
    {"y: sin(Alfa) Dist first", 80, 30, 5, {0x1.80fb7bbe9a855p-1, 0x1.10eafd79a772bp+2, 0x1.4p+1}},
};

// clang-format on

TEST(SetProjection, CentreRoundedOnceInItsOrder) {
    for (const EyeRow &row : kEyes) {
        SCOPED_TRACE(row.why);
        TDraw3D draw;
        draw.SetProjection(draw.ProjCenter, row.alfa, row.beta, row.dist);
        // A tolerance, however small, would hide the last-bit difference these rows exist to
        // catch.
        EXPECT_EQ(draw.ProjCenter.x, row.center.x);
        EXPECT_EQ(draw.ProjCenter.y, row.center.y);
        EXPECT_EQ(draw.ProjCenter.z, row.center.z);
    }
}

TEST(SetProjection, Alfa270NegatesInsteadOfTurningTwice) {
    // At 270 the reduced angle is 90, whose rows carry a residue m12 < 0 and m21 = +0. Negating
    // m11 and m22 keeps those signs; two quarter turns would flip them.
    TDraw3D draw;
    // Beta is 45 because Alfa 270 with Beta 30 faults before the signs are changed, as
    // kFailedViews lists.
    draw.SetProjection(draw.ProjCenter, 270, 45, 7);
    // The kViews row for the same angles expects 0 here within a tolerance, so it cannot see the
    // sign of the residue.
    EXPECT_LT(draw.ProjMatrix[0][1], 0.0);
    EXPECT_EQ(draw.ProjMatrix[1][0], 0.0);
    // EXPECT_EQ treats -0 and +0 as equal, so the sign bit has to be tested separately.
    EXPECT_FALSE(std::signbit(draw.ProjMatrix[1][0]));
}

struct FailedView {
    const char *why;
    double alfa, beta;
    FaultKind fault;
    TPoint3D center; // written in full before anything can fail
    TPoint3D normal; // the normal of the reduced angle
    // True where m11 and m12 were already stored when the fault came; false where the whole matrix
    // is still the old one.
    bool firstRowNew;
};

// Nine decimals, to be compared with kCentreDigits; kCos30 has ten and goes with kDigits.
constexpr double kCos30x7 = 6.062177826;
constexpr double kCos30 = 0.8660254038;

// clang-format off
const FailedView kFailedViews[] = {
    {"Alfa 0: N.y = 0, y intercept divides by zero", 0, 30, FaultKind::DivisionByZero,
     {kCos30x7, 0, 3.5}, {kCos30, 0, 0.5}, false},
    {"Beta 0: N.z = 0, z intercept divides by zero", 30, 0, FaultKind::DivisionByZero,
     {kCos30x7, 3.5, 0}, {kCos30, 0.5, 0}, false},
    {"Alfa 1e21: sine and cosine of 2^63 rad or more are 0", 1e21, 30, FaultKind::DivisionByZero,
     {0, 0, 3.5}, {0, 0, 0.5}, false},
    // With this arithmetic Beta 30 puts c1 or c2 just below -1 at multiples of 90.
    {"Alfa 360, Beta 30: c1 below -1, matrix unchanged", 360, 30, FaultKind::InvalidOperation,
     {kCos30x7, 0, 3.5}, {-kCos30, 0, 0.5}, false},
    {"Alfa 90, Beta 30: c2 below -1, m11 and m12 new", 90, 30, FaultKind::InvalidOperation,
     {0, kCos30x7, 3.5}, {0, kCos30, 0.5}, true},
    {"Alfa 180, Beta 30: normal still of the reduced 90", 180, 30, FaultKind::InvalidOperation,
     {-kCos30x7, 0, 3.5}, {0, kCos30, 0.5}, true},
    {"Alfa 270, Beta 30: normal still of the reduced 90", 270, 30, FaultKind::InvalidOperation,
     {0, -kCos30x7, 3.5}, {0, kCos30, 0.5}, true},
};

// clang-format on

TEST(SetProjection, FaultsLeaveThePartialState) {
    // This is 0.1875, which a double holds exactly and which no expected result equals, so a
    // member that was not written can be recognised by plain equality.
    constexpr double kOld = 0x1.8p-3;
    for (const FailedView &row : kFailedViews) {
        SCOPED_TRACE(row.why);
        TDraw3D draw;
        draw.ProjCenter = {kOld, kOld, kOld};
        draw.PlaneNormal = {kOld, kOld, kOld};
        draw.ProjMatrix = {
            {{kOld, kOld}, {kOld, kOld}, {kOld, kOld}}
        };
        // The object is captured by reference, so what SetProjection wrote before the fault can be
        // read afterwards.
        ExpectFault(row.fault, [&] { draw.SetProjection(draw.ProjCenter, row.alfa, row.beta, 7); });
        ExpectDigits(draw.ProjCenter.x, row.center.x, kCentreDigits);
        ExpectDigits(draw.ProjCenter.y, row.center.y, kCentreDigits);
        ExpectDigits(draw.ProjCenter.z, row.center.z, kCentreDigits);
        // Centre and normal can belong to different angles here. For Alfa 360 the eye is at x = 7
        // cos 30 = 6.06, from the full angle, while the normal has x = -0.866, that of the reduced
        // angle 180.
        ExpectDigits(draw.PlaneNormal.x, row.normal.x, kDigits);
        ExpectDigits(draw.PlaneNormal.y, row.normal.y, kDigits);
        ExpectDigits(draw.PlaneNormal.z, row.normal.z, kDigits);
        if (row.firstRowNew) {
            // These are the values for an angle of 90. For Alfa 180 and 270 the turn or sign
            // change comes later and is not reached: kViews ends with m11 = 1 for Alfa 270, Beta
            // 45, but here it stays -1.
            ExpectDigits(draw.ProjMatrix[0][0], -1.0, kDigits);
            ExpectDigits(draw.ProjMatrix[0][1], 0.0, kDigits);
        } else {
            EXPECT_EQ(draw.ProjMatrix[0][0], kOld);
            EXPECT_EQ(draw.ProjMatrix[0][1], kOld);
        }
        // The second and third rows keep their old values in every faulting case, even where the
        // first row is new.
        EXPECT_EQ(draw.ProjMatrix[1][0], kOld);
        EXPECT_EQ(draw.ProjMatrix[1][1], kOld);
        EXPECT_EQ(draw.ProjMatrix[2][0], kOld);
        EXPECT_EQ(draw.ProjMatrix[2][1], kOld);
    }
}

// --- The projection as a value ------------------------------------------------------------------

struct FaultRow {
    const char *why;
    double alfa, beta, dist;
    // An empty value means that the set-up completes and the resulting projection is checked in
    // full.
    std::optional<FaultKind> fault;
};

// clang-format off
const FaultRow kFaultRows[] = {
    {"defaults draw",                                   30,   30, 7,   std::nullopt},
    {"Alfa 0: N.y = 0 divides the y intercept by zero", 0,    30, 7,   FaultKind::DivisionByZero},
    {"the distance never mends it",                     0,    30, 1,   FaultKind::DivisionByZero},
    {"Beta 0: N.z = 0 divides the z intercept by zero", 30,   0,  7,   FaultKind::DivisionByZero},
    {"Alfa 90, Beta 30: 1 - c^2 below 0",               90,   30, 7,   FaultKind::InvalidOperation},
    {"Alfa 180, Beta 30",                               180,  30, 7,   FaultKind::InvalidOperation},
    {"Alfa 270, Beta 30",                               270,  30, 7,   FaultKind::InvalidOperation},
    {"Alfa 360, Beta 30",                               360,  30, 7,   FaultKind::InvalidOperation},
    {"Alfa 90 draws with Beta 45",                      90,   45, 7,   std::nullopt},
    {"Alfa 360 draws with Beta 60",                     360,  60, 7,   std::nullopt},
    {"a hundredth past 90 draws",                       90.01, 30, 7,  std::nullopt},
    {"Alfa 1e21: sine and cosine are 0",                1e21, 30, 7,   FaultKind::DivisionByZero},
    {"a distance of 0 is no fault of the set-up",       30,   30, 0,   std::nullopt},
};

// clang-format on

TEST(ProjectionOf, FaultsOrAPlaneThroughTheEye) {
    for (const FaultRow &row : kFaultRows) {
        SCOPED_TRACE(row.why);
        // The same outcome is asked for twice: ProjectionFault returns it as a value, empty when
        // there is none, and ProjectionOf must then fault in the same way or deliver a projection.
        // For Alfa 1e21 the angle is about 1.7e19 rad, beyond 2^63, which is about 9.2e18.
        EXPECT_EQ(ProjectionFault(row.alfa, row.beta, row.dist), row.fault);
        if (row.fault) {
            ExpectFault(*row.fault, [&] { ProjectionOf(row.alfa, row.beta, row.dist); });
            continue;
        }
        // The eye at Dist along the unit normal; u and v unit vectors in the picture plane.
        const TProjection p = ProjectionOf(row.alfa, row.beta, row.dist);
        const TPoint3D n = TrueNormal(row.alfa, row.beta);
        EXPECT_NEAR(p.normal.x, n.x, kVanishing);
        EXPECT_NEAR(p.normal.y, n.y, kVanishing);
        EXPECT_NEAR(p.normal.z, n.z, kVanishing);
        // For the row with distance 0 the expected centre is the origin, while the normal and both
        // axes must still have unit length.
        EXPECT_NEAR(p.center.x, row.dist * n.x, 8 * kVanishing);
        EXPECT_NEAR(p.center.y, row.dist * n.y, 8 * kVanishing);
        EXPECT_NEAR(p.center.z, row.dist * n.z, 8 * kVanishing);
        for (int axis = 0; axis < 2; ++axis) {
            // Column 0 of the matrix is the u axis and column 1 the v axis, each read down the
            // rows x, y, z.
            const TPoint3D e{p.matrix[0][axis], p.matrix[1][axis], p.matrix[2][axis]};
            // A zero product with the normal puts the axis in the picture plane. For the defaults,
            // u gives -0.5 * 0.75 + 0.866 * 0.433 = 0.
            EXPECT_NEAR(e.x * n.x + e.y * n.y + e.z * n.z, 0.0, kDigits) << "axis " << axis;
            EXPECT_NEAR(e.x * e.x + e.y * e.y + e.z * e.z, 1.0, kDigits) << "axis " << axis;
        }
    }
}

} // namespace
