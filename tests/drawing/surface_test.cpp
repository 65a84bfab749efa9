// The surface a drawing samples: the built-in function or a typed one, with the texts naming it.

#include <memory>
#include <string>

#include "Surface.h"
#include <gtest/gtest.h>

namespace {

// z = x y, a function of the test's own.
class Product : public TSurfaceFunction {
  public:
    Real6 Z(Real6 x, Real6 y) override { return Real6::FromDouble(x.ToDouble() * y.ToDouble()); }
};

// Without a typed function Typed() is empty, but the two display texts still have something to
// show: FormulaText() gives the built-in formula, and the caption says f(x,y) rather than spelling
// it out.
TEST(Surface, TheBuiltInFunctionByDefault) {
    const TSurface surface;
    EXPECT_TRUE(surface.IsBuiltIn());
    // e^-1 cos 4
    EXPECT_NEAR(surface.Sampler().Z(1, 0), -0.240462049969, 1e-12);
    EXPECT_EQ(surface.Typed(), "");
    EXPECT_EQ(surface.FormulaText(), kBuiltInFormula);
    EXPECT_EQ(surface.Caption(), "Center Projection of z=f(x,y)");
}

TEST(Surface, ATypedFunctionWithItsText) {
    const TSurface surface(std::make_shared<Product>(), "x*y");
    EXPECT_FALSE(surface.IsBuiltIn());
    EXPECT_EQ(surface.Sampler().Z(3, 2), 6.0);
    EXPECT_EQ(surface.Typed(), "x*y");
    EXPECT_EQ(surface.FormulaText(), "x*y");
    EXPECT_EQ(surface.Caption(), "Center Projection of z=x*y");
}

TEST(Surface, ACopyKeepsItsFunctionWhenTheOriginalIsReplaced) {
    TSurface chosen(std::make_shared<Product>(), "x*y");
    const TSurface kept = chosen; // a run's copy
    // The test keeps no pointer to the Product itself, so after this line the copy must own a
    // share of it; otherwise the sampling below would use a destroyed function.
    chosen = TSurface();
    EXPECT_EQ(kept.Sampler().Z(3, 2), 6.0);
    EXPECT_EQ(kept.Caption(), "Center Projection of z=x*y");
    EXPECT_TRUE(chosen.IsBuiltIn());
}

TEST(Surface, ItsGridIsNamedInTheCaptionUnlessItIsFiftyByFifty) {
    struct Row {
        const char *why;
        TGrid grid;
        const char *caption;
    };

    // Both numbers have to be 50 for the grid to be left out; 50 x 51 is named although its first
    // number is the default.
    const Row rows[] = {
        {"the default",   {50, 50},   "Center Projection of z=x*y"                },
        {"one finer",     {200, 200}, "Center Projection of z=x*y, grid 200 x 200"},
        {"x and y apart", {50, 51},   "Center Projection of z=x*y, grid 50 x 51"  },
    };
    const TSurface typed(std::make_shared<Product>(), "x*y");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const TSurface gridded = typed.WithGrid(row.grid);
        EXPECT_EQ(gridded.Grid(), row.grid);
        EXPECT_EQ(gridded.Caption(), row.caption);
        // The grid plays no part in this comparison: a surface with another grid still has the
        // same function.
        EXPECT_TRUE(gridded.SameFunction(typed));
    }
    EXPECT_EQ(typed.Grid(), TGrid{}) << "WithGrid leaves the original as it was";
    // The grid suffix does not depend on a typed function; the built-in caption gets it as well.
    EXPECT_EQ(TSurface().WithGrid({1, 800}).Caption(),
              "Center Projection of z=f(x,y), grid 1 x 800");
    EXPECT_FALSE(TSurface().SameFunction(typed));
}

} // namespace
