// The coded symbols charts built the unattended way on a plan of coded tasks: a line per value of
// the row field, each task's symbols on its line with the looks its fields give them.
#include "../../common/testfiles.h"
#include "familyroad.h"

#include "builder/charttags.h"
#include "chartfamilies/codedattributes.h"
#include "common/text.h"
#include "wizard/codedsymbolspages.h"
#include "wizard/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using buildtest::Harness;
namespace dl = platform::drayline;

std::string codedplan()
{
    return std::string(PRW_TEST_DATA) + "/chartfamilies/coded-tasks.xml";
}

// The build of the type key on a coded template; how the program ended, nothing when it did not.
std::optional<common::EndReason> buildcoded(Harness& h, const std::string& key, const std::string& plan,
                                            const std::string& templatekey = "codedsymbols")
{
    return familyroad::buildending(h, key, plan, "codedsummary", templatekey);
}

const dl::Symbol* symbolwithtag(Harness& h, long line, const std::string& tag)
{
    for (const auto& symbol : h.document().lines.at(static_cast<size_t>(line - 1)).symbols)
        if (symbol.tag == tag) return &symbol;
    return nullptr;
}

std::vector<std::string> tagsofline(Harness& h, long line)
{
    std::vector<std::string> tags;
    for (const auto& symbol : h.document().lines.at(static_cast<size_t>(line - 1)).symbols)
        tags.push_back(symbol.tag);
    return tags;
}

constexpr long rgb(long r, long g, long b)
{
    return r + 256 * g + 65536 * b;
}

TEST(CodedSymbolsChart, EachTaskPutsOneSymbolOnTheRowOfItsCodeWithTheLooksOfItsFields)
{
    Harness h;
    h.p.wizard.codedsymboltextfield = "Text 2"; // as the final options page leaves it
    const auto end = buildcoded(h, "codedsymbols", codedplan());
    ASSERT_EQ(end, common::EndReason::done) << ::testing::PrintToString(familyroad::messages(h));
    EXPECT_TRUE(h.desktop.messages.empty());
    // Rows in the order the codes first occur, case counting; empty and blank codes make none.
    ASSERT_EQ(h.lines(), 3);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"A", "b", "a"}));

    struct Case {
        const char* uid;
        long line;
        int toolbox;
        int code1;
        int verticallevel;
        long colour;
        double size;
        int dateposition;
        int textposition;
    } cases[] = {
        // In range: level 1 (code 0), white, the smallest size and the outer placements.
        {"1", 1, 5, 0, 0, rgb(255, 255, 255), 0.25, 13, 1},
        {"2", 2, 32, 1, 1, rgb(0, 0, 0), 5, 1, 13},
        // Past every range: type 1, black, size 1, placements 1.
        {"3", 1, 1, 1, 2, rgb(0, 0, 0), 1, 1, 1},
        // Level 0 and every later out-of-range level take the level cycle: 1, 2, 3, 1, 2, 3.
        {"4", 3, 1, 0, 0, rgb(0, 0, 0), 1, 1, 7},
        // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4; size 0.2 is below the range.
        {"7", 1, 2, 1, 0, rgb(255, 255, 0), 1, 2, 4},
        {"8", 2, 1, 1, 1, rgb(0, 0, 255), 2, 6, 3},
        {"9", 3, 7, 1, 0, rgb(128, 128, 0), 1.5, 4, 5},
        {"10", 1, 3, 0, 0, rgb(255, 0, 0), 1, 3, 2},
        {"11", 2, 4, 1, 0, rgb(0, 128, 128), 1, 7, 8},
        {"12", 1, 9, 1, 0, rgb(0, 255, 255), 3, 9, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("task ") + c.uid);
        const dl::Symbol* symbol = symbolwithtag(h, c.line, std::string(c.uid) + ",finish,text2");
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->toolbox, c.toolbox);
        EXPECT_EQ(symbol->codes[0], c.code1);
        EXPECT_EQ(symbol->verticalLevel, c.verticallevel);
        EXPECT_EQ(symbol->color, c.colour);
        EXPECT_DOUBLE_EQ(symbol->size.value_or(-1), c.size);
        EXPECT_EQ(symbol->datePosition, c.dateposition);
        EXPECT_EQ(symbol->textPosition, c.textposition);
        EXPECT_EQ(symbol->text[0], std::string("t") + c.uid);
        EXPECT_EQ(common::hourOf(symbol->when), 12);
    }
    // Each line in date order, its first symbol joined to its last.
    const std::vector<std::vector<std::string>> lines = {
        {"1,finish,text2", "3,finish,text2", "7,finish,text2", "10,finish,text2", "12,finish,text2"},
        {"2,finish,text2", "8,finish,text2", "11,finish,text2"},
        {"4,finish,text2", "9,finish,text2"}};
    for (long line = 1; line <= 3; ++line) {
        EXPECT_EQ(tagsofline(h, line), lines[static_cast<size_t>(line - 1)]);
        const auto& first = h.document().lines[static_cast<size_t>(line - 1)].symbols.front();
        EXPECT_EQ(first.bars[0].connector, 1) << line;
        EXPECT_EQ(h.chart->getsymbolproperty(line, 1, "HorizontalConnection").toLong(),
                  static_cast<long>(lines[static_cast<size_t>(line - 1)].size()));
    }
    EXPECT_EQ(h.p.wizard.starttextfield, "text2");
    familyroad::savepage(h, "codedsymbols");
}

