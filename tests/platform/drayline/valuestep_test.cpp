// Stepping over a list or object goes 64 bytes at a time, so where it ends is checked here for
// values whose brackets fall at every place within a block, with brackets of both kinds in and out of strings
// and more brackets after them that a step past the end would count.
#include "platform/drayline/linetext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::drayline::linetext::Scan;
using platform::drayline::linetext::skipValue;

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(ValueStepTest, ALongValueEndsJustAfterItsLastBracket)
{
    const std::string cells =
        "[" + repeated(R"({"tag":"1","text":"1800"},{"tag":"1"},)", 20) + R"({"tag":"1"}])";
    const std::string deep = repeated("[{\"a\":", 40) + "1" + repeated("}]", 40);
    const std::string quoted = R"(["]]]}}}",")" + repeated("{[", 40) + R"(",{"b":"]"},[[]],"}{"])";
    const std::string escaped = R"(["a\"]]", {"x\\":"]}"}, ")" + repeated("[] ", 30) + R"(", "\\"])";
    const std::string mixed = "{" + repeated(R"("k":[1,{"c":{}},[2,[3]]],)", 12) + R"("z":{}})";
    const std::string flat = "[" + repeated("12345,", 40) + "6]";
    // Objects two brackets deep, each opened and closed within a block or across two, the value
    // ended by closes that follow closes; and pairs whose open ends one block and close starts the next.
    const std::string nested = "[[" + repeated(R"({"tag":"1"},)", 20) + R"({}],[{}]])";
    const std::string pairs = "[" + repeated("[],", 40) + "[[]]]";
    // Values shorter than a block, as a symbol's codes, bars and texts are: read within a window of
    // their own until the blanks put in carry them past it.
    const std::string codes = "[2,2,0,0,1]";
    const std::string bars = R"([{"connector":2,"target":36}])";
    const std::string texts = R"(["]}",{"}":"["},[]])";
    const std::string shortEscaped = R"(["\"]",{}])";
    const std::string empty = "{}";
    const std::string values[] = {cells, deep,  quoted, escaped, mixed,        flat, nested,
                                  pairs, codes, bars,   texts,   shortEscaped, empty};
    // What follows: more of the line, whose brackets would end a value counted wrong elsewhere.
    const std::string after = R"(,"planTasks":[{"start":"x"}]},{"cells":[[]]}]} )" + repeated(" ", 70);
    for (const std::string& value : values) {
        // Blanks after its first bracket move what the value holds across the blocks it is read in.
        for (size_t shift = 0; shift < 64; ++shift) {
            const std::string shifted = value.substr(0, 1) + std::string(shift, ' ') + value.substr(1);
            const std::string text = shifted + after;
            const char* at = text.data();
            ASSERT_EQ(skipValue(at, text.data() + text.size()), Scan::Done) << shifted;
            EXPECT_EQ(at - text.data(), static_cast<std::ptrdiff_t>(shifted.size())) << shifted;
        }
    }
}

TEST(ValueStepTest, AValueCutAnywhereIsShort)
{
    const std::string values[] = {"[" + repeated(R"({"tag":"1","text":"]}"},[[{}]],)", 10) +
                                      R"("\"]",{"a":[[[]]]}])",
                                  R"([{"connector":2,"target":"]}"}])", R"({"a":[1,{"b":"}"}]})"};
    for (const std::string& value : values)
        for (size_t cut = 1; cut < value.size(); ++cut) {
            // Blanks after the cut keep the blocks going past it, as more of the file would.
            const std::string text = value.substr(0, cut) + std::string(70, ' ');
            const char* at = text.data();
            EXPECT_EQ(skipValue(at, text.data() + text.size()), Scan::Short) << value << " cut at " << cut;
            EXPECT_EQ(at, text.data());
        }
}

// Every byte after a number: it ends there at a blank or what may follow a value, and takes any
// other byte in (the JSON reader then refuses what is not a number). The blanks are the four JSON
// has and no other byte.
TEST(ValueStepTest, ANumberEndsAtABlankOrWhatFollowsAValueAndAtNoOtherByte)
{
    using platform::drayline::linetext::blank;
    using platform::drayline::linetext::blanks;
    const std::string ends = " \n\r\t,]}";
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        const bool isBlank = byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t';
        EXPECT_EQ(blank(byte), isBlank) << c;
        const std::string text = std::string("-12.5") + byte + "7 ,";
        const char* at = text.data();
        ASSERT_EQ(skipValue(at, text.data() + text.size()), Scan::Done) << c;
        const bool endsHere = ends.find(byte) != std::string::npos;
        EXPECT_EQ(at - text.data(), endsHere ? 5 : 7) << c;
        const std::string spaced = std::string(3, byte) + "x";
        EXPECT_EQ(blanks(spaced.data(), spaced.data() + spaced.size()) - spaced.data(), isBlank ? 3 : 0) << c;
    }
}

} // namespace
