// The pieces the summary chart builders share, on the real chart engine: the page fitting, the
// symbol text placement, the coded symbol helpers and the steps of the family walks.
#include "../builder/buildharness.h"

#include "chartfamilies/codedsymbolhelpers.h"
#include "chartfamilies/familysteps.h"
#include "chartfamilies/pagefitting.h"
#include "chartfamilies/symboltext.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using buildtest::Harness;
using common::Variant;
namespace cf = chartfamilies;
namespace dl = platform::drayline;

// A chart whose schedule area is exactly the given height: no titles, legend or date headings.
void scheduleof(Harness& h, double height)
{
    // Titles, legend and date headings each take height from the schedule, so they are cleared
    // first. The 1.4 added below is what the page still keeps outside the schedule: a wanted
    // height of 10 needs a page of 11.4.
    h.document().titles = {"", "", ""};
    h.document().legendHeight = 0;
    for (auto& heading : h.document().headings)
        heading.unit = "None";
    h.chart->setpagesize(Variant(11.0), Variant(height + 1.4));
    // A fatal assertion in a helper leaves just the helper. The calling test runs on with the
    // failure recorded, so later mismatches in the same test may stem from this one.
    ASSERT_DOUBLE_EQ(h.chart->getscheduleheight().toDouble(), height);
}

// Checks the division of schedule height by line height, its rounding, and the limits at both
// ends. The result has to reach the builder state and the document alike, since both are read
// back.
TEST(PageFitting, LinesPerPageFromTheScheduleHeightAndTheLineHeight)
{
    struct Case {
        double schedule, lineheight;
        long lines;
        double lineheightafter;
    };
    const Case cases[] = {
        {10, 0.3, 33, 0.3},                              // 33.33
        {10, 1.2, 8, 1.2},                               // 8.33
        {2.5, 1.0, 2, 1.0},                              // a half goes to the even neighbour
        {10, 4.0, 2, 4.0},                               // 2.5 again
        {10, 0, 20, 0.5},                                // no line height: 0.5, also in the caller's variable
        {10, -1, 20, 0.5},  {10, 0.0001, 32767, 0.0001}, // held to what 16 bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineheight);
        Harness h;
        scheduleof(h, c.schedule);
        // The call takes the height by reference and may replace it, so each case hands over its
        // own copy. Heights 0 and -1 come back as 0.5, giving 10 / 0.5 = 20 lines; 0.0001 comes
        // back unchanged although its count of 100000 is cut to 32767.
        double lineheight = c.lineheight;
        cf::dosymbolsizeslppanddates(h.p, lineheight);
        EXPECT_EQ(h.p.builder.linesperpage, c.lines);
        EXPECT_EQ(h.document().linesPerPage, c.lines);
        EXPECT_DOUBLE_EQ(lineheight, c.lineheightafter);
        EXPECT_DOUBLE_EQ(h.document().globalSymbolSize, 0.5);
    }
}

// The two variants differ in the links: the plain one turns them on, the scatter one off. Both
// size the symbols alike, leave page 1 current and record their own name as the current function.
TEST(PageFitting, EverySymbolSizedAndTheLinksSetByTheVariant)
{
    for (const bool scatter : {false, true}) {
        Harness h;
        h.chart->AddSymbol(1, Variant("03/01/2027"), 1);
        h.chart->AddSymbol(1, Variant("03/02/2027"), 2);
        h.chart->putcell(2, 1, Variant("no symbols"));
        h.chart->AddSymbol(3, Variant("03/03/2027"), 3);
        h.chart->setcurrentpage(1);
        // The links start in the opposite state to the expected one, so the check below cannot
        // pass on a setting that was left alone.
        h.chart->SetShowLinks(scatter ? "on" : "off");
        double lineheight = 1.2;
        if (scatter)
            cf::dosymbolsizeslppanddatesScatter(h.p, lineheight);
        else
            cf::dosymbolsizeslppanddates(h.p, lineheight);
        EXPECT_EQ(h.document().showLinks, !scatter);
        EXPECT_EQ(h.document().currentPage, 1);
        for (const auto& line : h.document().lines)
            for (const auto& symbol : line.symbols)
                EXPECT_EQ(symbol.size, 0.7);
        EXPECT_EQ(h.p.startup.currentfunction,
                  scatter ? "dosymbolsizeslppanddatesScatter" : "dosymbolsizeslppanddates");
    }
}

TEST(PageFitting, NoScheduleHeightStillGivesOneLinePerPage)
{
    Harness h;
    h.document().pageHeight = 0.5; // the engine answers its least height, far below a line
    double lineheight = 1.2;
    cf::dosymbolsizeslppanddates(h.p, lineheight);
    // The height left is well under one line of 1.2 and would round to 0 lines. The count is held
    // at 1, which matters because pageofline throws when given 0 lines per page.
    EXPECT_EQ(h.p.builder.linesperpage, 1);
}

