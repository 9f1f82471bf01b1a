#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Test, WellFormedTextIsToldFromBytesOfAnotherEncoding)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plan.xml", true},
        {"Zeitplan-\xc3\xbc"
         "bersicht.xml",
         true},                     // ü
        {"\xe2\x82\xac", true},     // €
        {"\xf0\x9f\x93\x85", true}, // a calendar, four bytes
        {"plan-\xfc.xml", false},   // ü in Latin-1
        {"\xc3", false},            // cut short
        {"\xe2\x82", false},
        {"\xc0\xaf", false}, // overlong "/"
        {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", false}, // past U+10FFFF
        {"\x80", false},             // a continuation byte alone
        {"\xff\xfe", false},
    };
    for (const auto& [text, wellFormed] : cases)
        EXPECT_EQ(common::isUtf8(text), wellFormed) << text;
}

// Texts that go into XML or reach the text shaper: what each becomes, worked by hand.
TEST(Utf8Test, CharactersXmlDoesNotAllowArePutRight)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"Office move", "Office move"},
        {"Tab\tline\ncarriage\r", "Tab\tline\ncarriage\r"}, // the three controls XML allows
        {"Project\0Schedule"s, "Project Schedule"},
        {"\x01\x08\x0b\x0c\x1b\x1f", "      "},
        {"a\x7f b", "a\x7f b"},                                   // DEL is a character of XML 1.0
        {"\xc2\x85", "\xc2\x85"},                                 // so is U+0085
        {"\xef\xbf\xbe", "\xef\xbf\xbd"},                         // U+FFFE
        {"Name \xef\xbf\xbf", "Name \xef\xbf\xbd"},               // U+FFFF
        {"\xef\xbf\xbd", "\xef\xbf\xbd"},                         // U+FFFD stays
        {"\xef\xbf\xbc", "\xef\xbf\xbc"},                         // U+FFFC stays
        {"\xf0\x9f\x93\x85", "\xf0\x9f\x93\x85"},                 // past U+FFFF
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a lone surrogate, byte by byte
        {"plan-\xfc.xml", "plan-\xef\xbf\xbd.xml"},               // Latin-1
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"}, // overlong
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(common::toXmlChars(text), expected) << text;
        EXPECT_EQ(common::isXmlChars(text), text == expected) << text;
        EXPECT_TRUE(common::isXmlChars(common::toXmlChars(text))) << text;
    }
}

// A character XML does not allow is found wherever it stands in a long text, and one it allows is
// passed over wherever it stands.
TEST(Utf8Test, ACharacterIsJudgedWhereverItStandsInALongText)
{
    const std::pair<std::string, bool> pieces[] = {
        {"\x01", false},    {"\x1f", false}, {"\xef\xbf\xbe", false},
        {"\xff", false},    {"\xc3", false}, {"\x80", false},
        {"\t", true},       {"\n", true},    {"\r", true},
        {"\xc3\xa9", true}, {"\x7f", true},  {"\xf0\x9f\x93\x85", true},
    };
    const std::string plain(40, 'x');
    for (const auto& [piece, allowed] : pieces)
        for (size_t at = 0; at <= plain.size(); ++at) {
            const std::string text = plain.substr(0, at) + piece + plain.substr(at);
            EXPECT_EQ(common::isXmlChars(text), allowed)
                << "piece " << static_cast<int>(piece[0]) << " at " << at;
        }
}
