#include "Formula.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <muParserDef.h>
#include <stdexcept>
#include <vector>

#include "TextConversion.h"
#include "formula_module.h"
#include "quoted_text.h"
#include "stage_module.h"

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

// sgn(v): -1, 0 or 1 by the sign of v (0 for -0 too); not a number stays one.
double Sgn(double v) {
    if (v > 0) {
        return 1.0;
    }
    if (v < 0) {
        return -1.0;
    }
    return v == 0 ? 0.0 : v;
}

double Floor(double v) { return std::floor(v); }

double Ceil(double v) { return std::ceil(v); }

double Atan2(double y, double x) { return std::atan2(y, x); }

double Min(double a, double b) { return std::fmin(a, b); }

double Max(double a, double b) { return std::fmax(a, b); }

double Hypot(double a, double b) { return std::hypot(a, b); }

// The remainder with the sign of a, as C's fmod: mod(7, 3) = 1, mod(-7, 3) = -1.
double Mod(double a, double b) { return std::fmod(a, b); }

double Minus(double v) { return -v; }

double Plus(double v) { return v; }

// One row per function.
using TFunctionRow = TFormulaFunction;

constexpr TFunctionRow kFunctions[] = {
    {"sin",   "sin(x)",      Sin,     nullptr},
    {"cos",   "cos(x)",      Cos,     nullptr},
    {"tan",   "tan(x)",      Tan,     nullptr},
    {"asin",  "asin(x)",     Asin,    nullptr},
    {"acos",  "acos(x)",     Acos,    nullptr},
    {"atan",  "atan(x)",     Atan,    nullptr},
    {"sinh",  "sinh(x)",     Sinh,    nullptr},
    {"cosh",  "cosh(x)",     Cosh,    nullptr},
    {"tanh",  "tanh(x)",     Tanh,    nullptr},
    {"exp",   "exp(x)",      Exp,     nullptr},
    {"ln",    "ln(x)",       Ln,      nullptr},
    {"log",   "log(x)",      Log,     nullptr},
    {"sqrt",  "sqrt(x)",     Sqrt,    nullptr},
    {"abs",   "abs(x)",      Abs,     nullptr},
    {"atan2", "atan2(y, x)", nullptr, Atan2  },
    {"min",   "min(a, b)",   nullptr, Min    },
    {"max",   "max(a, b)",   nullptr, Max    },
    {"floor", "floor(x)",    Floor,   nullptr},
    {"ceil",  "ceil(x)",     Ceil,    nullptr},
    {"sgn",   "sgn(x)",      Sgn,     nullptr},
    {"hypot", "hypot(a, b)", nullptr, Hypot  },
    {"mod",   "mod(a, b)",   nullptr, Mod    },
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of the language: ASCII letters (names, and the exponent of a number), digits,
// blanks, the operators, parentheses, the comma between arguments and the decimal point.
// muParser's further operators (comparisons, logic, assignment, the conditional) are left out by
// refusing their characters.
bool IsFormulaCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
           std::string_view(" +-*/^(),._").find(c) != std::string_view::npos;
}

// A number where the formula stands, as long as the fields' scanner reads one (NumberLength:
// "2e" is 2 followed by the constant e). Its value is what TextToReal reads, stored as double,
// as the fields' numbers are; one beyond the range is infinite, so that a sample using it faults
// with an overflow as such a field does.
int ReadNumber(const char *text, int *position, double *value) {
    const std::size_t n = NumberLength(text);
    if (n == 0) {
        return 0;
    }
    try {
        *value = static_cast<double>(TextToReal(std::string_view(text, n)).Value);
    } catch (const FloatFault &) { // beyond even the extended range
        *value = HUGE_VAL;
    }
    *position += static_cast<int>(n);
    return 1;
}

const TFunctionRow *FunctionNamed(std::string_view name) {
    const auto *row =
        std::find_if(std::begin(kFunctions), std::end(kFunctions),
                     [name](const TFunctionRow &function) { return name == function.name; });
    return row == std::end(kFunctions) ? nullptr : row;
}

// The names of the language as the "Unknown name" message lists them.
std::string NamesOfTheLanguage() {
    std::string names = "x, y, pi, e";
    for (const TFunctionRow &row : kFunctions) {
        names += std::string(", ") + row.name;
    }
    return names;
}