// Takes the line number counted from 1, as the chart does, while the vector counts from 0. The
// line must exist and hold at least one symbol, and the reference points into the document, so it
// must not be kept across a call that adds symbols.
const dl::Symbol& lastsymbol(Harness& h, long line)
{
    return h.document().lines[static_cast<size_t>(line - 1)].symbols.back();
}

std::array<std::string, 3> textsOf(const dl::Symbol& s)
{
    return {s.text[0].str(), s.text[1].str(), s.text[2].str()};
}

// Expected state of a symbol after placement: its toolbox type and its three text slots.
struct Slots {
    int type;
    std::array<std::string, 3> text;
};

// Every position code with the unique IDs shown and with them off; "<" stands for the text.
TEST(SymbolTextPlacement, PositionCodesGiveTheSixArrangementsOrTheFoldedTwo)
{
    const std::array<std::string, 3> added = {"a1", "a2", "a3"}; // what AddSymbol left in the slots
    const Slots untouched{9, added};
    // Indexed by position code. Codes 0 and 7 lie outside the six arrangements and leave type and
    // texts as added. Code 2 writes the first slot alone, so a2 and a3 survive, and code 4 ends in
    // two blanks where code 3 has three.
    const Slots shown[] = {
        untouched,
        {2, {"<", "", ""}},
        {1, {"<", "a2", "a3"}},
        {2, {"   ", "<", "   "}},
        {1, {"   ", "<", "  "}},
        {2, {"<", "   ", "   "}},
        {1, {"   ", "   ", "<"}},
        untouched,
    };
    for (const short showids : {short{1}, short{0}}) {
        for (int code = 0; code <= 7; ++code) {
            SCOPED_TRACE("showuniqueidonsummary2 " + std::to_string(showids) + " code " +
                         std::to_string(code));
            Harness h;
            h.p.startup.showuniqueidonsummary2 = showids;
            h.chart->AddSymbol(2, Variant("03/01/2027"), 9);
            h.chart->AddSymbol(2, Variant("03/02/2027"), 9, 0, 0, 0, 0, 0, 0, 0, added[0], added[1],
                               added[2]);
            long line = 2;
            // Starts at 0 so that the 2 expected afterwards must have been written by the call: it
            // reports the number of the line's last symbol.
            int symbol = 0;
            cf::putoutsymboltext(h.p, line, symbol, "<", code);
            EXPECT_EQ(symbol, 2);
            int effective = code;
            // With the IDs off, odd codes fold to arrangement 2 and even ones to arrangement 1.
            // Code 5 thus gives type 1 with a2 and a3 kept, code 4 gives type 2 with the other
            // slots emptied; 0 and 7 still change nothing.
            if (showids == 0 && code >= 1 && code <= 6) effective = code % 2 == 1 ? 2 : 1;
            const Slots& want = shown[effective];
            const dl::Symbol& s = lastsymbol(h, 2);
            EXPECT_EQ(s.toolbox, want.type);
            EXPECT_EQ(textsOf(s), want.text);
            EXPECT_EQ(h.document().lines[1].symbols.front().toolbox, 9); // only the last is arranged
        }
    }
}

// The number of symbols on the line picks type, level and text position for the last one. A text
// too near the window edge on its side takes the row's other position instead.
TEST(SymbolTextPlacement, ArrangementByNumberKeepsTextsInsideTheWindow)
{
    struct Row {
        int type, level, position, near;
        bool startedge;
    };
    const Row rows[] = {{1, 2, 5, 7, true},  {2, 1, 4, 7, true},  {2, 0, 4, 7, true}, {1, 2, 9, 7, true},
                        {2, 1, 7, 4, false}, {2, 0, 7, 9, false}, {1, 2, 7, 4, false}};
    // Span 100 gives an edge limit of 10: 9 days is near, 10 (the limit itself) is not; only the
    // edge the row names is tested.
    struct Days {
        int tested, other;
        bool near;
    };
    // The last entry puts the untested edge at distance 0 and still expects no move, which shows
    // that a row looks at one edge alone. A negative distance, outside the window, counts as near.
    const Days days[] = {{-3, 50, true}, {9, 50, true}, {10, 50, false}, {50, 50, false}, {50, 0, false}};
    for (int count = 1; count <= 9; ++count) {
        // The arrangements run out at the seventh symbol; the eighth and ninth reuse the seventh
        // row.
        const Row& row = rows[std::min(count, 7) - 1];
        for (const Days& d : days) {
            SCOPED_TRACE("symbol " + std::to_string(count) + " days " + std::to_string(d.tested) + "/" +
                         std::to_string(d.other));
            Harness h;
            for (int i = 1; i <= count; ++i)
                h.chart->AddSymbol(1, Variant("03/01/2027"), 20, 0, 0, 0, 0, 0, 0, 0, "x", "y", "z");
            long line = 1;
            int symbol = 0;
            const int fromstart = row.startedge ? d.tested : d.other;
            const int toend = row.startedge ? d.other : d.tested;
            cf::putoutsymboltext2(h.p, line, symbol, "label", fromstart, toend, 100);
            EXPECT_EQ(symbol, count);
            const dl::Symbol& s = lastsymbol(h, 1);
            EXPECT_EQ(s.toolbox, row.type);
            EXPECT_EQ(s.verticalLevel, row.level);
            EXPECT_EQ(s.textPosition, d.near ? row.near : row.position);
            // The label replaces the first slot, while the second and third keep what AddSymbol
            // put there.
            EXPECT_EQ(textsOf(s), (std::array<std::string, 3>{"label", "y", "z"}));
        }
    }
}

