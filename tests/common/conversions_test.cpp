/*
 * Checks how numbers, texts and variants turn into one another, and the text helpers beside them.
 * Texts become numbers in two ways: val and valShort take the number a text begins with, while
 * cint and cdbl want the whole text to be a number and throw an AppError whose number tells
 * overflow (6) from type mismatch (13). In the other direction, str and toText write values as
 * text. The tests share no state, so their order does not matter.
 */
#include "common/errors.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

using common::Variant;

TEST(NumberText, LeadingBlankBeforeNonNegativeNumbers)
{
    // The blank stands where a minus sign would. The sum 0.1 + 0.2 is not exactly 0.3 as a double,
    // so " 0.3" shows that the text is rounded to fewer digits than the double holds.
    struct Case {
        double number;
        const char* text;
    } cases[] = {{1, " 1"},        {8.5, " 8.5"},           {-5, "-5"},         {0, " 0"},
                 {-0.25, "-0.25"}, {12345678, " 12345678"}, {0.1 + 0.2, " 0.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(common::str(c.number), c.text) << c.number;
}

TEST(NumberText, LeadingNumberOfAText)
{
    // Reading stops at the first character that cannot go on with the number: "1e3x" gives 1000. A
    // text with no number at its head, even a lone "-", gives 0.
    struct Case {
        const char* text;
        double number;
    } cases[] = {{" 3abc", 3},   {"abc", 0},  {" 8.5", 8.5}, {"-2.5 days", -2.5}, {"", 0}, {"  12", 12},
                 {"1e3x", 1000}, {".5", 0.5}, {"-", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(common::val(c.text), c.number) << c.text;
}

// Whole numbers are read from their digits: the same double as strtod reads, sign of a zero and
// the last exact digit included, and longer numbers still go through strtod.
TEST(NumberText, WholeNumbersReadAsStrtodReadsThem)
{
    // 9007199254740993 is 2 to the power 53 plus 1, which no double holds exactly, so both
    // readings must round it alike.
    const char* const cases[] = {"0",
                                 "-0",
                                 "+0",
                                 "7",
                                 "-7",
                                 "+42",
                                 "0007",
                                 "123456789",
                                 "999999999999999",
                                 "-999999999999999",
                                 "9007199254740993",
                                 "12345678901234567890",
                                 "  17 tasks",
                                 "17,5",
                                 "2147483648",
                                 "4294967295"};
    for (const char* text : cases) {
        const double expected = std::strtod(text, nullptr);
        const double read = common::val(text);
        // The bytes are compared because == takes -0 and 0 for equal.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << ": " << read << " not " << expected;
        // Only "  17 tasks" and "17,5" contain a blank or a comma; val still reads 17 from both,
        // but neither is numeric as a whole.
        EXPECT_EQ(common::isNumeric(text),
                  std::string_view(text).find_first_of(" ,") == std::string_view::npos)
            << text;
    }
}

TEST(WholeNumbers, HalvesRoundToEvenAndOverflowIsError6)
{
    struct Case {
        Variant value;
        int expected;
    } cases[] = {{0.5, 0}, {1.5, 2},    {2.5, 2},       {-1.5, -2},       {-2.5, -2},
                 {2.6, 3}, {"  7 ", 7}, {32767, 32767}, {-32768, -32768}, {true, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(common::cint(c.value), c.expected) << c.value.toText();

    // The range is that of 16 bits, -32768 to 32767, so the first two values lie just one step
    // outside it.
    for (const Variant& tooBig : {Variant(32768), Variant(-32769), Variant(40000.0), Variant("99999")}) {
        try {
            // Returning normally leads to the failure line; an exception of another type is not
            // caught here and fails the test as well.
            common::cint(tooBig);
            ADD_FAILURE() << "no overflow for " << tooBig.toText();
        } catch (const common::AppError& e) {
            EXPECT_EQ(e.number, 6);
        }
    }
    EXPECT_EQ(common::clng(Variant(40000)), 40000);
}

TEST(WholeNumbers, TextThatIsNotANumberIsTypeMismatch)
{
    // " 3abc" is the telling case: cdbl refuses it, while valShort below reads 3 from it.
    for (const Variant& text : {Variant("abc"), Variant(" 3abc"), Variant("")}) {
        try {
            common::cdbl(text);
            ADD_FAILURE() << "no type mismatch for '" << text.toText() << "'";
        } catch (const common::AppError& e) {
            EXPECT_EQ(e.number, 13);
        }
    }
    EXPECT_EQ(common::valShort(" 3abc"), 3); // the lenient reading never fails
}

TEST(VariantText, EachKindHasTheProgramsText)
{
    EXPECT_EQ(Variant().toText(), "");
    EXPECT_EQ(Variant(true).toText(), "True");
    EXPECT_EQ(Variant(42).toText(), "42");
    EXPECT_EQ(Variant(8.5).toText(), "8.5");
    // A date at midnight is written without a time; the next line has one.
    EXPECT_EQ(Variant(common::makeDate(2024, 2, 29)).toText(), "02/29/2024");
    EXPECT_EQ(Variant(common::makeDate(2024, 2, 29, 8, 5)).toText(), "02/29/2024 08:05");
}

TEST(TextHelpers, CaseAndKeys)
{
    EXPECT_TRUE(common::iequals("SmartColumn", "smartcolumn"));
    EXPECT_FALSE(common::iequals("Smart Column", "smartcolumn"));
    EXPECT_EQ(common::keyOf("Baseline 1 Cost"), "baseline1cost");
    EXPECT_EQ(common::lcase("ABC def"), "abc def");
    EXPECT_EQ(common::trim("  a b  "), "a b");
    EXPECT_EQ(common::split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    // Positions count from 1, and 0 means not found: "FS" begins at 3, so a search from 4 misses
    // it.
    EXPECT_EQ(common::instr(1, "12FS+2 days", "FS"), 3u);
    EXPECT_EQ(common::instr(4, "12FS+2 days", "FS"), 0u);
}
