#include "Formula.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <muParserBase.h>
#include <numbers>

#include "TextConversion.h"

namespace {

// The functions of the language, each the C library's routine for double: the built-in function
// samples exp and cos with these very routines, so its formula gives its values bit for bit.
double Sin(double v) { return std::sin(v); }

double Cos(double v) { return std::cos(v); }

double Tan(double v) { return std::tan(v); }

double Asin(double v) { return std::asin(v); }

double Acos(double v) { return std::acos(v); }

double Atan(double v) { return std::atan(v); }

double Sinh(double v) { return std::sinh(v); }

double Cosh(double v) { return std::cosh(v); }

double Tanh(double v) { return std::tanh(v); }

double Exp(double v) { return std::exp(v); }

double Ln(double v) { return std::log(v); }

double Log(double v) { return std::log10(v); }

double Sqrt(double v) { return std::sqrt(v); }

double Abs(double v) { return std::fabs(v); }

double Minus(double v) { return -v; }

double Plus(double v) { return v; }

struct TFunctionRow {
    const char *name;
    double (*function)(double);
};

constexpr TFunctionRow kFunctions[] = {
    {"sin",  Sin },
    {"cos",  Cos },
    {"tan",  Tan },
    {"asin", Asin},
    {"acos", Acos},
    {"atan", Atan},
    {"sinh", Sinh},
    {"cosh", Cosh},
    {"tanh", Tanh},
    {"exp",  Exp },
    {"ln",   Ln  },
    {"log",  Log },
    {"sqrt", Sqrt},
    {"abs",  Abs },
};

constexpr const char *kNames = "x, y, pi, e, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, "
                               "exp, ln, log, sqrt, abs";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of the language: ASCII letters (names, and the exponent of a number), digits,
// blanks, the operators, parentheses, the comma between arguments and the decimal point.
// muParser's further operators (comparisons, logic, assignment, the conditional) are left out by
// refusing their characters.
bool IsFormulaCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
           std::string_view(" +-*/^(),._").find(c) != std::string_view::npos;
}

