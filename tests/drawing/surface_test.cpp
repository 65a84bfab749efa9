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
    chosen = TSurface();
    EXPECT_EQ(kept.Sampler().Z(3, 2), 6.0);
    EXPECT_EQ(kept.Caption(), "Center Projection of z=x*y");
    EXPECT_TRUE(chosen.IsBuiltIn());
}

} // namespace
