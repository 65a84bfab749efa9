#pragma once
// A file name of ASCII characters as the programs' messages quote it, worked out apart from the
// programs' code: whole up to 40 characters, else "…" and its last 40; a newline as "\n".

#include <string>

inline std::string ShownName(const std::string &name) {
    constexpr std::size_t kShown = 40;
    const std::string kept =
        name.size() <= kShown ? name : "\u2026" + name.substr(name.size() - kShown);
    std::string shown;
    for (const char c : kept) {
        shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return "\"" + shown + "\"";
}