TEST(CodedSymbolsChart, ATextListLeftAtTheStatusBarsFieldLabelsTheSymbolsWithTheirTasksNames)
{
    // The list holds the SPI bar chart's field until it is filled for this chart; "SPI" taken
    // from the list itself is a choice like any other.
    struct Case {
        bool offered;
        const char* text; // every symbol's text, tag ending
    } cases[] = {{false, "name"}, {true, "spi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered ? "chosen from the list" : "left as the page starts");
        Harness h;
        // The final options page left as it starts, or with SPI picked from its list.
        auto& final2 = wizard::FinalOptions2(h.p);
        if (c.offered) {
            final2.OptionalField.addItem("SPI");
            final2.OptionalField.setText("SPI");
        }
        final2.getfinaloptions2();
        ASSERT_EQ(buildcoded(h, "codedsymbols", codedplan()), common::EndReason::done);
        const dl::Symbol* symbol = symbolwithtag(h, 1, std::string("1,finish,") + c.text);
        ASSERT_TRUE(symbol);
        // Left as the page starts, the symbols carry their tasks' names; the plan has no planned
        // value yet, so the SPI chosen from the list is blank.
        EXPECT_EQ(symbol->text[0], c.offered ? "" : "Alpha one");
        EXPECT_EQ(h.p.wizard.starttextfield, c.text);
    }
}

TEST(CodedSymbolsChart, TheLevelCycleRunsOnAcrossBuildsOfOneRun)
{
    Harness h;
    h.p.families.levelcycle = 2;
    h.p.wizard.codedsymboltextfield = "none";
    ASSERT_EQ(buildcoded(h, "codedsymbols", codedplan()), common::EndReason::done);
    // Task 4 is the first out-of-range level: the cycle goes on from 2 to 3 (code 1), then back
    // to 1 (code 0) for task 7; six such tasks leave it at 2.
    EXPECT_EQ(symbolwithtag(h, 3, "4,finish,none")->codes[0], 1);
    EXPECT_EQ(symbolwithtag(h, 1, "7,finish,none")->codes[0], 0);
    EXPECT_EQ(symbolwithtag(h, 3, "4,finish,none")->text[0], "");
    EXPECT_EQ(h.p.families.levelcycle, 2);
}

TEST(CodedSymbolsChart, WhatTheFieldsHoldDecidesWhetherTheChartIsBuilt)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> keys;
        bool built;
        long lines;
    } cases[] = {
        // Text3 is empty on every task: the level, type and colour take their replacements.
        {"empty values",
         {{"codedsymbolsDropDown2", "Text 3"},
          {"codedsymbolsDropDown3", "text3"},
          {"codedsymbolsDropDown4", "text3"},
          {"codedsymbolsDropDown5", "Text3"},
          {"codedsymbolsDropDown6", "text3"}},
         true,
         3},
        {"no size and placements",
         {{"codedsymbolsDropDown5", "none"},
          {"codedsymbolsDropDown6", "none"},
          {"codedsymbolsDropDown7", "none"}},
         true,
         3},
        // Text2 holds "t1" ...: no number.
        {"a level that is no number", {{"codedsymbolsDropDown2", "Text2"}}, false, 0},
        {"a colour field that is no plan field", {{"codedsymbolsDropDown4", "Colour"}}, false, 0},
        // Every task names the row "NA".
        {"a row field that is no plan field", {{"codedsymbolsDropDown1", "Code"}}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        for (const auto& [key, value] : c.keys)
            h.settings.set(key, value);
        const auto end = buildcoded(h, "codedsymbols", codedplan());
        if (c.built) {
            EXPECT_EQ(end, common::EndReason::done);
            EXPECT_TRUE(h.desktop.messages.empty()) << ::testing::PrintToString(familyroad::messages(h));
            EXPECT_EQ(h.lines(), c.lines);
            if (std::string(c.name) == "empty values") {
                const dl::Symbol& symbol = h.document().lines[0].symbols[0];
                EXPECT_EQ(symbol.toolbox, 1);
                EXPECT_EQ(symbol.color, rgb(0, 0, 0));
                EXPECT_EQ(symbol.verticalLevel, 0);
            }
            if (std::string(c.name) == "no size and placements") {
                for (const auto& line : h.document().lines)
                    for (const auto& symbol : line.symbols) {
                        EXPECT_EQ(symbol.size, 1.0);
                        EXPECT_EQ(symbol.datePosition, 1);
                        EXPECT_EQ(symbol.textPosition, 1);
                    }
            }
        } else {
            // One message, and the chart is neither finished nor kept.
            EXPECT_EQ(end, common::EndReason::failed);
            ASSERT_EQ(h.desktop.messages.size(), 1u);
            EXPECT_NE(h.desktop.messages[0].text.find("Type mismatch"), std::string::npos)
                << h.desktop.messages[0].text;
            EXPECT_NE(h.desktop.messages[0].text.find("Task: 0"), std::string::npos);
            EXPECT_FALSE(h.engine().session().keepOpen);
        }
    }
}

