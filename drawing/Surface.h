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

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "SurfaceFunction.h"
#include "real6.h"

// A surface's function as the sweep samples it: not owning it, one pointer, so that the loop
// keeps it in a register and passes the 6-byte reals straight on (a TSurface in the loop, or one
// more layer that passes them by value, costs 10 to 13 instructions a sample, 50000 a Start).
class TSurfaceSampler {
  public:
    explicit TSurfaceSampler(TSurfaceFunction *typed) : typed_(typed) {}

    // z = f(x, y) with x and y through Real6 and the result widened back: the typed function's,
    // or FunctionZ's when there is none. Throws FloatFault as the typed function does.
    double Z(double x, double y) const {
        const Real6 x6 = Real6::FromDouble(x);
        const Real6 y6 = Real6::FromDouble(y);
        return (typed_ != nullptr ? typed_->Z(x6, y6) : FunctionZ(x6, y6)).ToDouble();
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

    // What the user typed; "" for the built-in function.
    const std::string &Typed() const { return text_; }

    // The surface as a formula: what was typed, or the built-in function's own formula.
    std::string_view FormulaText() const { return IsBuiltIn() ? kBuiltInFormula : text_; }

    // The view window's caption for this surface.
    std::string Caption() const;

  private:
    std::shared_ptr<TSurfaceFunction> sampler_;
    std::string text_;
};
