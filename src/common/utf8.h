#pragma once
// Whether a text can go into a JSON text as it is, and the one rule for texts that go into XML or
// reach the text shaper.
#include <string>
#include <string_view>

namespace common {

// The character at byte `at` and the bytes it takes. A byte that does not begin a whole character
// stands for itself (as a code point below 256) and takes one byte: nothing is lost or run together.
struct Character {
    char32_t point = 0;
    size_t length = 1;
    bool whole = false; // a well-formed UTF-8 character
};
Character characterOf(std::string_view text, size_t at);
// Appends the character as UTF-8.
void appendCharacter(std::string& out, char32_t point);

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isUtf8(std::string_view text);

// Whether every character of the text is one XML 1.0 allows: well-formed UTF-8, no control
// character but tab, line feed and carriage return, neither U+FFFE nor U+FFFF. The text shaper
// takes such texts too (a NUL makes it abort).
bool isXmlChars(std::string_view text);
// The text with every character XML 1.0 does not allow put right: a control character becomes a
// blank, U+FFFE, U+FFFF and each byte that does not belong to a whole UTF-8 character become
// U+FFFD, the replacement character. Everything else stays as it is.
std::string toXmlChars(std::string_view text);

} // namespace common
