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