// A field value too large for the whole number it is read into (a level of 33573, a colour past
// two thousand million) is out of its attribute's range like any other: the symbol takes the
// replacement and the chart is built, where it used to end with a bare "Overflow".
TEST(CodedSymbolsChart, AValuePastTheWholeNumbersRangeTakesTheReplacement)
{
    std::string plan = testfiles::readAll(codedplan());
    const auto put = [&](const std::string& field, const std::string& was, const std::string& now) {
        const std::string old = "<FieldID>" + field + "</FieldID><Value>" + was + "</Value>";
        const size_t at = plan.find(old); // the first task's
        ASSERT_NE(at, std::string::npos) << old;
        plan.replace(at, old.size(), "<FieldID>" + field + "</FieldID><Value>" + now + "</Value>");
    };
    put("188743767", "1", "33573");      // level
    put("188743768", "5", "40000");      // toolbox symbol
    put("188743769", "0", "3000000000"); // colour
    put("188743771", "13", "-70000");    // date placement
    const auto path = testfiles::testFolder("prw-coded") / "overflow.xml";
    std::ofstream(path) << plan;
    Harness h;
    h.p.wizard.codedsymboltextfield = "Text 2"; // as the final options page leaves it
    ASSERT_EQ(buildcoded(h, "codedsymbols", path.string()), common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    EXPECT_TRUE(h.desktop.messages.empty());
    const dl::Symbol* symbol = symbolwithtag(h, 1, "1,finish,text2");
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->toolbox, 1);
    EXPECT_EQ(symbol->color, rgb(0, 0, 0));
    EXPECT_EQ(symbol->datePosition, 1);
    EXPECT_EQ(symbol->verticalLevel, 0); // the level cycle's first level
    EXPECT_EQ(symbol->codes[0], 0);
    std::filesystem::remove(path);
}

TEST(CodedSymbolsChart, EscStopsTheSymbolsAndTheBarsAreStillDrawn)
{
    Harness h;
    h.desktop.escapeAfterPolls = 5;
    ASSERT_EQ(buildcoded(h, "codedsymbols", codedplan()), common::EndReason::done);
    // The fifth poll is the fifth task of the plan (the blank row is not polled): tasks 1 to 4
    // have symbols, the rest none; the rows are all made in the first pass.
    long symbols = 0;
    for (const auto& line : h.document().lines)
        symbols += static_cast<long>(line.symbols.size());
    EXPECT_EQ(symbols, 4);
    EXPECT_EQ(h.lines(), 3);
    EXPECT_EQ(h.document().lines[0].symbols.size(), 2u);
    EXPECT_EQ(h.document().lines[0].symbols[0].bars[0].connector, 1);
    EXPECT_TRUE(h.engine().session().keepOpen);
}