// A number where the formula stands: digits with an optional point, at least one digit, then an
// optional exponent that has digits ("2e" is 2 followed by the constant e). Its value is what
// TextToReal reads, stored as double, as the fields' numbers are; one beyond the range is
// infinite, so that a sample using it faults with an overflow as such a field does.
int ReadNumber(const char *text, int *position, double *value) {
    std::size_t n = 0;
    std::size_t digits = 0;
    for (; IsDigit(text[n]); ++n) {
        ++digits;
    }
    if (text[n] == '.') {
        for (++n; IsDigit(text[n]); ++n) {
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (text[n] == 'e' || text[n] == 'E') {
        std::size_t m = n + 1;
        if (text[m] == '+' || text[m] == '-') {
            ++m;
        }
        if (IsDigit(text[m])) {
            for (n = m; IsDigit(text[n]); ++n) {
            }
        }
    }
    try {
        *value = static_cast<double>(TextToReal(std::string_view(text, n)).Value);
    } catch (const FloatFault &) { // beyond even the extended range
        *value = HUGE_VAL;
    }
    *position += static_cast<int>(n);
    return 1;
}

// A token in a message: at most 40 characters, longer ones by their start and "...".
std::string Shortened(const std::string &token) {
    constexpr std::size_t kShown = 40;
    return token.size() <= kShown ? token : token.substr(0, kShown) + "\u2026";
}

// The 1-based character an error names, or 0: muParser counts from 0 and names a missing
// parenthesis beyond the end, which is the character after the last.
int PositionOf(const mu::ParserError &error, std::size_t size) {
    if (error.GetPos() < 0) {
        return 0;
    }
    return static_cast<int>(std::min(static_cast<std::size_t>(error.GetPos()) + 1, size + 1));
}

// muParser's message with its 0-based "position N" as our 1-based "character N", and a long
// token shortened.
std::string MessageOf(const mu::ParserError &error, std::size_t size) {
    const int position = PositionOf(error, size);
    std::string token = error.GetToken();
    if (error.GetCode() == mu::ecUNASSIGNABLE_TOKEN) {
        token.erase(token.find_last_not_of(' ') + 1); // muParser ends the text with a blank
        const bool function =
            std::any_of(std::begin(kFunctions), std::end(kFunctions),
                        [&token](const TFunctionRow &row) { return token == row.name; });
        if (function) {
            return "The function \"" + token + "\" at character " + std::to_string(position) +
                   " needs its argument in parentheses: " + token + "(x)";
        }
        return "Unknown name \"" + Shortened(token) + "\" at character " +
               std::to_string(position) + " (the names are " + kNames + ")";
    }
    if (error.GetCode() == mu::ecEMPTY_EXPRESSION) {
        return "The formula is empty";
    }
    std::string message = error.GetMsg();
    if (token.size() > 40) {
        if (const std::size_t at = message.find(token); at != std::string::npos) {
            message.replace(at, token.size(), Shortened(token));
        }
    }
    for (const std::string muPosition : {"expression position ", "position "}) {
        const std::string named = muPosition + std::to_string(error.GetPos());
        if (const std::size_t at = message.find(named); at != std::string::npos) {
            message.replace(at, named.size(), "character " + std::to_string(position));
            break;
        }
    }
    if (const std::size_t at = message.find(" found at "); at != std::string::npos) {
        message.erase(at, 6); // one wording for every message: "... at character N"
    }
    if (!message.empty() && message.back() == '.') {
        message.pop_back();
    }
    return message;
}

} // namespace

// muParser's engine with the language above and nothing else: no default functions, constants
// or number syntax of its own.
class TFormula::TParser final : public mu::ParserBase {
  public:
    TParser(const std::string &text, double *x, double *y, bool optimise) {
        AddValIdent(ReadNumber);
        InitCharSets();
        InitFun();
        InitConst();
        InitOprt();
        EnableOptimizer(optimise);
        DefineVar("x", x);
        DefineVar("y", y);
        SetExpr(text);
        Eval(); // compiles; syntax errors show here
        if (GetNumResults() != 1) {
            throw TFormulaError("A comma outside a function's parentheses: the formula must give "
                                "one value",
                                0);
        }
    }

  private:
    void InitCharSets() override {
        DefineNameChars("0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        DefineOprtChars("+-*^/?<>=#!$%&|~'_");
        DefineInfixOprtChars("+-");
    }

    void InitFun() override {
        for (const TFunctionRow &row : kFunctions) {
            DefineFun(row.name, row.function);
        }
    }

    void InitConst() override {
        DefineConst("pi", std::numbers::pi);
        DefineConst("e", std::numbers::e);
    }

    void InitOprt() override {
        DefineInfixOprt("-", Minus);
        DefineInfixOprt("+", Plus);
    }
};

TFormula::TFormula(std::string_view text) : text_(text) {
    if (text_.size() > kMaxFormulaLength) {
        throw TFormulaError(
            "The formula is longer than " + std::to_string(kMaxFormulaLength) + " characters", 0);
    }
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (!IsFormulaCharacter(text_[i])) { // every character before it is one byte
            throw TFormulaError("Character " + std::to_string(i + 1) +
                                    " cannot stand in a formula: it may hold only letters, "
                                    "digits, blanks, + - * / ^ ( ) , and .",
                                static_cast<int>(i + 1));
        }
    }
    try {
        parser_ = std::make_unique<TParser>(text_, &x_, &y_, true);
        checker_ = std::make_unique<TParser>(text_, &x_, &y_, false);
    } catch (const mu::ParserError &error) {
        throw TFormulaError(MessageOf(error, text_.size()), PositionOf(error, text_.size()));
    }
}

TFormula::~TFormula() = default;

Real6 TFormula::Z(Real6 x, Real6 y) {
    x_ = x.ToDouble();
    y_ = y.ToDouble();
    const double z = parser_->Eval();
    if (!std::isfinite(z)) {
        throw FloatFault(FaultOfSample());
    }
    return Real6::FromDouble(z); // throws Overflow from the Real6 limit on
}

// Evaluates the sample again with the flags cleared and reads them: the flags are touched only
// once a sample has failed, so a sample that succeeds costs no access to them.
FaultKind TFormula::FaultOfSample() {
    std::feclearexcept(FE_ALL_EXCEPT);
    const double z = checker_->Eval();
    const int flags = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if ((flags & FE_DIVBYZERO) != 0) {
        return FaultKind::DivisionByZero;
    }
    if ((flags & FE_OVERFLOW) != 0) {
        return FaultKind::Overflow;
    }
    if ((flags & FE_INVALID) != 0 || std::isnan(z)) {
        return FaultKind::InvalidOperation;
    }
    return FaultKind::Overflow; // an infinite number in the formula
}

TSurface SurfaceOf(std::shared_ptr<TFormula> formula) {
    if (!formula) {
        return {};
    }
    std::string text = formula->Text();
    return {std::move(formula), std::move(text)};
}