// "**" is the power operator "^" written as other plotting tools write it. muParser is handed
// "^ " in its place: the very operator, so x**3 and x^3 compile to the same code, and the same
// length, so every position muParser names is the user's character.
std::string WithCaretPowers(std::string text) {
    for (std::size_t at = text.find("**"); at != std::string::npos; at = text.find("**", at)) {
        text.replace(at, 2, "^ ");
    }
    return text;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

// The 0-based index just after the last character before at that is not a blank.
std::size_t BlanksBefore(std::string_view text, std::size_t at) {
    while (at > 0 && text[at - 1] == ' ') {
        --at;
    }
    return at;
}

// The last character before 0-based index at that is not a blank, or '\0' at the start.
char CharacterBefore(std::string_view text, std::size_t at) {
    at = BlanksBefore(text, at);
    return at == 0 ? '\0' : text[at - 1];
}

// Whether the "(" at 0-based index at opens a function's arguments: a function's name stands
// right before it, blanks between allowed.
bool OpensArguments(std::string_view text, std::size_t at) {
    at = BlanksBefore(text, at);
    std::size_t start = at;
    while (start > 0 && IsNameCharacter(text[start - 1])) {
        --start;
    }
    return FunctionNamed(text.substr(start, at - start)) != nullptr;
}

// The parentheses of the text read from the left: the "(" the text leaves open last (the one a
// ")" at the end would close) and the first "," that stands outside a function's arguments, each
// as a 1-based character or 0 when there is none.
struct TParentheses {
    int unclosed = 0;
    int looseComma = 0;
};

TParentheses ParenthesesOf(std::string_view text) {
    struct TOpen {
        std::size_t at;
        bool arguments;
    };

    std::vector<TOpen> open;
    TParentheses found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back({i, OpensArguments(text, i)});
        } else if (text[i] == ')' && !open.empty()) {
            open.pop_back();
        } else if (text[i] == ',' && found.looseComma == 0 &&
                   (open.empty() || !open.back().arguments)) {
            found.looseComma = static_cast<int>(i + 1);
        }
    }
    if (!open.empty()) {
        found.unclosed = static_cast<int>(open.back().at + 1);
    }
    return found;
}

// The 1-based character an error names, or 0: muParser counts from 0 and names a missing
// parenthesis or the end beyond the text, which is the character after the last.
int PositionOf(const TCompileError &error, std::size_t size) {
    if (error.position < 0) {
        return 0;
    }
    return static_cast<int>(std::min(static_cast<std::size_t>(error.position) + 1, size + 1));
}