TEST(CodedSlipsChart, EachTaskShowsWhereItFinishesAgainstItsBaseline)
{
    for (const std::string key : {"codedsymbolswithslips", "cdsywslps"}) {
        SCOPED_TRACE(key);
        Harness h;
        // Both keys take the untouched page's text field, the task's name.
        h.p.wizard.codedsymbolrowfield = "Text 1";
        h.p.wizard.codedsymbollevelfield = "number1";
        ASSERT_EQ(buildcoded(h, key, codedplan(), "codedsymbolswithslips"), common::EndReason::done)
            << ::testing::PrintToString(familyroad::messages(h));
        ASSERT_EQ(h.lines(), 3);
        struct Symbol {
            const char* tag;
            int toolbox;
            int code1, code2;
            int verticallevel;
        };
        struct Case {
            const char* uid;
            long line;
            std::vector<Symbol> symbols;
        } cases[] = {
            // Finishes on 3/10 against a baseline of 3/7: the baseline joined to the late finish.
            {"1", 1, {{"1,baselinefinish", 5, 4, 2, 0}, {"1,finish,name", 8, 0, 0, 0}}},
            // Ahead: the finish joined to the baseline, at level 2.
            {"2", 2, {{"2,finish,name", 4, 4, 2, 1}, {"2,baselinefinish", 5, 0, 0, 1}}},
            // On the baseline's day and hour: one baseline symbol.
            {"3", 1, {{"3,baselinefinish", 5, 0, 0, 2}}},
            // Complete without a baseline: the complete symbol; level 0 takes the cycle's 1.
            {"4", 3, {{"4,finish,name", 7, 0, 0, 0}}},
            // Complete although late, at level 4 (vertical level 3).
            {"7", 1, {{"7,finish,name", 7, 0, 0, 3}}},
            // No baseline.
            {"9", 3, {{"9,finish,name", 3, 0, 0, 3}}},
            // Level 5: vertical level 4; the pair's second code is its place on the line then.
            {"10", 1, {{"10,baselinefinish", 5, 4, 6, 4}, {"10,finish,name", 8, 0, 0, 4}}},
            {"11", 2, {{"11,baselinefinish", 5, 0, 0, 5}}},
            // Level 7 takes the cycle's next value, 2.
            {"12", 1, {{"12,finish,name", 4, 4, 8, 1}, {"12,baselinefinish", 5, 0, 0, 1}}},
        };
        const std::map<std::string, std::string> names = {
            {"1", "Alpha one"},   {"2", "Beta one"},    {"3", "Alpha two"},
            {"4", "Small a"},     {"7", "Alpha three"}, {"9", "Small a two"},
            {"10", "Alpha four"}, {"11", "Beta three"}, {"12", "Alpha five"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("task ") + c.uid);
            for (const auto& expected : c.symbols) {
                const dl::Symbol* symbol = symbolwithtag(h, c.line, expected.tag);
                ASSERT_TRUE(symbol) << expected.tag;
                EXPECT_EQ(symbol->toolbox, expected.toolbox);
                EXPECT_EQ(symbol->codes[0], expected.code1);
                EXPECT_EQ(symbol->codes[1], expected.code2);
                EXPECT_EQ(symbol->verticalLevel, expected.verticallevel);
                EXPECT_EQ(symbol->text[0], names.at(c.uid));
            }
        }
        // The pairs stay joined through the sort.
        const dl::Symbol* late = symbolwithtag(h, 1, "1,baselinefinish");
        EXPECT_EQ(late->bars[0].target, symbolwithtag(h, 1, "1,finish,name")->id);
        const auto fields = builder::scheduletagpieces(h.chart->getscheduletag().toText());
        ASSERT_GE(fields.size(), 10u);
        EXPECT_EQ(common::trim(fields[8]), "text1");
        EXPECT_EQ(common::trim(fields[9]), "number1");
        if (key == "cdsywslps") familyroad::savepage(h, "codedsymbolswithslips");
    }
}

