#include "common/text.h"

#include "common/characters.h"
#include "common/errors.h"
#include "common/lettercase.h"
#include "common/utf8.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace common {

std::string numberText(double number)
{
    if (number == 0) return "0";
    if (std::nearbyint(number) == number && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    std::string out = buffer;
    if (out.find('e') == std::string::npos && out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0')
            out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    return out;
}

std::string str(double number)
{
    std::string text = numberText(number);
    return number < 0 ? text : " " + text;
}

void appendStr(std::string& out, long whole)
{
    constexpr long wholeDigits = 1'000'000'000'000'000; // from here on str writes an exponent
    if (whole <= -wholeDigits || whole >= wholeDigits) {
        out += str(static_cast<double>(whole));
        return;
    }
    if (whole >= 0) out += ' ';
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
}

namespace {

// Length of the number at the start of the text (after blanks), 0 when there is none.
size_t scanNumber(std::string_view text, size_t at, double& value)
{
    size_t start = at;
    size_t i = at;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    const size_t length = i - start;
    // A whole number of up to 15 digits is exact in a double: its digits give the value strtod
    // gives, without a string made for it (plans and charts are read through here number by number).
    const bool sign = text[start] == '+' || text[start] == '-';
    if (digits <= 15 && length == digits + (sign ? 1 : 0)) {
        double whole = 0;
        for (size_t d = start + (sign ? 1 : 0); d < i; ++d)
            whole = whole * 10 + (text[d] - '0');
        value = text[start] == '-' ? -whole : whole;
        return length;
    }
    value = std::strtod(std::string(text.substr(start, length)).c_str(), nullptr);
    return length;
}

size_t skipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

} // namespace

double val(std::string_view text)
{
    double value = 0;
    if (scanNumber(text, skipBlanks(text, 0), value) == 0) return 0;
    return value;
}

bool isNumeric(std::string_view text)
{
    double value = 0;
    size_t at = skipBlanks(text, 0);
    size_t length = scanNumber(text, at, value);
    if (length == 0) return false;
    return skipBlanks(text, at + length) == text.size();
}

double roundHalfEven(double value)
{
    double floor = std::floor(value);
    double fraction = value - floor;
    if (fraction > 0.5) return floor + 1;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

double cdbl(const Variant& value)
{
    switch (value.kind()) {
    case Variant::Kind::Empty:
        return 0;
    case Variant::Kind::Bool:
        return value.boolean() ? -1 : 0;
    case Variant::Kind::Integer:
        return static_cast<double>(value.integer());
    case Variant::Kind::Double:
        return value.real();
    case Variant::Kind::Date:
        break;
    case Variant::Kind::Text:
        if (isNumeric(value.text())) return val(value.text());
        break;
    }
    throw AppError(err::typeMismatch, "Type mismatch", "common");
}

namespace {

template <typename T> T wholeNumber(const Variant& value)
{
    double rounded = roundHalfEven(cdbl(value));
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        throw AppError(err::overflow, "Overflow", "common");
    return static_cast<T>(rounded);
}

} // namespace

std::int16_t cint(const Variant& value)
{
    return wholeNumber<std::int16_t>(value);
}

std::int32_t clng(const Variant& value)
{
    return wholeNumber<std::int32_t>(value);
}

std::int16_t valShort(std::string_view text)
{
    return cint(Variant(val(text)));
}

namespace {

// The text with every character put through `map`; a byte that is no whole character stays. ASCII,
// which every map here takes to its lower case (to its upper case when `upper`), is mapped in place:
// names and keys are looked up by this text many times a row, and are nearly always ASCII, so the
// ASCII head is written straight into a buffer of the text's size and only the rest is decoded.
template <typename Map>
void mapInto(std::string& out, std::string_view text, Map map, bool dropBlanks = false, bool upper = false)
{
    out.assign(text.size(), '\0');
    const unsigned char from = upper ? 'a' : 'A', to = upper ? 'z' : 'Z';
    const int shift = upper ? -32 : 32;
    // Eight bytes at a time where all are ASCII and none a blank to drop: the letters of [from, to]
    // differ from their other case in bit 0x20 alone, and adding to a byte below 0x80 what lifts
    // `from` (or what lies past `to`) to 0x80 carries into no other byte.
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const std::uint64_t liftFrom = ones * (0x80u - from), liftPastTo = ones * (0x80u - to - 1u);
    size_t at = 0, written = 0;
    while (at < text.size()) {
        if (at + 8 <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            const std::uint64_t blanks = word ^ (ones * ' ');
            if (!(word & highs) && !(dropBlanks && ((blanks - ones) & ~blanks & highs))) {
                const std::uint64_t letters = (((word + liftFrom) & ~(word + liftPastTo)) & highs) >> 2;
                word = upper ? word & ~letters : word | letters;
                std::memcpy(out.data() + written, &word, 8);
                at += 8;
                written += 8;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) break;
        ++at;
        if (dropBlanks && byte == ' ') continue;
        out[written++] = static_cast<char>(byte >= from && byte <= to ? byte + shift : byte);
    }
    out.resize(written);
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (!(dropBlanks && byte == ' '))
                out += static_cast<char>(byte >= from && byte <= to ? byte + shift : byte);
            ++at;
            continue;
        }
        const Character c = characterOf(text, at);
        if (c.whole)
            appendCharacter(out, map(c.point));
        else
            out += text[at];
        at += c.length;
    }
}

template <typename Map>
std::string mapped(std::string_view text, Map map, bool dropBlanks = false, bool upper = false)
{
    std::string out;
    mapInto(out, text, map, dropBlanks, upper);
    return out;
}

} // namespace

std::string lcase(std::string_view text)
{
    return mapped(text, lowerOf);
}

std::string ucase(std::string_view text)
{
    return mapped(text, upperOf, false, true);
}

std::string foldcase(std::string_view text)
{
    return mapped(text, foldOf);
}

std::string trim(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    size_t end = text.size();
    while (end > start && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(start, end - start));
}

bool iequals(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[j]);
        if (p < 0x80 && q < 0x80) { // the usual case, without decoding
            if (lowerOf(p) != lowerOf(q)) return false;
            ++i, ++j;
            continue;
        }
        const Character x = characterOf(a, i), y = characterOf(b, j);
        if (x.whole != y.whole) return false;
        if (x.whole ? foldOf(x.point) != foldOf(y.point) : x.point != y.point) return false;
        i += x.length;
        j += y.length;
    }
    return i == a.size() && j == b.size();
}

