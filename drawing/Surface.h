#pragma once
// The surface a drawing samples: the built-in function (FunctionZ) or a formula the user typed,
// with the texts that name it. A value: copies share the formula's compiled code, so a run that
// keeps a copy keeps drawing its surface when another is chosen meanwhile.
//
//   TSurface()                      -> Sampler().Z = FunctionZ, Typed() "", FormulaText()
//   kBuiltInFormula,
//                                      Caption() "Center Projection of z=f(x,y)"
//   TSurface(saddle, "x^2-y^2")     -> Sampler().Z = saddle->Z, Typed() and FormulaText()
//   "x^2-y^2",
//                                      Caption() "Center Projection of z=x^2-y^2"
//   TSurface().WithGrid({100, 200}) -> Grid() 100 x 200 steps, Caption() "Center Projection of
//                                      z=f(x,y), grid 100 x 200"
//
// The grid belongs to the surface as the formula does: Start, the gestures' frames, saving and
// the renderer all sweep the surface they draw on its own grid.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Grid.h"
#include "SurfaceFunction.h"
#include "real6.h"

// A surface's function as the sweep samples it: not owning it, one pointer, so that the loop
// keeps it in a register and passes the 6-byte reals straight on (a TSurface in the loop, or one
// more layer that passes them by value, costs 10 to 13 instructions a sample, 50000 a Start).
class TSurfaceSampler {
  public:
    explicit TSurfaceSampler(TSurfaceFunction *typed) : typed_(typed) {}

    // z = f(x, y) with x and y through Real6 and the result widened back: the typed function's
    // Sample (NaN where it is undefined, a hole), or FunctionZ's, defined everywhere, when there
    // is none. Throws FloatFault as the typed function's Sample does.
    double Z(double x, double y) const { return Z(Real6::FromDouble(x), Real6::FromDouble(y)); }

    // The same of x and y already rounded to Real6.
    double Z(Real6 x6, Real6 y6) const { return Z(x6, x6.ToDouble(), y6, y6.ToDouble()); }

    // The same, given each Real6 with its value as a double too (xd = x6.ToDouble()): the
    // built-in function takes the doubles and rounds its result to Real6 in place.
    double Z(Real6 x6, double xd, Real6 y6, double yd) const {
        return typed_ != nullptr ? typed_->Sample(x6, y6)
                                 : Real6::RoundDouble(FunctionZUnrounded(xd, yd));
    }

  private:
    TSurfaceFunction *typed_;
};

class TSurface {
  public:
    // The built-in function.
    TSurface() = default;

    // A typed formula: `sampler` computes it (not null), `text` is what was typed.
    TSurface(std::shared_ptr<TSurfaceFunction> sampler, std::string text)
        : sampler_(std::move(sampler)), text_(std::move(text)) {}

    bool IsBuiltIn() const { return sampler_ == nullptr; }

    // The function, for a loop over many samples; valid while this surface (or a copy) lives.
    TSurfaceSampler Sampler() const { return TSurfaceSampler(sampler_.get()); }

    // Whether both sample the same function: both the built-in one, or one typed formula's
    // compiled code (a copy of this surface), whatever their grids.
    bool SameFunction(const TSurface &other) const { return sampler_ == other.sampler_; }

    // The grid the surface is swept on; 50 x 50 unless WithGrid chose another.
    const TGrid &Grid() const { return grid_; }

    // The same surface on `grid` (both step counts from kMinSteps to kMaxSteps).
    TSurface WithGrid(const TGrid &grid) const {
        TSurface surface = *this;
        surface.grid_ = grid;
        return surface;
    }

    // What the user typed; "" for the built-in function.
    const std::string &Typed() const { return text_; }

    // The surface as a formula: what was typed, or the built-in function's own formula.
    std::string_view FormulaText() const { return IsBuiltIn() ? kBuiltInFormula : text_; }

    // The view window's caption for this surface; it names the grid when it is not 50 x 50.
    std::string Caption() const;

  private:
    std::shared_ptr<TSurfaceFunction> sampler_;
    std::string text_;
    TGrid grid_;
};
