#pragma once
// Upper and lower case of one character, for every script that has letter case: the simple,
// one-character mappings of the Unicode character database (ß keeps its case, İ lowers to i).
namespace common {

char32_t lowerOf(char32_t point);
char32_t upperOf(char32_t point);
// The form two characters share when they are the same letter but for case: the lower case, with
// the letters that have two lower forms (ς and σ, ſ and s) brought to one.
char32_t foldOf(char32_t point);

} // namespace common
