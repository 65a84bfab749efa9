// A formula typed for the surface, from arbitrary bytes: compiled, then sampled at a few points.
//
//  - compiling either succeeds or gives a TFormulaError whose message is one line of at most
//    kMaxMessage bytes and whose position lies within the text (0 when it names none), in the
//    program's words: none of muParser's own ("position", "expression", "token", "Internal")
//    outside what it quotes of the text;
//  - the same text compiles to the same outcome twice;
//  - every sample gives a Real6 or one of the three faults, the same on a second evaluation and
//    from a second compilation of the text (no state carried from sample to sample).
//
// Never a crash, a sanitizer report or a hang (libFuzzer's -timeout catches the last).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Formula.h"
#include "fault.h"
#include "fuzz_check.h"

namespace {

constexpr std::size_t kMaxMessage = 400;

struct Outcome {
    std::optional<Real6> value;
    std::optional<FaultKind> fault;

    bool operator==(const Outcome &) const = default;
};

Outcome Sample(TFormula &formula, double x, double y) {
    Outcome outcome;
    try {
        outcome.value = formula.Z(Real6::FromDouble(x), Real6::FromDouble(y));
    } catch (const FloatFault &fault) {
        outcome.fault = fault.Kind();
    }
    return outcome;
}

// What compiling the text gives: the formula, or the message and position of its error.
struct Compiled {
    std::unique_ptr<TFormula> formula;
    std::string message;
    int position = 0;
};

Compiled Compile(std::string_view text) {
    Compiled compiled;
    try {
        compiled.formula = std::make_unique<TFormula>(text);
    } catch (const TFormulaError &error) {
        compiled.message = error.what();
        compiled.position = error.Position();
    }
    return compiled;
}

// The message without what it quotes: the parts in "..." are the user's text.
std::string Unquoted(const std::string &message) {
    std::string words;
    bool quoted = false;
    for (const char c : message) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            words += c;
        }
    }
    return words;
}

constexpr double kPoints[][2] = {
    {0,     0   },
    {1,     -2  },
    {-2.5,  2.5 },
    {0.1,   1e10},
    {-1e30, 3   },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Compiled first = Compile(text);
    const Compiled second = Compile(text);
    FUZZ_CHECK((first.formula == nullptr) == (second.formula == nullptr) &&
                   first.message == second.message && first.position == second.position,
               "two compilations of %zu bytes differ: \"%s\" / \"%s\"", size, first.message.c_str(),
               second.message.c_str());
    if (first.formula == nullptr) {
        FUZZ_CHECK(!first.message.empty() && first.message.size() <= kMaxMessage &&
                       first.message.find('\n') == std::string::npos,
                   "message of %zu bytes: \"%s\"", first.message.size(), first.message.c_str());
        const std::string words = Unquoted(first.message); // the user's own text aside
        for (const char *theirs : {"position", "expression", "token", "Internal"}) {
            FUZZ_CHECK(words.find(theirs) == std::string::npos, "muParser's wording in \"%s\"",
                       first.message.c_str());
        }
        FUZZ_CHECK(first.position >= 0 && static_cast<std::size_t>(first.position) <= size + 1,
                   "position %d in a text of %zu bytes", first.position, size);
        return 0;
    }
    for (const auto &point : kPoints) {
        const Outcome once = Sample(*first.formula, point[0], point[1]);
        FUZZ_CHECK(Sample(*first.formula, point[0], point[1]) == once,
                   "(%g, %g): a second evaluation differs", point[0], point[1]);
        FUZZ_CHECK(Sample(*second.formula, point[0], point[1]) == once,
                   "(%g, %g): a second compilation differs", point[0], point[1]);
    }
    return 0;
}
