#pragma once
// Whole letters of a UTF-8 text: a base character with the marks that belong to it (an accent, a
// Thai vowel or tone mark, a Hangul vowel or final jamo, a kana voicing mark), an emoji with its
// modifiers, variation selectors, tags and the characters joined to it by a zero-width joiner. A
// cut between two such letters never parts a letter from its marks.
#include <string_view>

namespace common {

// Whether a letter ends at byte `at` of the text (a character boundary): true at its start and its
// end, false before a mark or a joined character.
bool endsLetter(std::string_view text, size_t at);

// The first `count` characters of the text, counted as charCount counts them, with the marks and
// joined characters that belong to the last of them.
std::string_view headOfWholeLetters(std::string_view text, size_t count);

} // namespace common
