// One long session: a few hundred presses of Start on one view, as a person would make them over
// an afternoon, with texts drawn at random (fixed seed) from ordinary to extreme values and
// malformed texts among them. Between presses a window-limit field is left now and then, which
// derives the upper y limit as the panel does; during a run Start is pressed again now and then
// (a nested run). Every run must keep every property of CheckedRun; under the sanitizer build no
// memory error or undefined behaviour may show.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "checked_run.h"

namespace {

constexpr unsigned kSeed = 1973;
constexpr int kPresses = 500;
// Ends the soak early on a very slow machine; what ran until then still counts.
constexpr auto kTimeLimit = std::chrono::seconds(120);
constexpr double kNestedRunChance = 0.05;
constexpr double kLeaveFieldChance = 0.3;

class Texts {
  public:
    explicit Texts(unsigned seed) : random_(seed) {}

    // A text for one field: mostly a plain number of the field's usual size, else something
    // extreme, a copy of the default, or a malformed text.
    std::string For(TParameter field) {
        const int kind = Pick(0, 99);
        if (kind < 50) {
            return Number(Usual(field));
        }
        if (kind < 75) {
            return Extreme();
        }
        if (kind < 95) {
            return kDefaultParameterTexts[field];
        }
        return Malformed();
    }

    TParameterTexts Set() {
        TParameterTexts texts = kDefaultParameterTexts;
        const bool allRandom = Chance(0.3);
        for (const TField &row : kFields) {
            if (allRandom || Chance(0.25)) {
                texts[row.field] = For(row.field);
            }
        }
        if (Chance(0.05)) { // equal limits in one variable: a zero step
            texts[TParameter::EditBoundY2] = texts[TParameter::EditBoundY1];
        }
        return texts;
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  private:
    // The magnitude a field usually has: angles in degrees, a distance, limits.
    double Usual(TParameter field) {
        switch (field) {
        case TParameter::EditAlfa:
        case TParameter::EditBeta:
            return std::uniform_real_distribution(-400.0, 400.0)(random_);
        case TParameter::EditD:
            return std::uniform_real_distribution(-20.0, 40.0)(random_);
        default:
            return std::uniform_real_distribution(-12.0, 12.0)(random_);
        }
    }

    std::string Number(double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", Pick(0, 4), value);
        return text;
    }

    std::string Extreme() {
        static const char *const kTexts[] = {
            "0",     "-0",     "1e-300", "1e38",   "-1e38",   "1.7e38", "1.7014118346039186e38",
            "1e39",  "1e308",  "1e309",  "1e5000", "1e-5000", "3e-39",  "90",
            "-90",   "270",    "180",    "360",    "1e20",    "-1e20",  "0.5",
            "1e-12", "2.5e+10"};
        return kTexts[Pick(0, std::size(kTexts) - 1)];
    }

    std::string Malformed() {
        static const char *const kTexts[] = {"-2.5 ", "-3,8", "",   "abc", "1.2.3", "\t1",
                                             "--1",   "1e",   "  ", "+",   "1e+",   "0x10",
                                             "1 2",   "½",    "e",  "-.",  "1d5",   "NaN"};
        return kTexts[Pick(0, std::size(kTexts) - 1)];
    }

    std::mt19937 random_;
};

std::string Describe(const TParameterTexts &texts) {
    std::string description;
    for (const std::string &text : texts) {
        description += "[" + text + "] ";
    }
    return description;
}

TEST(Soak, EveryRunEndsInAPictureOrAKnownMessage) {
    Texts random(kSeed);
    TGuardedView guarded;
    int ends[4] = {};
    const auto start = std::chrono::steady_clock::now();
    int presses = 0;
    for (; presses < kPresses && std::chrono::steady_clock::now() - start < kTimeLimit; ++presses) {
        TParameterTexts texts = random.Set();
        if (random.Chance(kLeaveFieldChance)) {
            std::vector<std::string> broken;
            if (const auto y2 = CheckedLeaveField(guarded, texts, broken)) {
                texts[TParameter::EditY2] = *y2;
            }
            EXPECT_TRUE(broken.empty())
                << broken.front() << "\n  leaving a field, texts " << Describe(texts);
        }
        // Now and then Start is pressed again during the run, at a random curve.
        const int nestAt = random.Chance(kNestedRunChance) ? random.Pick(1, 100) : 0;
        const auto pressAgain = [&](int curve) {
            if (curve != nestAt) {
                return;
            }
            const TParameterTexts nestedTexts = random.Set();
            const TRunOutcome nested = CheckedRun(guarded, nestedTexts);
            ++ends[static_cast<int>(nested.end)];
            EXPECT_TRUE(nested.broken.empty())
                << nested.broken.front() << "\n  nested run, texts " << Describe(nestedTexts);
        };
        const TRunOutcome outcome = CheckedRun(guarded, texts, pressAgain);
        ++ends[static_cast<int>(outcome.end)];
        EXPECT_TRUE(outcome.broken.empty())
            << outcome.broken.front() << "\n  press " << presses << ", texts " << Describe(texts)
            << "\n  ended with '" << outcome.message << "'";
    }
    std::printf("%d presses: %d drawn, %d not a number, %d faults, %d abandoned\n", presses,
                ends[0], ends[1], ends[2], ends[3]);
    // A soak whose texts never lead to one of the ends would not be testing that end.
    EXPECT_GT(ends[static_cast<int>(TRunEnd::Drawn)], 0);
    EXPECT_GT(ends[static_cast<int>(TRunEnd::InvalidNumber)], 0);
    EXPECT_GT(ends[static_cast<int>(TRunEnd::Fault)], 0);
}

} // namespace
