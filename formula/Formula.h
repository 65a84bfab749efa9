#pragma once
// A surface typed as a formula: z = f(x, y), compiled once by muParser and sampled by the sweep in
// place of the built-in function.
//
// The language: x and y; numbers as the panel's fields read them ("2.5", ".5", "3e1"); the
// operators + - * / ^ (power, right to left: 2^3^2 = 512) and ** (the same power: 2**3**2 = 512,
// 2^3**2 = 512), unary minus and plus (below the power: -x^2 = -(x^2) = -x**2) and parentheses;
// the constants pi and e; the functions of one argument sin cos tan asin acos atan sinh cosh tanh
// exp ln (natural) log (base 10) sqrt abs floor ceil sgn (-1, 0 or 1 by the sign), and of two,
// separated by a comma, atan2(y, x) (the angle of the point (x, y)), min(a, b), max(a, b),
// hypot(a, b) (sqrt(a^2+b^2) without overflow in between) and mod(a, b) (the remainder of a / b
// with the sign of a, as C's fmod: mod(7, 3) = 1, mod(-7, 3) = -1, mod(7, -3) = 1, mod(7.5, 2) =
// 1.5, mod(x, 0) is an invalid operation). Each function is the C library's routine for double
// (sgn aside, which has none): min and max are fmin and fmax, so beside a value that is not a
// number they give the other.
//
//   TFormula("x^2-y^2").Z(3, 1)   -> 8
//   TFormula("exp(-x^2-y^2)*cos(4*x^2+2*y^2)").Z(x, y) -> FunctionZ(x, y), bit for bit
//   TFormula("atan2(y, x)").Z(-1, 0) -> pi
//   TFormula("1/x").Z(0, 1)       -> throws FloatFault(DivisionByZero)
//   TFormula("sqrt(x)").Z(-1, 0)  -> throws FloatFault(InvalidOperation)
//   TFormula("exp(x)").Z(1000, 0) -> throws FloatFault(Overflow)
//   TFormula("foo(x)")            -> throws TFormulaError: Unknown name "foo" at character 1 ...
//   TFormula("sin(x")             -> throws TFormulaError: Missing ")" at character 6 for the "("
//                                    at character 4
//   TFormula("(x,y)")             -> throws TFormulaError: "," at character 3 is outside a
//                                    function's arguments

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Surface.h"
#include "SurfaceFunction.h"
#include "fault.h"
#include "real6.h"

class TCompiledFormula;

// The longest formula taken, in characters.
inline constexpr std::size_t kMaxFormulaLength = 1000;

// A text that is not a formula. what() says what is wrong and where, in one line of at most a
// few hundred characters whatever the text; Position() is the 1-based character it names, or 0.
class TFormulaError : public std::runtime_error {
  public:
    TFormulaError(const std::string &message, int position)
        : std::runtime_error(message), position_(position) {}

    int Position() const { return position_; }

  private:
    int position_;
};

class TFormula final : public TSurfaceFunction {
  public:
    // Compiles the text; throws TFormulaError when it is not a formula.
    explicit TFormula(std::string_view text);
    ~TFormula() override;

    TFormula(const TFormula &) = delete; // the compiled code points at x_ and y_
    TFormula &operator=(const TFormula &) = delete;

    const std::string &Text() const { return text_; }

    // f(x, y) through Real6: a value that is not a number, infinite or too large for Real6
    // throws FloatFault. Which fault the floating-point status flags of the evaluation tell:
    // division by zero before overflow before invalid operation; a value too large for Real6
    // that raised none is an overflow, as is an infinite number written in the formula. Allocates
    // nothing.
    Real6 Z(Real6 x, Real6 y) override;

    // Z's value widened to double, or NaN where Z would throw; reads no flags.
    //   TFormula("sqrt(1-x^2-y^2)").Sample(1, 1) -> NaN     .Sample(0, 0) -> 1
    double Sample(Real6 x, Real6 y) override;

  private:
    FaultKind FaultOfSample();

    std::string text_;
    double x_ = 0.0;
    double y_ = 0.0;
    std::unique_ptr<TCompiledFormula> parser_;  // optimised: what Z evaluates
    std::unique_ptr<TCompiledFormula> checker_; // the same formula without constant folding, so
                                                // that a fault of a constant part (1/0) raises
                                                // its flag again
};

// The surface of a compiled formula, its typed text with it; the built-in surface for null.
//   SurfaceOf(std::make_shared<TFormula>("x^2-y^2")).Caption() -> "Center Projection of z=x^2-y^2"
TSurface SurfaceOf(std::shared_ptr<TFormula> formula);
