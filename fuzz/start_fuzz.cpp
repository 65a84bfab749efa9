// Leaving a window-limit field, then one press of Start, from eleven arbitrary texts, headless:
// the upper y limit is derived, and the texts are checked, read and drawn as the control panel
// does it; every property of CheckedLeaveField and CheckedRun must hold. The derived text does
// not replace EditY2's, so that the fuzzer keeps control of all eleven texts.
//
// Like the program, the target keeps one view for all runs (a new 750 x 500 bitmap per input
// would cost more than the drawing); it is cleared and its canaries renewed before each input.
// A run sets every piece of state before it uses it, so an input gives the same outcome alone.
//
// Input: the texts in reading order (EditX1, EditX2, EditY1, EditY2, EditBoundX1, EditBoundX2,
// EditBoundY1, EditBoundY2, EditD, EditAlfa, EditBeta), separated by newlines or NUL bytes,
// neither of which the keyboard puts into an edit; fields the input does not reach keep their
// default texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "checked_run.h"
#include "fuzz_check.h"

namespace {

constexpr std::string_view kSeparators("\n\0", 2);

TParameterTexts TextsOf(std::string_view input) {
    TParameterTexts texts = kDefaultParameterTexts;
    for (std::string &text : texts) {
        const std::size_t end = input.find_first_of(kSeparators);
        text = std::string(input.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + 1);
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const TParameterTexts texts =
        TextsOf(std::string_view(reinterpret_cast<const char *>(data), size));
    static TGuardedView guarded;
    guarded.Reset();
    std::vector<std::string> leaving;
    CheckedLeaveField(guarded, texts, leaving);
    TRunOutcome outcome = CheckedRun(guarded, texts);
    outcome.broken.insert(outcome.broken.begin(), leaving.begin(), leaving.end());
    if (!outcome.broken.empty()) {
        std::string fields;
        for (const std::string &text : texts) {
            fields += "  [" + text + "]\n";
        }
        FUZZ_CHECK(outcome.broken.empty(), "%s (ended with '%s')\n%s",
                   outcome.broken.front().c_str(), outcome.message.c_str(), fields.c_str());
    }
    return 0;
}
