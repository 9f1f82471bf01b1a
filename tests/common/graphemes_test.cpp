// Cuts that keep whole letters: a letter's marks, an emoji's modifiers and joined characters go
// with it, each case worked by hand.
#include "common/graphemes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Graphemes, ACutKeepsEachLetterWithItsMarks)
{
    struct Case {
        const char* name;
        std::string text;
        size_t count;     // characters counted as charCount counts them
        std::string kept; // the head cut there, whole letters kept
    } cases[] = {
        {"plain", "Planning phase", 8, "Planning"},
        {"shorter than the cut", "Plan", 8, "Plan"},
        // ป ร ะ ช ุ ม เ ร are eight; the vowel ื and tone mark ่ belong to ร.
        {"Thai vowel and tone mark", "ประชุมเรื่องงบ", 8, "ประชุมเรื่"},
        {"Thai SARA AM", "นำ", 1, "นำ"},
        {"combining accent", "e\xcc\x81t\xc3\xa9", 1, "e\xcc\x81"},
        {"Hebrew points", "שָׁלוֹם", 1, "שָׁ"},
        {"kana voicing mark", "か\xe3\x82\x99き", 1, "か\xe3\x82\x99"},
        {"Hangul syllables", "회의실", 2, "회의"},
        {"Greek", "Ωμέγα", 3, "Ωμέ"},
        {"emoji skin tone", "👍🏽 ok", 1, "👍🏽"},
        {"emoji joined", "👩‍💻 code", 1, "👩‍💻"},
        {"variation selector", "✍️ sign", 1, "✍️"},
        {"flags are pairs", "🇬🇧🇩🇪", 1, "🇬🇧"},
        {"second flag", "🇬🇧🇩🇪", 3, "🇬🇧🇩🇪"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(common::headOfWholeLetters(c.text, c.count)), c.kept);
    }
}

TEST(Graphemes, LettersEndBetweenLettersOnly)
{
    const std::string thai = "เรื่อง"; // เ ร+ื+่ อ ง
    std::vector<size_t> ends;
    for (size_t at = 0; at <= thai.size(); ++at)
        if (at == thai.size() || (static_cast<unsigned char>(thai[at]) & 0xC0) != 0x80)
            if (common::endsLetter(thai, at)) ends.push_back(at);
    EXPECT_EQ(ends, (std::vector<size_t>{0, 3, 12, 15, 18}));
}

} // namespace