TEST(SymbolTextPlacement, SmallOrNoSpanMovesOnlyTextsOutsideTheWindow)
{
    struct Case {
        int span, fromstart;
        bool moved;
    };
    // The limit is a tenth of the span, rounded with halves going to the even neighbour. Span 25
    // gives 2.5 and so 2: day 1 moves, day 2 stays. Span 35 gives 3.5 and so 4: day 3 moves. Span
    // 5 gives 0, so just negative distances move, and a span of zero or less moves nothing.
    const Case cases[] = {{0, -5, false}, {-4, -5, false}, {1, 0, false},  {5, 0, false},
                          {5, -1, true},  {25, 1, true},   {25, 2, false}, {35, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("span " + std::to_string(c.span) + " from start " + std::to_string(c.fromstart));
        Harness h;
        h.chart->AddSymbol(1, Variant("03/01/2027"), 20);
        long line = 1;
        int symbol = 0;
        cf::putoutsymboltext2(h.p, line, symbol, "t", c.fromstart, 100, c.span);
        EXPECT_EQ(lastsymbol(h, 1).textPosition, c.moved ? 7 : 5);
    }
}

TEST(SymbolTextPlacement, ALineWithoutSymbolsGetsNothing)
{
    Harness h;
    h.chart->putcell(1, 1, Variant("empty"));
    long line = 1;
    // A stale 5 goes in so that the 0 expected below proves the call resets the number even when
    // there is nothing to arrange.
    int symbol = 5;
    cf::putoutsymboltext2(h.p, line, symbol, "t", 1, 1, 100);
    EXPECT_EQ(symbol, 0);
    EXPECT_TRUE(h.document().lines[0].symbols.empty());
    EXPECT_TRUE(h.desktop.messages.empty());
}

// Symbols of one line: tag and toolbox type, in the order added.
void addsymbols(Harness& h, const std::vector<std::pair<std::string, int>>& symbols)
{
    // All symbols share one date, which leaves tag, type and order of adding as the differences
    // the helpers can go by. The three empty strings fill the text slots that come before the tag.
    for (const auto& [tag, type] : symbols)
        h.chart->AddSymbol(1, Variant("03/01/2027"), type, 0, 0, 0, 0, 0, 0, 0, "", "", "", tag);
}

// A symbol is coloured when its tag equals the wanted one in case and blanks and its type is above
// 2. The search stops at the first such symbol, and an empty tag matches nothing, not even a
// symbol whose own tag is empty.
TEST(CodedSymbolHelpers, ColourGoesToTheFirstExactMatchAboveType2)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> symbols;
        std::string tag;
        int coloured; // symbol number, 0 for none
    };
    const Case cases[] = {
        {"exact", {{"a", 1}, {"7,Finish", 3}}, "7,Finish", 2},
        {"other case", {{"7,finish", 3}}, "7,Finish", 0},
        {"trailing blank", {{"7,Finish ", 3}}, "7,Finish", 0},
        {"type 2 passed over", {{"7,Finish", 2}, {"7,Finish", 3}}, "7,Finish", 2},
        {"two of type 3", {{"7,Finish", 3}, {"7,Finish", 4}}, "7,Finish", 1},
        {"empty tag", {{"", 3}}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        addsymbols(h, c.symbols);
        long line = 1;
        cf::setsymbolcolor(h.p, line, c.tag, 255);
        const auto& symbols = h.document().lines[0].symbols;
        // Case numbers count from 1, so the expected 0 matches no index and requires every symbol
        // to stay without a colour.
        for (size_t i = 0; i < symbols.size(); ++i)
            EXPECT_EQ(symbols[i].color.has_value(), static_cast<int>(i) + 1 == c.coloured) << i;
    }
    Harness none;
    long line = 1;
    cf::setsymbolcolor(none.p, line, "7,Finish", 255); // a line that does not exist
    EXPECT_TRUE(none.document().lines.empty());
}