// What is wrong with the text, in our words, from muParser's error: its code says what it found
// and its position where; the text itself tells which parenthesis is open, which comma stands
// alone and which operator the user typed ("**" where muParser saw "^").
TFormulaError ErrorOf(const TCompileError &error, const std::string &text) {
    const int position = PositionOf(error, text.size());
    const std::string at = " at character " + std::to_string(position);
    const std::size_t index = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
    const auto error_at = [position](const std::string &message) {
        return TFormulaError(message, position);
    };
    const auto unexpected = [&at, &error_at](const char *what, const std::string &token) {
        return error_at("Unexpected " + std::string(what) + " " + Quoted(token) + at +
                        ": an operator must stand before it");
    };
    std::string token = error.token;
    token.erase(token.find_last_not_of(' ') + 1); // muParser ends the text with a blank
    const TFunctionRow *function = FunctionNamed(token);
    const TParentheses parentheses = ParenthesesOf(text);

    switch (error.code) {
    case mu::ecEMPTY_EXPRESSION:
        return TFormulaError("The formula is empty", 0);
    case mu::ecUNASSIGNABLE_TOKEN:
        if (function != nullptr) {
            const std::size_t after = text.find_first_not_of(' ', index + token.size());
            if (after != std::string::npos && text[after] == '(') { // "sin(x)cos(y)"
                return unexpected("function", token);
            }
            return error_at(
                "The function \"" + token + "\"" + at +
                (function->one != nullptr ? " needs its argument" : " needs its arguments") +
                " in parentheses: " + function->usage);
        }
        return error_at("Unknown name " + Quoted(token) + at + " (the names are " +
                        NamesOfTheLanguage() + ")");
    case mu::ecUNEXPECTED_OPERATOR:
        return error_at("Unexpected operator \"" +
                        std::string(text.compare(index, 2, "**") == 0 ? "**" : token) + "\"" + at);
    case mu::ecUNEXPECTED_EOF:
        return error_at("Unexpected end of formula" + at);
    case mu::ecUNEXPECTED_ARG_SEP:
        if (index == static_cast<std::size_t>(parentheses.looseComma - 1)) {
            return error_at("\",\"" + at + " is outside a function's arguments");
        }
        return error_at("Missing argument before the \",\"" + at);
    case mu::ecUNEXPECTED_ARG: // "(x,y)": muParser names the end of the parentheses
        if (parentheses.looseComma > 0) {
            return TFormulaError("\",\" at character " + std::to_string(parentheses.looseComma) +
                                     " is outside a function's arguments",
                                 parentheses.looseComma);
        }
        break;
    case mu::ecUNEXPECTED_VAL:
        return unexpected("value", token);
    case mu::ecUNEXPECTED_VAR:
        return error_at("Unexpected variable " + Quoted(token) + at);
    case mu::ecUNEXPECTED_FUN:
        return unexpected("function", token);
    case mu::ecUNEXPECTED_PARENS:
        if (token == ")") {
            const char before = CharacterBefore(text, index);
            if (before == ',') {
                return error_at("Missing argument before the \")\"" + at);
            }
            if (before == '(') {
                return error_at("Nothing between the parentheses" + at);
            }
            if (std::string_view("+-*/^").find(before) != std::string_view::npos) {
                return error_at("Missing value before the \")\"" + at);
            }
        }
        if (token == "(") { // after a value: "x(2)", "(x)(y)"
            return unexpected("parenthesis", token);
        }
        return error_at("Unexpected parenthesis \"" + token + "\"" + at);
    case mu::ecMISSING_PARENS:
        if (parentheses.unclosed == 0) {
            break;
        }
        return error_at("Missing \")\"" + at + " for the \"(\" at character " +
                        std::to_string(parentheses.unclosed));
    case mu::ecTOO_FEW_PARAMS:
        return error_at("Too few parameters for function \"" + token + "\"" + at);
    case mu::ecTOO_MANY_PARAMS:
        return error_at("Too many parameters for function \"" + token + "\"" + at +
                        ": it is written " + (function != nullptr ? function->usage : token));
    case mu::ecINTERNAL_ERROR: // a sign with nothing after it, "x+-"
        if (position == static_cast<int>(text.size()) + 1) {
            return error_at("Unexpected end of formula" + at);
        }
        break;
    default:
        break;
    }
    return error_at("The formula cannot be read" + at);
}

// The formula module, loaded by the first formula compiled; a module that cannot be loaded makes
// every formula an error that says why.
const TFormulaEntry &FormulaEntry() {
    try {
        static const tk::TStageModule module(SURFACE3D_FORMULA_MODULE, kFormulaEntryName,
                                             "the formula stage");
        return *static_cast<const TFormulaEntry *>(module.Entry());
    } catch (const std::runtime_error &error) {
        throw TFormulaError(error.what(), 0);
    }
}

// The language as the module is handed it.
constexpr TFormulaLanguage kLanguage{kFunctions, Minus, Plus, ReadNumber};

// The text compiled by the module, folding constant parts when `optimise`; throws TFormulaError
// when it is not a formula.
std::unique_ptr<TCompiledFormula> Compiled(const std::string &text, double *x, double *y,
                                           bool optimise) {
    TCompileError error;
    std::unique_ptr<TCompiledFormula> compiled =
        FormulaEntry().compile(WithCaretPowers(text), x, y, optimise, kLanguage, error);
    if (!compiled) {
        throw ErrorOf(error, text);
    }
    if (compiled->Results() != 1) {
        throw TFormulaError("A comma outside a function's parentheses: the formula must give "
                            "one value",
                            0);
    }
    return compiled;
}

} // namespace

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
    parser_ = Compiled(text_, &x_, &y_, true);
    checker_ = Compiled(text_, &x_, &y_, false);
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

double TFormula::Sample(Real6 x, Real6 y) {
    x_ = x.ToDouble();
    y_ = y.ToDouble();
    const double z = parser_->Eval();
    if (!(std::fabs(z) < Real6::kOverflowFrom)) { // NaN, infinite or beyond Real6: a hole
        return std::numeric_limits<double>::quiet_NaN();
    }
    return Real6::FromDouble(z).ToDouble();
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
