#pragma once
// The formula stage's own shared module, libsurface3d-formula.so: muParser, which the formula
// compiles with, behind two entry points, loaded when the first formula is compiled. A program
// that is given no formula never loads muParser (nor the OpenMP runtime it pulls in): linked into
// the renderer they cost each start about 0.3 ms.
//
// The module holds no rule of the language: the functions, the number reader and the messages
// are the formula's own (Formula.cpp), handed in or made from the error the module reports.

#include <memory>
#include <span>
#include <string>

// One function of the language: its name, how it is written (for the messages) and its routine,
// of one argument or of two.
struct TFormulaFunction {
    const char *name;
    const char *usage;
    double (*one)(double);
    double (*two)(double, double);
};

// What the module is given to compile a formula. Reads a number where the text stands as
// muParser's value reader does: 1 and the characters it took added to *position, else 0.
using TNumberReader = int (*)(const char *text, int *position, double *value);

struct TFormulaLanguage {
    std::span<const TFormulaFunction> functions;
    double (*minus)(double); // the signs before a value
    double (*plus)(double);
    TNumberReader readNumber;
};

// A formula compiled: its value for the variables' values now.
class TCompiledFormula {
  public:
    virtual ~TCompiledFormula() = default;
    virtual double Eval() = 0;
    virtual int Results() const = 0; // the values the text gives: 1 for a formula
};

// muParser's reason for refusing a text: its error code (mu::EErrorCodes), the 0-based position
// it names (-1 for none) and the token there.
struct TCompileError {
    int code = 0;
    int position = -1;
    std::string token;
};

struct TFormulaEntry {
    // Compiles `text` with the variables x and y read from *x and *y at each Eval, constant parts
    // folded when `optimise`; null with `error` filled when muParser refuses the text.
    std::unique_ptr<TCompiledFormula> (*compile)(const std::string &text, double *x, double *y,
                                                 bool optimise, const TFormulaLanguage &language,
                                                 TCompileError &error);
};

// The entry's name in the module.
inline constexpr const char *kFormulaEntryName = "surface3d_formula_entry";
