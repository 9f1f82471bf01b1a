/*
 * Decides whether a value suits a key by choosing the key's list of words, or a field lookup for
 * the "costtype" keys. An accepted value and a key without a list both give an empty string;
 * anything else gives the text naming what would be accepted.
 */
#include "front/setvalues.h"

#include "common/text.h"
#include "timephased/calendar.h"
#include "timephased/valuesets.h"

#include <vector>

namespace front {

namespace {

// Blanks around the value and its capitals do not matter: " Bar " matches "bar".
bool oneOf(const std::string& value, const std::vector<std::string>& words)
{
    for (const auto& word : words)
        if (common::iequals(common::trim(value), word)) return true;
    return false;
}

std::string either(const std::vector<std::string>& words)
{
    std::string text;
    // Three words come out as "a", "b" or "c", and a single word gets no separator.
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + ("\"" + words[i] + "\"");
    return text;
}

// "graphcum" 1 .. 6, "costtype" 1 .. 6: the key of one of the six value sets.
bool isValueSetKey(const std::string& key, const std::string& stem)
{
    // Exactly one digit may follow the stem, so "GraphCum3" passes while "graphcum7" and
    // "graphcum12" do not. The stem itself must be given in lower case.
    const std::string lower = common::lcase(key);
    return lower.size() == stem.size() + 1 && lower.rfind(stem, 0) == 0 && lower.back() >= '1' &&
           lower.back() <= '6';
}

} // namespace

std::string valuesTakenBy(const std::string& key, const std::string& value)
{
    const std::string lower = common::lcase(key);
    if (lower == "evalignment") {
        const std::vector<std::string> periods = timephased::alignmentnames();
        return oneOf(value, periods) ? std::string() : either(periods);
    }
    if (lower == "graph1type" || lower == "graph2type") {
        const std::vector<std::string> kinds{"line", "bar"};
        return oneOf(value, kinds) ? std::string() : either(kinds);
    }
    if (lower == "dg1overlay" || isValueSetKey(key, "graphcum")) {
        const std::vector<std::string> flags{"0", "1"};
        return oneOf(value, flags) ? std::string() : either(flags);
    }
    if (isValueSetKey(key, "costtype")) {
        if (oneOf(value, {"none"})) return {};
        std::string field = value;
        if (timephased::gettimescaledfieldnumber(field) != timephased::noTimeScaledField) return {};
        return "\"none\" or a field with time-phased values (\"Cost\", \"Baseline Cost\", \"Work\", "
               "\"Actual Work\", \"BCWS\" ...)";
    }
    return {};
}

} // namespace front