// Unlike the colour helper, this one ignores the type: a symbol of type 2 is changed too. Exact
// tags, first match and the empty tag work as they do there.
TEST(CodedSymbolHelpers, DateShowGoesToTheFirstExactMatchOnly)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> symbols;
        std::string tag;
        int changed;
    };
    const Case cases[] = {
        {"first of two", {{"b", 1}, {"7,Start", 1}, {"7,Start", 5}}, "7,Start", 2},
        {"type plays no part", {{"7,Start", 2}}, "7,Start", 1},
        {"other case", {{"7,start", 1}}, "7,Start", 0},
        {"empty tag", {{"", 1}}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        addsymbols(h, c.symbols);
        long line = 1;
        cf::setsymboldateshow(h.p, line, Variant(c.tag));
        const auto& symbols = h.document().lines[0].symbols;
        for (size_t i = 0; i < symbols.size(); ++i) {
            const bool changed = static_cast<int>(i) + 1 == c.changed;
            // The matched symbol gets date position 3 and text position 2. The others must stay
            // unset, which differs from holding a default number.
            EXPECT_EQ(symbols[i].datePosition, changed ? std::optional<int>(3) : std::nullopt) << i;
            EXPECT_EQ(symbols[i].textPosition, changed ? std::optional<int>(2) : std::nullopt) << i;
        }
    }
}

TEST(CodedSymbolHelpers, DynamicRollupScheduleTagJoinsTrimmedFieldsWithoutBlanks)
{
    Harness h;
    // The blanks around K here and after Text1 below are deliberate: the tag is split at commas by
    // position, and the expected text shows them trimmed away.
    h.p.wizard.majortypestring = " K ";
    h.p.wizard.minortypestring = "dynamicrollup";
    h.p.builder.msprojectversion = 11;
    h.p.wizard.codefield = "Text1 ";
    h.p.wizard.uniqueidfordynamicrollup = "uniqueid";
    cf::tagthescheduledynamicrollup(h.p);
    EXPECT_EQ(h.document().scheduleTag, "Refreshable,0,0,K,dynamicrollup,11,Text1,uniqueid");
    EXPECT_EQ(h.document().expandedScheduleTag, h.document().scheduleTag);
    cf::debugmessage(h.p, "trace");
    EXPECT_TRUE(h.desktop.messages.empty()); // the trace switch is off in every run
}

TEST(FamilySteps, ExchangeSortByDayKeepsItsOwnOrderWithinADay)
{
    // Starts day 2, day 2, day 1 (in kept order): the day-1 entry, then the second, then the first.
    struct Entry {
        const char* name;
        common::DateTime when;
    };
    std::vector<Entry> entries = {{"first", common::makeDate(2027, 3, 2, 8)},
                                  {"second", common::makeDate(2027, 3, 2, 17)},
                                  {"third", common::makeDate(2027, 3, 1, 9)}};
    // The sort compares calendar days and ignores the time. It is not stable: bringing the day-1
    // entry to the front exchanges it with the first, which lands behind the second although 8:00
    // is before 17:00. A stable sort would give third, first, second and fail here.
    cf::exchangesortbyday(entries, [](const Entry& e) { return e.when; });
    EXPECT_STREQ(entries[0].name, "third");
    EXPECT_STREQ(entries[1].name, "second");
    EXPECT_STREQ(entries[2].name, "first");
}

TEST(FamilySteps, TagTextsAndPageSteps)
{
    // The text form carries a leading blank, the tag form none. Symbols are found by exact tag, so
    // the two are not interchangeable.
    EXPECT_EQ(cf::uniqueidtext(123), " 123");
    EXPECT_EQ(cf::uniqueidtag(123, ",Finish"), "123,Finish");
    EXPECT_EQ(cf::uniqueidtag(57, ",Finish,text3"), "57,Finish,text3");
    EXPECT_EQ(cf::pageofline(11, 12), 1);
    EXPECT_EQ(cf::pageofline(12, 12), 2);
    EXPECT_THROW(cf::pageofline(5, 0), common::AppError);
    // Two minutes apart but across midnight gives 1: dates are counted by calendar day, not by
    // elapsed hours.
    EXPECT_EQ(cf::daysbetween(common::makeDate(2027, 3, 1, 23, 59), common::makeDate(2027, 3, 2, 0, 1)), 1);
}

} // namespace
