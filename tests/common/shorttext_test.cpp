/*
 * Checks ShortText against std::string, which serves as the reference for every expected value.
 * One list of sample texts drives the first two tests: each sample is built, copied, moved and
 * assigned over every sample, then assigned from itself and from a view into itself. The last test
 * uses fixed texts for comparison, joining, searching, streaming and conversion.
 */
#include "common/shorttext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using common::ShortText;

// Texts either side of the 15 bytes held in place, and lengths whose bytes beyond the first matter.
std::vector<std::string> texts()
{
    // The length is given because construction from the bare literal would stop at the zero byte
    // and keep only "a".
    std::string withNul("a\0b", 3);
    return {"",
            "1",
            "Task 17",
            std::string(14, 'x'),
            std::string(15, 'y'),
            std::string(16, 'z'),
            "04/10/2025 17:00 and more",
            std::string(255, 'a') + "b",
            std::string(70000, 'c') + "d",
            withNul,
            "ประชุมเรื่องงบประมาณ"};
}

TEST(ShortTextTest, HoldsEveryTextAsGiven)
{
    for (const std::string& text : texts()) {
        SCOPED_TRACE(text.size());
        const ShortText made(text);
        EXPECT_EQ(made.size(), text.size());
        EXPECT_EQ(made.empty(), text.empty());
        EXPECT_EQ(made.view(), text);
        EXPECT_EQ(made.str(), text);

        ShortText copied(made);
        EXPECT_EQ(copied.view(), text);
        ShortText moved(std::move(copied));
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(copied.empty()); // a moved-from text is empty, and usable

        // Assigned over each other length: in place over heap, heap over in place.
        for (const std::string& other : texts()) {
            ShortText over(other);
            over = made;
            EXPECT_EQ(over.view(), text);
            ShortText movedOver(other);
            movedOver = ShortText(text);
            EXPECT_EQ(movedOver.view(), text);
            ShortText fromView(other);
            fromView = std::string_view(text);
            EXPECT_EQ(fromView.view(), text);
        }
        // copied was emptied by the move above, so this assigns to a moved-from text.
        copied = made;
        EXPECT_EQ(copied.view(), text);
        copied.clear();
        EXPECT_TRUE(copied.empty());
    }
}

TEST(ShortTextTest, TakesAPartOfItself)
{
    for (const std::string& text : texts()) {
        SCOPED_TRACE(text.size());
        ShortText t(text);
        const ShortText& same = t;
        t = same;
        EXPECT_EQ(t.view(), text);
        if (text.size() < 2) continue;
        // The view points into t's own bytes, so the assignment must not free or overwrite them
        // before they are read.
        t = t.view().substr(1);
        EXPECT_EQ(t.view(), text.substr(1));
    }
}

TEST(ShortTextTest, ComparesAndJoinsAsTextDoes)
{
    const ShortText a("Task 10"), b("Task 9"), longer(std::string(20, 'q'));
    EXPECT_TRUE(a == "Task 10");
    EXPECT_TRUE(a == std::string("Task 10"));
    EXPECT_TRUE(std::string("Task 10") == a);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // The first difference is at index 5, where '1' sorts before '9', though 10 is the larger
    // number.
    EXPECT_TRUE(a < b); // by bytes, as std::string orders them
    EXPECT_TRUE(longer == std::string(20, 'q'));
    EXPECT_FALSE(longer == std::string(19, 'q'));
    EXPECT_EQ(a + ",start", "Task 10,start");
    EXPECT_EQ("line " + b, "line Task 9");
    EXPECT_EQ(a.find(' '), 4u);
    EXPECT_EQ(a.substr(0, a.find(' ')), "Task");
    std::ostringstream out;
    out << longer;
    EXPECT_EQ(out.str(), std::string(20, 'q'));
    const std::string asText = a;
    EXPECT_EQ(asText, "Task 10");
}

} // namespace
