#include "common/utf8.h"

#include <cstdint>
#include <cstring>

namespace common {

namespace {

// The length of the well-formed UTF-8 character at `at`, 0 when the bytes there are not one.
size_t characterAt(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 1;
    unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    return length;
}

bool isAllowedControl(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

// U+FFFE and U+FFFF, the two noncharacters XML 1.0 leaves out, as UTF-8.
bool isNoncharacter(std::string_view text, size_t at, size_t length)
{
    return length == 3 && static_cast<unsigned char>(text[at]) == 0xEF &&
           static_cast<unsigned char>(text[at + 1]) == 0xBF &&
           static_cast<unsigned char>(text[at + 2]) >= 0xBE;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

Character characterOf(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = characterAt(text, at);
    if (length == 0) return {lead, 1, false};
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length; ++k)
        point = (point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return {point, length, true};
}

void appendCharacter(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool isUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = characterAt(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

bool isXmlChars(std::string_view text)
{
    constexpr std::uint64_t blanks = 0x2020202020202020, highBits = 0x8080808080808080;
    for (size_t at = 0; at < text.size();) {
        // Eight bytes at once while none is a control character or past ASCII: a whole plan file
        // is asked about, and it is nearly all such bytes.
        if (text.size() - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            // No byte below the blank (the first term) and none past ASCII (the second); else the
            // bytes are taken one by one below.
            if (!((((word - blanks) & ~word) | word) & highBits)) {
                at += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x80) {
            ++at;
            continue;
        }
        if (c < 0x20 && !isAllowedControl(c)) return false;
        const size_t length = characterAt(text, at);
        if (length == 0 || isNoncharacter(text, at, length)) return false;
        at += length;
    }
    return true;
}

std::string toXmlChars(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 && !isAllowedControl(c)) {
            out += ' ';
            ++at;
            continue;
        }
        const size_t length = characterAt(text, at);
        if (length == 0) {
            out += kReplacement;
            ++at;
        } else {
            if (isNoncharacter(text, at, length))
                out += kReplacement;
            else
                out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

} // namespace common
