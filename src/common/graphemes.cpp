#include "common/graphemes.h"

#include "common/characters.h"

#include <cstdint>

namespace common {

namespace {

// The character starting at `at` and its length in bytes; a byte that starts none is one character.
char32_t decodeAt(std::string_view text, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    size_t need = first < 0x80             ? 0
                  : (first & 0xE0) == 0xC0 ? 1
                  : (first & 0xF0) == 0xE0 ? 2
                  : (first & 0xF8) == 0xF0 ? 3
                                           : 0;
    if (at + need >= text.size()) need = 0;
    char32_t code = need == 0 ? first : need == 1 ? first & 0x1F : need == 2 ? first & 0x0F : first & 0x07;
    length = 1;
    for (size_t i = 1; i <= need; ++i) {
        if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80) return first;
        code = (code << 6) | (byte(at + i) & 0x3F);
        ++length;
    }
    return code;
}

struct Range {
    char32_t first, last;
};

// The marks and extenders that belong to the character before them, in the scripts the plans use:
// combining diacritics, Hebrew points, Arabic vowels, the Indic signs, Thai and Lao vowels above
// and below with their tone marks (and SARA AM), Hangul medial and final jamo, kana voicing marks,
// variation selectors, emoji modifiers and tags.
constexpr Range kExtenders[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05BF},   {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7},   {0x0610, 0x061A},   {0x064B, 0x065F},   {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4},   {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x0900, 0x0903},
    {0x093A, 0x093C}, {0x093E, 0x094F},   {0x0951, 0x0957},   {0x0962, 0x0963},   {0x0981, 0x0983},
    {0x09BC, 0x09BC}, {0x09BE, 0x09CD},   {0x09D7, 0x09D7},   {0x09E2, 0x09E3},   {0x0A01, 0x0A03},
    {0x0A3C, 0x0A51}, {0x0A70, 0x0A71},   {0x0A75, 0x0A75},   {0x0A81, 0x0A83},   {0x0ABC, 0x0ABC},
    {0x0ABE, 0x0ACD}, {0x0B01, 0x0B03},   {0x0B3C, 0x0B3C},   {0x0B3E, 0x0B57},   {0x0B82, 0x0B82},
    {0x0BBE, 0x0BCD}, {0x0BD7, 0x0BD7},   {0x0C00, 0x0C04},   {0x0C3E, 0x0C56},   {0x0C81, 0x0C83},
    {0x0CBC, 0x0CBC}, {0x0CBE, 0x0CD6},   {0x0D00, 0x0D03},   {0x0D3E, 0x0D4D},   {0x0D57, 0x0D57},
    {0x0E31, 0x0E31}, {0x0E33, 0x0E3A},   {0x0E47, 0x0E4E},   {0x0EB1, 0x0EB1},   {0x0EB3, 0x0EBC},
    {0x0EC8, 0x0ECE}, {0x1160, 0x11FF},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},   {0x200C, 0x200C},
    {0x20D0, 0x20FF}, {0x302A, 0x302F},   {0x3099, 0x309A},   {0xD7B0, 0xD7FF},   {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

constexpr char32_t kJoiner = 0x200D;

bool extends(char32_t code)
{
    for (const Range& range : kExtenders)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

bool isRegionalIndicator(char32_t code)
{
    return code >= 0x1F1E6 && code <= 0x1F1FF;
}

} // namespace

bool endsLetter(std::string_view text, size_t at)
{
    if (at == 0 || at >= text.size()) return true;
    size_t length = 0;
    const char32_t next = decodeAt(text, at, length);
    if (extends(next) || next == kJoiner) return false;
    // The character before: a joiner joins what follows it; a flag is a pair of regional letters.
    size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const char32_t before = decodeAt(text, start, length);
    if (before == kJoiner) return false;
    if (isRegionalIndicator(before) && isRegionalIndicator(next)) {
        // Pairs from the first regional letter of the run: an odd count before `at` is half a flag.
        size_t count = 0;
        for (size_t i = start;;) {
            if (!isRegionalIndicator(decodeAt(text, i, length))) break;
            ++count;
            if (i == 0) break;
            size_t back = i - 1;
            while (back > 0 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80)
                --back;
            i = back;
        }
        return count % 2 == 0;
    }
    return true;
}

std::string_view headOfWholeLetters(std::string_view text, size_t count)
{
    size_t at = headChars(text, count).size();
    while (at < text.size() && !endsLetter(text, at)) {
        size_t length = 0;
        decodeAt(text, at, length);
        at += length;
    }
    return text.substr(0, at);
}

} // namespace common
