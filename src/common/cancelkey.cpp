#include "common/cancelkey.h"

#include <cctype>

namespace common {

namespace {

constexpr std::string_view escPhrase = "esc to cancel";

bool phraseAt(std::string_view text, size_t at)
{
    if (text.size() - at < escPhrase.size()) return false;
    // Most places hold no 'e' at all: they are passed over without asking the locale.
    if (text[at] != 'e' && text[at] != 'E') return false;
    for (size_t i = 0; i < escPhrase.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != escPhrase[i]) return false;
    return true;
}

} // namespace

std::string withCancelKey(std::string_view text, std::string_view key)
{
    std::string out;
    size_t from = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!phraseAt(text, at)) continue;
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