// A plan of tasks that all carry the code Z in Text1 and finish a day after their baseline.
std::string latetasksplan(int tasks)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project "
           "xmlns=\"http://schemas.microsoft.com/project\">"
        << "<Name>late.xml</Name><Title>Late</Title><StartDate>2025-03-03T08:00:00</StartDate>"
        << "<FinishDate>2025-03-28T17:00:00</FinishDate><ExtendedAttributes><ExtendedAttribute>"
        << "<FieldID>188743731</FieldID><FieldName>Text1</FieldName></ExtendedAttribute></ExtendedAttributes>"
        << "<Tasks>";
    for (int uid = 1; uid <= tasks; ++uid)
        xml << "<Task><UID>" << uid << "</UID><ID>" << uid << "</ID><Name>T" << uid
            << "</Name><OutlineLevel>1</OutlineLevel><Start>2025-03-03T08:00:00</Start>"
            << "<Finish>2025-03-11T17:00:00</Finish><PercentComplete>0</PercentComplete>"
            << "<Baseline><Number>0</Number><Finish>2025-03-10T17:00:00</Finish></Baseline>"
            << "<ExtendedAttribute><FieldID>188743731</FieldID><Value>Z</Value></ExtendedAttribute></Task>";
    xml << "</Tasks></Project>\n";
    const auto path = testfiles::testFolder("prw-coded") / ("late-" + std::to_string(tasks) + ".xml");
    std::ofstream(path) << xml.str();
    return path.string();
}

TEST(CodedSlipsChart, ARowTakesNoMoreSymbolsOnceItHoldsMoreThan126)
{
    Harness h;
    ASSERT_EQ(buildcoded(h, "codedsymbolswithslips", latetasksplan(70), "codedsymbolswithslips"),
              common::EndReason::done);
    // 63 pairs make 126, the 64th pair 128; the tasks after it add none but still report the row.
    EXPECT_EQ(h.document().lines.at(0).symbols.size(), 128u);
    EXPECT_EQ(std::count(h.desktop.statusTexts.begin(), h.desktop.statusTexts.end(), "Task:  1"), 70);
}

TEST(CodedSlipsChart, AnUntouchedPageTakesTheRowAndLevelFieldsTheChartAlwaysUsed)
{
    // The slips page starts with no row or level field chosen, "none" meaning the same, and its
    // symbols' text at the task's name, which labels every symbol as the chart always has.
    for (const char* field : {"", "none"}) {
        SCOPED_TRACE(std::string("field \"") + field + "\"");
        Harness h;
        h.p.wizard.codedsymbolrowfield = field;
        h.p.wizard.codedsymbollevelfield = field;
        ASSERT_EQ(buildcoded(h, "codedsymbolswithslips", codedplan(), "codedsymbolswithslips"),
                  common::EndReason::done)
            << ::testing::PrintToString(familyroad::messages(h));
        EXPECT_EQ(h.names(), (std::vector<std::string>{"A", "b", "a"}));
        const dl::Symbol* symbol = symbolwithtag(h, 3, "4,finish,name");
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->text[0], "Small a");
        const auto fields = builder::scheduletagpieces(h.chart->getscheduletag().toText());
        ASSERT_GE(fields.size(), 10u);
        EXPECT_EQ(common::trim(fields[8]), "text1");
        EXPECT_EQ(common::trim(fields[9]), "number1");
    }
}

TEST(CodedDependenciesChart, TheFieldsOfThePageGiveTheSymbolItsColourAndPlacements)
{
    Harness h;
    h.p.wizard.starttextfield = "Text 2";
    h.p.wizard.tagwith = "Text2"; // the chart tags with the unique ID whatever the tag field
    ASSERT_EQ(buildcoded(h, "coded", codedplan()), common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    ASSERT_EQ(h.lines(), 3);
    struct Case {
        const char* uid;
        long line;
        int toolbox;      // the level field, the type clamped by the looks step
        long colour;      // the type field
        int dateposition; // the colour field
        int textposition; // the size field, rounded
    } cases[] = {
        {"1", 1, 1, rgb(0, 255, 0), 1, 1},      {"2", 2, 2, rgb(0, 0, 0), 1, 5},
        {"3", 1, 3, rgb(0, 0, 0), 1, 5},        {"4", 3, 1, rgb(255, 255, 255), 1, 1},
        {"9", 3, 4, rgb(192, 192, 192), 12, 2}, {"12", 1, 7, rgb(0, 128, 128), 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("task ") + c.uid);
        const dl::Symbol* symbol = symbolwithtag(h, c.line, std::string(c.uid) + ",finish,text2");
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->toolbox, c.toolbox);
        EXPECT_EQ(symbol->color, c.colour);
        EXPECT_EQ(symbol->datePosition, c.dateposition);
        EXPECT_EQ(symbol->textPosition, c.textposition);
        EXPECT_EQ(symbol->size, 1.0);
        EXPECT_EQ(symbol->verticalLevel, 0);
        EXPECT_EQ(symbol->codes[0], 0);
    }
    EXPECT_EQ(h.document().lines[0].symbols[0].bars[0].connector, 0); // no bars
}

