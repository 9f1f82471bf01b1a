// Texts in any script: counted, cut and compared by characters, each case worked by hand.
#include "common/characters.h"
#include "common/namekeys.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(Characters, TextsAreCountedAndCutByCharacters)
{
    struct Case {
        std::string text;
        size_t count;     // characters
        size_t cut;       // how many to keep
        std::string kept; // the first `cut` characters
    } cases[] = {
        {"", 0, 8, ""},
        {"Planning", 8, 8, "Planning"},
        {"Planning phase", 14, 8, "Planning"},
        {"Überprüfung der Pläne", 21, 8, "Überprüf"},
        {"Entwürfe", 8, 5, "Entwü"},
        {"Łódź-Żółć", 9, 4, "Łódź"},
        {"Ωμέγα-1", 7, 5, "Ωμέγα"},
        {"設計図面の確認", 7, 5, "設計図面の"},
        {"תכנון א", 7, 5, "תכנון"},
        {"🚀 Start", 7, 1, "🚀"},
        {"🚀🚀", 2, 5, "🚀🚀"},
        {"e\xcc\x81t\xc3\xa9", 4, 2, "e\xcc\x81"}, // a combining accent is a character of its own
        {"Entw\xc3", 5, 5, "Entw\xc3"},            // a stray byte counts as one, and is kept whole
        {"\x80\x80", 1, 1, "\x80\x80"},            // bytes that continue nothing go with the first
        {"abc", 3, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(common::charCount(c.text), c.count);
        EXPECT_EQ(common::leftChars(c.text, c.cut), c.kept);
    }
}

TEST(Characters, CaseIsChangedAndIgnoredForLettersOfEveryScript)
{
    struct Case {
        std::string text, lower, upper;
    } cases[] = {
        {"Office Move 2", "office move 2", "OFFICE MOVE 2"},
        {"Öl", "öl", "ÖL"},
        {"Main Öl Leitung", "main öl leitung", "MAIN ÖL LEITUNG"},
        {"Überprüfung", "überprüfung", "ÜBERPRÜFUNG"},
        {"Łódź Żółć", "łódź żółć", "ŁÓDŹ ŻÓŁĆ"},
        {"Ωμέγα", "ωμέγα", "ΩΜΈΓΑ"},
        {"Жёлтый", "жёлтый", "ЖЁЛТЫЙ"},
        {"Straße", "straße", "STRAßE"},       // ß has no capital of one character
        {"İstanbul", "istanbul", "İSTANBUL"}, // the dotted capital I lowers to i
        {"Șantier Țară", "șantier țară", "ȘANTIER ȚARĂ"},
        {"ＡＢＣ ｄｅｆ", "ａｂｃ ｄｅｆ", "ＡＢＣ ＤＥＦ"}, // full-width letters
        {"設計 תכנון 🚀", "設計 תכנון 🚀", "設計 תכנון 🚀"},    // no case
        {"Ab\xff\xc3", "ab\xff\xc3", "AB\xff\xc3"},          // bytes that are no character stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(common::lcase(c.text), c.lower);
        EXPECT_EQ(common::ucase(c.text), c.upper);
        EXPECT_TRUE(common::iequals(c.text, c.lower));
        EXPECT_TRUE(common::iequals(c.upper, c.text));
    }

    struct Pair {
        std::string a, b;
        bool same;
    } pairs[] = {
        {"Öl", "öl", true},
        {"ÖL", "öl", true},
        {"Öl", "Ol", false},
        {"ΟΔΟΣ", "οδος", true}, // the final sigma is the same letter
        {"ΟΔΟΣ", "οδοσ", true},
        {"Straße", "STRASSE", false}, // not a letter-for-letter match
        {"Entwürfe", "Entwürf", false},
        {"Entw\xc3", "Entw\xc3\xbc", false},
        {"\xc3", "\xc3", true},
        {"\xe9", "é", false}, // a Latin-1 byte is not the character it stood for
        {"", "", true},
    };
    for (const auto& [a, b, same] : pairs) {
        SCOPED_TRACE(a + " / " + b);
        EXPECT_EQ(common::iequals(a, b), same);
        EXPECT_EQ(common::foldcase(a) == common::foldcase(b), same);
    }

    // Key forms: without blanks and without case, wherever the first letter beyond ASCII stands
    // (an ASCII head is mapped apart from the rest).
    EXPECT_EQ(common::keyOf("Öl Leitung"), common::keyOf("ÖL LEITUNG"));
    const std::pair<std::string, std::string> keys[] = {
        {"Baseline 1 Cost", "baseline1cost"},
        {"Öl Leitung", "ölleitung"},
        {"Main Öl Leitung", "mainölleitung"},
        {"  A B  ", "ab"},
        {"Task 8.3.1 \xff Z", "task8.3.1\xffz"},
        {"ALREADY KEY", "alreadykey"},
        {"", ""},
        {"   ", ""},
        {"Phase Ω Ωμέγα END", "phaseωωμέγαend"},
    };
    for (const auto& [text, key] : keys) {
        SCOPED_TRACE(text);
        EXPECT_EQ(common::keyOf(text), key);
    }
}

// Long texts change case as their characters do one by one, wherever a blank, a byte beyond ASCII or
// a letter at the edge of its range ('@' 'A' 'Z' '[', '`' 'a' 'z' '{') stands among the first
// forty bytes: each text is the pieces it is made of, changed alone.
TEST(Characters, LongTextsChangeCaseAsTheirCharactersDoOneByOne)
{
    const std::string pieces[] = {"@",        "A",        "Z",    "[", "`",    "a",  "z",
                                  "{",        " ",        "0",    "~", "\x7f", "\t", "\xc3\x89",
                                  "\xc3\xa9", "\xce\xa3", "\xff", "M", "q"};
    const std::size_t count = std::size(pieces);
    unsigned seed = 7;
    for (int text = 0; text < 3000; ++text) {
        std::string whole, lower, upper, key;
        const int length = text % 41;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Mostly plain letters, so that runs of eight come often.
            const std::size_t which = (seed >> 16) % 4 == 0 ? (seed >> 8) % count : 1 + (seed >> 20) % 2 * 5;
            const std::string& piece = pieces[which];
            whole += piece;
            lower += common::lcase(piece);
            upper += common::ucase(piece);
            key += common::keyOf(piece);
        }
        EXPECT_EQ(common::lcase(whole), lower) << whole;
        EXPECT_EQ(common::ucase(whole), upper) << whole;
        EXPECT_EQ(common::keyOf(whole), key) << whole;
    }
}

// A name's key, kept once worked out, is the key keyOf gives, and stays where it is however many
// names are asked after it: the members hold it while they go on asking.
TEST(Characters, AKeptNameKeyIsItsKeyAndStaysPut)
{
    const std::string& first = common::keyOfName("Column Heading Line 1");
    EXPECT_EQ(first, "columnheadingline1");
    for (const char* name : {"Start", "Baseline 1 Cost", "Öl Leitung", "START", "", "  Finish  "})
        EXPECT_EQ(common::keyOfName(name), common::keyOf(name)) << name;
    for (int i = 0; i < 5000; ++i)
        common::keyOfName("Field " + std::to_string(i));
    EXPECT_EQ(&common::keyOfName("Column Heading Line 1"), &first);
    EXPECT_EQ(first, "columnheadingline1");
}

} // namespace
