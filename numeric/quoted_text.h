#pragma once
// Texts as messages show them: a reason names the text it is about, and stays one line of a
// readable width whatever that text holds (a pasted page, a newline, a control byte).

#include <cstddef>
#include <string>
#include <string_view>

// A text longer than this many characters is shown by its start and "…".
inline constexpr std::size_t kShownCharacters = 40;

// The first kShownCharacters characters and "…", or the whole text when it is not longer. A
// character is a well-formed UTF-8 sequence, or one byte of a sequence that is not, so that the
// start kept is at most 4 * kShownCharacters bytes whatever the text, and no well-formed
// sequence is cut:
//   "abc" -> "abc"    41 x "\xC3\xA9" -> 40 x "\xC3\xA9" "…"    30000 x "\x94" -> 40 x "\x94" "…"
std::string Shortened(std::string_view text);

// The text shortened, then each control character (bytes 0 to 31 and 127) written as an escape:
// "\n", "\t", "\r", any other as "\x" and two hex digits. Every other byte stays as it is.
//   "1\n2" -> "1\\n2"    "a\tb" -> "a\\tb"    "\x01" -> "\\x01"    "-3,8" -> "-3,8"
std::string ShownText(std::string_view text);

// ShownText in double quotes, as a message quotes a text:
//   "abc" -> "\"abc\""    "a.png\n" -> "\"a.png\\n\""
std::string Quoted(std::string_view text);

// The last kShownCharacters characters after "…", or the whole text when it is not longer
// (characters as Shortened counts them):
//   "a.png" -> "a.png"    "/tmp/" + 40 x "x" + ".png" -> "…" + 36 x "x" + ".png"
std::string ShortenedFromStart(std::string_view text);

// A file name as a message quotes it: shortened from its start, so that the folder it is in
// and its extension stay in sight, then with its control characters escaped as ShownText does,
// in double quotes:
//   "out/a.png" -> "\"out/a.png\""    "a\nb.png" -> "\"a\\nb.png\""
std::string QuotedName(std::string_view name);
