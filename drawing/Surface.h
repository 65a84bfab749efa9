#pragma once
// The surface a drawing samples: the built-in function (FunctionZ) or a formula the user typed,
// with the texts that name it. A value: copies share the formula's compiled code, so a run that
// keeps a copy keeps drawing its surface when another is chosen meanwhile.
//
//   TSurface()                      -> Z = FunctionZ, Typed() "", FormulaText() kBuiltInFormula,
//                                      Caption() "Center Projection of z=f(x,y)"
//   TSurface(saddle, "x^2-y^2")     -> Z = saddle->Z, Typed() and FormulaText() "x^2-y^2",
//                                      Caption() "Center Projection of z=x^2-y^2"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "SurfaceFunction.h"
#include "real6.h"

class TSurface {
  public:
    // The built-in function.
    TSurface() = default;

    // A typed formula: `sampler` computes it (not null), `text` is what was typed.
    TSurface(std::shared_ptr<TSurfaceFunction> sampler, std::string text)
        : sampler_(std::move(sampler)), text_(std::move(text)) {}

    bool IsBuiltIn() const { return sampler_ == nullptr; }

    // z = f(x, y); throws FloatFault as the formula does (FunctionZ never faults).
    Real6 Z(Real6 x, Real6 y) const {
        return sampler_ != nullptr ? sampler_->Z(x, y) : FunctionZ(x, y);
    }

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
