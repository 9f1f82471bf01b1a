// The ends of a written chart are told as the regular expressions that told them before did, for
// the texts they judged and for every text one byte away from a chart's own ends.
#include "platform/drayline/writtenends.h"

#include "platform/drayline/document.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace platform::drayline;

namespace {

// Holds opensOnDocument and closingVersion to the answers of two regular expressions kept here as
// the reference. Each test takes seeds that match and seeds that do not, has oneByteAway make the
// near misses of each, and compares the two answers for every text. No expected answers are
// written down, so a change to an expression changes what the tests demand.
bool opensAsBefore(const std::string& head)
{
    static const std::regex opening(R"(^\s*\{\s*"document"\s*:\s*\{)");
    return std::regex_search(head, opening);
}

std::optional<int> closesAsBefore(const std::string& tail)
{
    // Only the end of the tail is judged, and a closing brace must stand before the format. Nine
    // digits at most keep stoi within an int, as 999999999 is below 2147483647. The format name
    // goes into the pattern unescaped, so a character with a meaning in regular expressions would
    // act as one.
    static const std::regex closing(R"(\}\s*,\s*"format"\s*:\s*")" + std::string(kFormatName) +
                                    R"("\s*,\s*"version"\s*:\s*([0-9]{1,9})\s*\}\s*$)");
    std::smatch version;
    if (!std::regex_search(tail, version, closing)) return std::nullopt;
    return std::stoi(version[1]);
}

// Every text one byte replaced, taken out or put in away from `text`, with `text` itself.
std::vector<std::string> oneByteAway(const std::string& text)
{
    // The length is given because the text holds a zero byte, at which a plain conversion from the
    // literal would stop.
    const std::string bytes = std::string(" \t\n\v\f\r\0x9{}\":,", 15) + "\x85\xa0\xff";
    std::vector<std::string> texts{text};
    // Runs one place past the last byte so that a byte can also be put in at the end; replacing
    // and taking out need a byte there, hence their checks. An empty text gets insertions only.
    for (size_t at = 0; at <= text.size(); ++at) {
        for (const char c : bytes) {
            texts.push_back(text.substr(0, at) + c + text.substr(at));
            if (at < text.size()) texts.push_back(text.substr(0, at) + c + text.substr(at + 1));
        }
        if (at < text.size()) texts.push_back(text.substr(0, at) + text.substr(at + 1));
    }
    return texts;
}

const std::string kFormat = std::string(kFormatName);

} // namespace

TEST(WrittenEnds, OpeningIsToldAsBefore)
{
    const std::vector<std::string> heads{
        R"({"document":{"lines":[)",
        " \n\t{ \"document\" :\r\n {",
        "\v\f{\"document\":{",
        R"({"document":[)",
        R"({"documents":{)",
        R"(x{"document":{)",
        R"({"format":"x","document":{)",
        R"({ "Document": {)",
        "{\"document\"\x85:{",
        "",
        "{",
        std::string("\0{\"document\":{", 14),
    };
    for (const auto& seed : heads)
        for (const auto& head : oneByteAway(seed))
            EXPECT_EQ(opensOnDocument(head), opensAsBefore(head)) << '"' << head << '"';
}

TEST(WrittenEnds, ClosingAndItsVersionAreToldAsBefore)
{
    // Nine digits are read and ten are not, and 000000007 gives 7. In the seed with two formats
    // the last one counts, so its version is 3.
    const std::vector<std::string> tails{
        R"(]}},"format":")" + kFormat + R"(","version":2})",
        "] } }\n,\t\"format\" :\r\"" + kFormat + "\" ,\n \"version\" :  17 \n}\n\n",
        R"(}, "format": ")" + kFormat + R"(", "version": 123456789})",
        R"(}, "format": ")" + kFormat + R"(", "version": 1234567890})",
        R"(}, "format": ")" + kFormat + R"(", "version": 000000007})",
        R"(}, "format": ")" + kFormat + R"(", "version": -2})",
        R"(}, "format": ")" + kFormat + R"(", "version": 2.0})",
        R"(}, "format": ")" + kFormat + R"(", "version": "2"})",
        R"(}, "format": ")" + kFormat + R"(", "version": 2}})",
        R"(}, "format": ")" + kFormat + R"(", "version": 2} x)",
        R"(}, "format": "other", "version": 2})",
        R"(}, "version": 2, "format": ")" + kFormat + R"("})",
        R"(, "format": ")" + kFormat + R"(", "version": 2})",
        R"("format": ")" + kFormat + R"(", "version": 2})",
        R"(}}, "format": ")" + kFormat + R"(", "version": 2}, "format": ")" + kFormat + R"(", "version": 3})",
        "",
        "}",
    };
    for (const auto& seed : tails)
        for (const auto& tail : oneByteAway(seed))
            EXPECT_EQ(closingVersion(tail), closesAsBefore(tail)) << '"' << tail << '"';
}
