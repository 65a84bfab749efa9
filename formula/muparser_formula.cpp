// The formula module's side: muParser's engine with the language it is handed and nothing else
// (no default functions, constants or number syntax of its own), and the one symbol the loader
// looks up in libsurface3d-formula.so.
#include <muParserBase.h>
#include <numbers>

#include "formula_module.h"

namespace {

class TParser final : public mu::ParserBase, public TCompiledFormula {
  public:
    TParser(const std::string &text, double *x, double *y, bool optimise,
            const TFormulaLanguage &language)
        : language_(language) {
        AddValIdent(language.readNumber);
        InitCharSets();
        InitFun();
        InitConst();
        InitOprt();
        EnableOptimizer(optimise);
        DefineVar("x", x);
        DefineVar("y", y);
        SetExpr(text);
        ParserBase::Eval(); // compiles; syntax errors show here
    }

    double Eval() override { return ParserBase::Eval(); }

    int Results() const override { return GetNumResults(); }

  private:
    void InitCharSets() override {
        DefineNameChars("0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        DefineOprtChars("+-*^/?<>=#!$%&|~'_");
        DefineInfixOprtChars("+-");
    }

    void InitFun() override {
        for (const TFormulaFunction &function : language_.functions) {
            if (function.one != nullptr) {
                DefineFun(function.name, function.one);
            } else {
                DefineFun(function.name, function.two);
            }
        }
    }

    void InitConst() override {
        DefineConst("pi", std::numbers::pi);
        DefineConst("e", std::numbers::e);
    }

    void InitOprt() override {
        DefineInfixOprt("-", language_.minus);
        DefineInfixOprt("+", language_.plus);
    }

    const TFormulaLanguage language_; // its table of functions outlives the parser
};

std::unique_ptr<TCompiledFormula> Compile(const std::string &text, double *x, double *y,
                                          bool optimise, const TFormulaLanguage &language,
                                          TCompileError &error) {
    try {
        return std::make_unique<TParser>(text, x, y, optimise, language);
    } catch (const mu::ParserError &refused) {
        error = {refused.GetCode(), refused.GetPos(), refused.GetToken()};
        return nullptr;
    }
}

} // namespace

extern "C" {
extern const TFormulaEntry surface3d_formula_entry;
const TFormulaEntry surface3d_formula_entry{&Compile};
}