TEST(CodedRows, ARowIsFoundByItsExactValueAndTheFirstRowOfAValueWins)
{
    chartfamilies::CodedRows rows;
    EXPECT_EQ(chartfamilies::getrowindex("Ab", rows), 0);
    bool made = false;
    EXPECT_EQ(rows.add("Ab", made), 1);
    EXPECT_TRUE(made);
    EXPECT_EQ(rows.add("AB", made), 2);
    EXPECT_EQ(rows.add("Ab", made), 1);
    EXPECT_FALSE(made);
    EXPECT_EQ(chartfamilies::getrowindex("AB", rows), 2);
    EXPECT_EQ(chartfamilies::getrowindex("ab", rows), 0);
    EXPECT_EQ(rows.count(), 2);
    for (const char* value : {"", " ", "   ", "\t"})
        EXPECT_TRUE(chartfamilies::namesnorow(value)) << "\"" << value << "\"";
    for (const char* value : {"    ", "  !", "0"})
        EXPECT_FALSE(chartfamilies::namesnorow(value)) << "\"" << value << "\"";
}

// The time scale holds every symbol: the last task finishes at 17:00 on the plan's last day and
// two baselines finish after it, which the plan's own span put on and past the edge.
TEST(CodedSymbolsChart, TheWindowHoldsEverySymbol)
{
    struct Case {
        const char* key;
        const char* templatekey;
    } cases[] = {
        {"codedsymbols", "codedsymbols"},
        {"codedsymbolswithslips", "codedsymbolswithslips"},
        {"coded", "codedsymbols"},
        {"dynamicrollup", "dynamicrollup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Harness h;
        h.p.wizard.codedsymbolrowfield = "Text 1";
        h.p.wizard.codedsymbollevelfield = "number1";
        ASSERT_EQ(buildcoded(h, c.key, codedplan(), c.templatekey), common::EndReason::done)
            << ::testing::PrintToString(familyroad::messages(h));
        EXPECT_GT(familyroad::expectsymbolsinwindow(h), 0);
    }
}

TEST(CodedSymbolsChart, RealPlansBuildARowPerValueOfTheRowField)
{
    struct Case {
        const char* plan;
        const char* rowfield;
        const char* key;
    } cases[] = {
        {"task-text-2019.xml", "Text2", "codedsymbols"},
        {"workplan-01145024.xml", "Outline Level", "codedsymbols"},
        {"workplan-01145024.xml", "Outline Level", "codedsymbolswithslips"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.plan) + " " + c.key);
        const auto plan = familyroad::sharedplan(c.plan);
        if (!plan) GTEST_SKIP() << "the shared plans are not here";
        Harness h;
        h.settings.set("codedsymbolsDropDown1", c.rowfield);
        h.p.wizard.codedsymboltextfield = "Name";
        wizard::CodedSymbolsWithSlips(h.p).SymbolText.setText("Name");
        h.p.wizard.codedsymbolrowfield = c.rowfield;
        h.p.wizard.starttextfield = "Name";
        ASSERT_EQ(buildcoded(h, c.key, *plan, c.key), common::EndReason::done)
            << ::testing::PrintToString(familyroad::messages(h));
        familyroad::PlanTasks tasks(*plan);
        std::vector<std::string> values;
        long withrow = 0;
        for (const auto& task : tasks.tasks) {
            if (!task) continue;
            const std::string value = task->get(common::keyOf(c.rowfield)).toText();
            if (chartfamilies::namesnorow(value)) continue;
            ++withrow;
            if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
        }
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(h.names(), values);
        long symbols = 0;
        for (const auto& line : h.document().lines)
            symbols += static_cast<long>(line.symbols.size());
        EXPECT_GE(symbols, std::min(withrow, 127L * static_cast<long>(values.size())));
        const std::string plantitle(c.plan);
        familyroad::savepage(h, std::string(c.key) + "-" + plantitle.substr(0, plantitle.size() - 4));
    }
}

} // namespace
