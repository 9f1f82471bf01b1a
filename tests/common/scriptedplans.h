#pragma once
// Plans in other scripts and their plain twins, for the tests that build a chart from both and
// compare: a plan whose names are German, Greek, Japanese ... and the same plan in plain letters,
// every name as many characters long as before, so that every cut falls at the same place.
#include <cstdlib>
#include <string>
#include <string_view>

namespace scriptedplans {

// The plan with every character that is not ASCII written as "x": the plain twin of a plan in
// other scripts. Codes that differ only in case ("Öl", "öl") stay so ("xl", "xl").
inline std::string plainTwin(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size());
    for (size_t at = 0; at < xml.size(); ++at) {
        const auto byte = static_cast<unsigned char>(xml[at]);
        if (byte < 0x80)
            out += xml[at];
        else if ((byte & 0xC0) != 0x80)
            out += 'x'; // the first byte of a character; the bytes that continue it go
    }
    return out;
}

namespace detail {

inline void append(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The capital and small letter standing for A + n and a + n in each script, by hand from the code
// charts: accented Latin, Latin of central Europe (Ā ā ... Į į), Greek, Cyrillic and the full-width
// letters of Japanese text. Each keeps capitals and small letters apart, so the rewritten texts are
// the same and differ in case where the plan's did.
inline std::pair<char32_t, char32_t> letter(int script, int n)
{
    switch (script) {
    case 0: { // À..Ý without ×, à..ý without ÷
        const char32_t upper = 0xC0 + static_cast<char32_t>(n < 23 ? n : n + 1);
        return {upper, upper + 0x20};
    }
    case 1: // Ā ā, Ă ă, Ą ą ...
        return {0x100 + 2 * static_cast<char32_t>(n), 0x101 + 2 * static_cast<char32_t>(n)};
    case 2: { // Α..Ω without the empty U+03A2, then Ά and Έ
        if (n >= 24)
            return n == 24 ? std::pair<char32_t, char32_t>{0x386, 0x3AC}
                           : std::pair<char32_t, char32_t>{0x388, 0x3AD};
        const char32_t upper = 0x391 + static_cast<char32_t>(n < 17 ? n : n + 1);
        return {upper, upper + 0x20};
    }
    case 3: // А..Щ
        return {0x410 + static_cast<char32_t>(n), 0x430 + static_cast<char32_t>(n)};
    default: // Ａ..Ｚ
        return {0xFF21 + static_cast<char32_t>(n), 0xFF41 + static_cast<char32_t>(n)};
    }
}

// The text with its letters in other scripts, script by script along the text; every other
// character (digits, blanks, punctuation, an entity like &amp;) as it was.
inline std::string rewritten(std::string_view text)
{
    std::string out;
    int position = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '&') {
            const size_t end = text.find(';', at);
            if (end != std::string_view::npos) {
                out.append(text.substr(at, end + 1 - at));
                at = end;
                ++position;
                continue;
            }
        }
        const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
        if (upper || lower) {
            const auto [capital, small] = letter(position % 5, c - (upper ? 'A' : 'a'));
            append(out, upper ? capital : small);
        } else {
            out += c;
        }
        ++position;
    }
    return out;
}

// The ids of the task text fields Text1 to Text30 in a plan file.
inline bool isTextField(long id)
{
    if (id >= 188743731 && id <= 188743743) return (id - 188743731) % 3 == 0; // Text1 to Text5
    return (id >= 188743746 && id <= 188743750) || (id >= 188743997 && id <= 188744016);
}

// Rewrites the text of the first element `tag` at or after `from` and before `end`.
inline void rewriteElement(std::string& xml, const std::string& tag, size_t from, size_t end)
{
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t start = xml.find(open, from);
    if (start == std::string::npos || start >= end) return;
    const size_t text = start + open.size();
    const size_t stop = xml.find(close, text);
    if (stop == std::string::npos || stop > end) return;
    xml.replace(text, stop - text, rewritten(std::string_view(xml).substr(text, stop - text)));
}

} // namespace detail

// The plan with the names of its tasks and resources and the values of its task text fields in
// other scripts, each as many characters long as it was.
inline std::string inScripts(std::string xml)
{
    for (const std::string block : {"Task", "Resource"}) {
        const std::string open = "<" + block + ">", close = "</" + block + ">";
        for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
            size_t end = xml.find(close, at);
            if (end == std::string::npos) break;
            detail::rewriteElement(xml, "Name", at, end);
            end = xml.find(close, at);
            if (block != "Task") continue;
            const std::string attribute = "<ExtendedAttribute>";
            for (size_t a = xml.find(attribute, at); a != std::string::npos && a < end;
                 a = xml.find(attribute, a + 1)) {
                const size_t id = xml.find("<FieldID>", a);
                const size_t stop = xml.find("</ExtendedAttribute>", a);
                if (id == std::string::npos || stop == std::string::npos || id > stop) continue;
                if (detail::isTextField(std::atol(xml.c_str() + id + 9)))
                    detail::rewriteElement(xml, "Value", a, stop);
                end = xml.find(close, at);
            }
        }
    }
    return xml;
}

} // namespace scriptedplans
