#pragma once
// Characters of a UTF-8 text beside what text.h counts and cuts (charCount, leftChars): letter
// case in every script, and heads of a text that end after a whole character.
//
// lcase, ucase, iequals and keyOf (text.h) change and ignore the case of every letter that has
// one, in any script ("ÖL" -> "öl", "Ωμέγα" -> "ΩΜΈΓΑ"); other characters, and bytes that are no
// whole character, stay as they are.
#include <string>
#include <string_view>

namespace common {

// The form under which texts that differ only in case are one ("Öl", "ÖL" and "öl"; "ΟΔΟΣ" and
// "οδος"): the key of a lookup that ignores case, as iequals and keyOf compare.
std::string foldcase(std::string_view text);

// The first `count` characters of the text, as a view of it (leftChars without the copy).
std::string_view headChars(std::string_view text, size_t count);

// The longest head of the text within `bytes` bytes that ends after a whole character: for limits
// counted in bytes, such as a file name's.
std::string_view headWithinBytes(std::string_view text, size_t bytes);

} // namespace common
