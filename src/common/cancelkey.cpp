#include "common/cancelkey.h"

#include <cctype>

namespace common {

namespace {

constexpr std::string_view escPhrase = "esc to cancel";

bool phraseAt(std::string_view text, size_t at)
{
    for (size_t i = 0; i < escPhrase.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != escPhrase[i]) return false;
    return true;
}

} // namespace

std::string withCancelKey(std::string_view text, std::string_view key)
{
    if (text.size() < escPhrase.size()) return std::string(text);
    std::string out;
    size_t from = 0;
    // The phrase starts no later than its length from the end, and only where an 'e' or 'E' stands
    // (those two bytes alone are 'e' with the bit of the lower case set): every other place is
    // passed over without asking the locale. A status text is said a symbol while a chart refreshes.
    const size_t last = text.size() - escPhrase.size();
    for (size_t at = 0; at <= last; ++at) {
        if ((static_cast<unsigned char>(text[at]) | 0x20) != 'e' || !phraseAt(text, at)) continue;
        // "ESC" gives way to the key; " to cancel" keeps its own case.
        out.append(text.substr(from, at - from)).append(key);
        from = at + 3;
        at += escPhrase.size() - 1;
    }
    if (from == 0) return std::string(text);
    out.append(text.substr(from));
    return out;
}

} // namespace common
