#pragma once
// Whether a text can go into a JSON text as it is, and the one rule for texts that go into XML or
// reach the text shaper.
#include <string>
#include <string_view>

namespace common {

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