std::string keyOf(std::string_view text)
{
    return mapped(text, foldOf, true);
}

void keyOfInto(std::string_view text, std::string& key)
{
    mapInto(key, text, foldOf, true);
}

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    if (from.empty()) return text;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

size_t instr(size_t start, std::string_view text, std::string_view what)
{
    if (start < 1) start = 1;
    if (start > text.size() + 1) return 0;
    size_t at = text.find(what, start - 1);
    return at == std::string_view::npos ? 0 : at + 1;
}

namespace {

// A byte that continues a UTF-8 character.
bool continuesCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

size_t charCount(std::string_view text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++at)
        if (!continuesCharacter(text[at]) || at == 0) ++count;
    return count;
}

std::string_view headChars(std::string_view text, size_t count)
{
    if (text.size() <= count) return text; // no more characters than bytes
    size_t at = 0;
    for (size_t taken = 0; at < text.size(); ++taken) {
        if (taken == count) break;
        ++at;
        while (at < text.size() && continuesCharacter(text[at]))
            ++at;
    }
    return text.substr(0, at);
}

std::string leftChars(std::string_view text, size_t count)
{
    return std::string(headChars(text, count));
}

std::string_view headWithinBytes(std::string_view text, size_t bytes)
{
    if (text.size() <= bytes) return text;
    size_t cut = bytes;
    while (cut > 0 && continuesCharacter(text[cut]))
        --cut;
    return text.substr(0, cut);
}

} // namespace common
