// The charts that roll tasks up by a code, built the unattended way: the dynamic rollup (a line per
// leading part of the code), the coded presentation timeline (a wrapping line per whole code) and
// the early-start chart, which only counts its rows.
#include "familyroad.h"

#include "common/text.h"
#include "platform/drayline/render/pagelayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using buildtest::Harness;
using familyroad::lineof;
namespace dl = platform::drayline;

std::string rollupplan()
{
    return std::string(PRW_TEST_DATA) + "/chartfamilies/coded-rollup.xml";
}

std::optional<common::EndReason> buildrolled(Harness& h, const std::string& key, const std::string& plan,
                                             const std::string& templatekey)
{
    return familyroad::buildending(h, key, plan, "codedsummary", templatekey);
}

const dl::Symbol* withtag(Harness& h, long line, const std::string& tag, int toolbox = 0)
{
    for (const auto& symbol : lineof(h, line).symbols)
        if (symbol.tag == tag && (toolbox == 0 || symbol.toolbox == toolbox)) return &symbol;
    return nullptr;
}

// A task's own symbol, not one of the markers that carry the tag of the line's last symbol.
const dl::Symbol* entrysymbol(Harness& h, long line, const std::string& tag)
{
    for (const auto& symbol : lineof(h, line).symbols)
        if (symbol.tag == tag && symbol.toolbox != 9 && symbol.toolbox != 10) return &symbol;
    return nullptr;
}

std::string day(const dl::Symbol& symbol)
{
    return common::formatDate(symbol.when, "mm/dd/yyyy");
}

constexpr long rgb(long r, long g, long b)
{
    return r + 256 * g + 65536 * b;
}

// A plan of one-day tasks with the given codes in Text1.
std::string codesplan(const std::vector<std::string>& codes)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project "
           "xmlns=\"http://schemas.microsoft.com/project\">"
        << "<Name>codes.xml</Name><Title>Codes</Title><StartDate>2025-03-03T08:00:00</StartDate>"
        << "<FinishDate>2025-03-28T17:00:00</FinishDate><ExtendedAttributes><ExtendedAttribute>"
        << "<FieldID>188743731</FieldID><FieldName>Text1</FieldName></ExtendedAttribute></ExtendedAttributes>"
        << "<Tasks>";
    int uid = 0;
    for (const auto& code : codes) {
        ++uid;
        xml << "<Task><UID>" << uid << "</UID><ID>" << uid << "</ID><Name>T" << uid
            << "</Name><OutlineLevel>1</OutlineLevel><Start>2025-03-03T08:00:00</Start>"
            << "<Finish>2025-03-03T17:00:00</Finish><ExtendedAttribute><FieldID>188743731</FieldID><Value>"
            << code << "</Value></ExtendedAttribute></Task>";
    }
    xml << "</Tasks></Project>\n";
    // Named by its contents: plans of as many codes, written by tests running at once, differ.
    const auto path = std::filesystem::temp_directory_path() /
                      ("prw-codes-" + std::to_string(std::hash<std::string>{}(xml.str())) + ".xml");
    std::ofstream(path) << xml.str();
    return path.string();
}

// A title is found as the lines are keyed: with five-character keys the title stored for "Design"
// names the line "Desig" of the codes Design1 and Design2, and one stored for the key itself its
// line; the table is a settings file's, one line feed a line.
TEST(DynamicRollup, TitlesAreFoundByTheKeysTheLinesUse)
{
    Harness h;
    h.settings.set("DynamicCodeNames", "Design Design phase\nBuild Build work\n");
    h.p.wizard.codefield = "Text1";
    h.p.wizard.codelength = 5;
    ASSERT_EQ(buildrolled(h, "dynamicrollup", codesplan({"Design1", "Buildings", "Design2", "Other"}),
                          "dynamicrollup"),
              common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    EXPECT_EQ(h.names(), (std::vector<std::string>{"Design phase", "Build work", "Other"}));
}

TEST(DynamicRollup, TasksRollUpByTheLeadingPartOfTheirCodeWithTheirSlipsAndTheLinesProgress)
{
    Harness h;
    h.settings.set("DynamicCodeNames", "abcde Design phase\r\nW Wrap tasks");
    h.p.wizard.codefield = "Text1";
    h.p.wizard.codelength = 5;
    h.p.wizard.finishtextfield = "Text2";
    h.p.wizard.usematchingcolors = 1;
    ASSERT_EQ(buildrolled(h, "dynamicrollup", rollupplan(), "dynamicrollup"), common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    // ABCDE1 and abcde2 share a line under the spelling of the first; AB and ab too; the empty
    // code makes none. Titles come from the code names, ignoring case.
    EXPECT_EQ(h.names(), (std::vector<std::string>{"Design phase", "AB", "Wrap tasks", "MANY"}));

    struct Case {
        long line;
        const char* tag;
        int toolbox;
        const char* date;
        int code1, code2;
        std::optional<long> colour;
    } cases[] = {
        // The baseline bar from the earliest baseline start to the latest baseline finish (the
        // tie of 9/28 keeps task 1).
        {1, "2,baselinestart", 1, "09/18/2001", 1, 2, std::nullopt},
        {1, "1,baselinefinish", 2, "09/28/2001", 0, 0, std::nullopt},
        // 10/2 against 9/28 is late: baseline 3 joined to finish 4, in the first matching colour.
        {1, "1,baselinefinish", 3, "09/28/2001", 2, 4, rgb(0, 255, 255)},
        {1, "1,finish", 4, "10/02/2001", 0, 0, rgb(0, 255, 255)},
        // Ahead: finish 5 joined to baseline 6, the next colour.
        {1, "2,finish", 5, "09/25/2001", 3, 6, rgb(255, 0, 255)},
        {1, "2,baselinefinish", 6, "09/28/2001", 0, 0, rgb(255, 0, 255)},
        {1, "3,finish", 7, "09/28/2001", 2, 0, std::nullopt},
        // Complete and late: black, and the colour index does not move.
        {1, "8,baselinefinish", 3, "09/27/2001", 2, 9, rgb(0, 0, 0)},
        {1, "8,finish", 4, "10/01/2001", 0, 0, rgb(0, 0, 0)},
        {2, "4,finish", 9, "09/20/2001", 0, 0, std::nullopt},
        {2, "6,finish", 5, "09/21/2001", 3, 5, rgb(0, 0, 0)},
        {2, "7,finish", 7, "09/19/2001", 2, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.toolbox));
        const dl::Symbol* symbol = withtag(h, c.line, c.tag, c.toolbox);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(day(*symbol), c.date);
        EXPECT_EQ(symbol->codes[0], c.code1);
        EXPECT_EQ(symbol->codes[1], c.code2);
        EXPECT_EQ(symbol->color, c.colour);
        EXPECT_EQ(common::hourOf(symbol->when), 12);
    }
    EXPECT_EQ(withtag(h, 1, "1,finish")->text[0], "f1");
    EXPECT_EQ(withtag(h, 1, "1,finish")->datePosition, 3);
    EXPECT_EQ(withtag(h, 1, "2,baselinefinish")->text[0], "");
    // Percent complete: done days over days (4 of 14; 1 of 3); zero durations give none; the
    // 128th task of a line (complete) neither shows nor counts.
    EXPECT_NEAR(lineof(h, 1).percent.value_or(-1), 100.0 * 4 / 14, 1e-9);
    EXPECT_NEAR(lineof(h, 2).percent.value_or(-1), 100.0 / 3, 1e-9);
    EXPECT_FALSE(lineof(h, 3).percent);
    EXPECT_EQ(lineof(h, 3).symbols.size(), 30u);
    EXPECT_EQ(lineof(h, 4).symbols.size(), 2u + 2 * 127);
    EXPECT_EQ(lineof(h, 4).percent, 0.0);
    // The 18th pair of a line takes the first colour again.
    // (MANY's tasks are 40 on.)
    EXPECT_EQ(withtag(h, 4, "57,finish")->color, rgb(0, 255, 255));
    EXPECT_EQ(withtag(h, 4, "56,finish")->color, rgb(128, 255, 255));
    EXPECT_EQ(h.chart->getscheduletag().toText().rfind("non-Refreshable", 0), 0u);
    familyroad::savepage(h, "dynamicrollup");
}

TEST(DynamicRollup, CodeLengthCodeFieldAndEscDecideTheLines)
{
    struct Case {
        const char* name;
        short codelength;
        const char* codefield;
        std::optional<long> escapeAt;
        std::vector<std::string> lines;
    } cases[] = {
        {"length 2 is 5", 2, "Text1", std::nullopt, {"ABCDE", "AB", "W", "MANY"}},
        {"length 21 is 5", 21, "Text1", std::nullopt, {"ABCDE", "AB", "W", "MANY"}},
        {"length 3", 3, "Text1", std::nullopt, {"ABC", "AB", "W", "MAN"}},
        {"an empty code field is Text1", 5, "", std::nullopt, {"ABCDE", "AB", "W", "MANY"}},
        {"Esc during the scan", 5, "Text1", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.p.wizard.codelength = c.codelength;
        h.p.wizard.codefield = c.codefield;
        if (c.escapeAt) h.desktop.escapeAfterPolls = *c.escapeAt;
        ASSERT_EQ(buildrolled(h, "dynamicrollup", rollupplan(), "dynamicrollup"), common::EndReason::done);
        EXPECT_EQ(h.names(), c.lines);
        EXPECT_EQ(h.p.wizard.codelength, c.codelength < 3 || c.codelength > 20 ? 5 : c.codelength);
        EXPECT_EQ(h.chart->getmiscproperty("DependencyMode").toLong(), 0);
    }
}

// Codes in any script roll up by their first five characters, never by bytes, and the same code in
// other letter case is the same row, accented and Greek letters too.
TEST(DynamicRollup, CodesInAnyScriptRollUpByTheirLeadingCharacters)
{
    const std::vector<std::string> codes = {
        "Entwürfe", "ENTWÜRFE-2", "Ωμέγα-1",        "ωμέγα",   "Öl",
        "öl",       "Łódź-Ż",     "設計図面の確認", "תכנון א", "🚀🚀🚀🚀🚀🚀",
    };
    Harness h;
    h.p.wizard.codelength = 5;
    h.p.wizard.codefield = "Text1";
    ASSERT_EQ(buildrolled(h, "dynamicrollup", codesplan(codes), "dynamicrollup"), common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    EXPECT_EQ(h.names(),
              (std::vector<std::string>{"Entwü", "Ωμέγα", "Öl", "Łódź-", "設計図面の", "תכנון", "🚀🚀🚀🚀🚀"}));
}

TEST(CodedTimeline, EachCodeGetsWrappingLinesOfSymbolsBetweenTheMarkersOfTheirSpan)
{
    Harness h;
    h.settings.set("codedpresentationtimelineCodeField", "text1");
    h.settings.set("codedpresentationtimelineSymbologyTypeField", "number1");
    h.settings.set("codedpresentationtimelinesymboltextfield", "text2");
    h.settings.set("codedpresentationtimelinemilestonesperrow", " 25");
    h.settings.set("codedpresentationtimelinestartdate", "09/01/2001");
    h.settings.set("codedpresentationtimelinefinishdate", "11/30/2001");
    ASSERT_EQ(buildrolled(h, "codedpresentationtimeline", rollupplan(), "codedpresentationtimeline"),
              common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    // Whole codes, case ignored: W wraps after 25 of its 30 tasks, MANY's 127 take five lines.
    ASSERT_EQ(h.lines(), 10);
    EXPECT_EQ(h.cell(1, 1), "ABCDE1");
    EXPECT_EQ(h.cell(3, 1), "AB");
    EXPECT_EQ(h.cell(4, 1), "W");
    EXPECT_EQ(h.cell(5, 1), "");
    EXPECT_EQ(h.cell(6, 1), "MANY");
    EXPECT_EQ(lineof(h, 4).symbols.size(), 25u + 2);
    EXPECT_EQ(lineof(h, 5).symbols.size(), 5u + 2);

    struct Case {
        long line;
        const char* tag;
        const char* date;
    } cases[] = {
        {1, " 1,finish", "10/02/2001"},                                 // type 1: the finish
        {2, " 2,start", "09/19/2001"},                                  // type 2: the start
        {1, " 3,start", "09/25/2001"},                                  // type 3: start joined to finish
        {1, " 3,finish", "09/28/2001"}, {3, " 4,start", "09/18/2001"},  // type 4: start and finish
        {3, " 4,finish", "09/20/2001"}, {3, " 6,finish", "09/21/2001"}, // type 7 and type 0: the finish
        {3, " 7,finish", "09/19/2001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const dl::Symbol* symbol = entrysymbol(h, c.line, c.tag);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(day(*symbol), c.date);
    }
    EXPECT_FALSE(entrysymbol(h, 2, " 2,finish"));
    EXPECT_EQ(entrysymbol(h, 1, " 3,start")->codes[1], 2 + 2); // the counter of its line, plus 2
    // The markers stand at the earliest start and the latest finish of the line's tasks.
    const dl::Symbol* from = withtag(h, 3, " 7,finish", 9);
    const dl::Symbol* to = withtag(h, 3, " 7,finish", 10);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(day(*from), "09/18/2001");
    EXPECT_EQ(day(*to), "09/21/2001");
    // The chosen days with ten days' room before and after them.
    EXPECT_EQ(common::formatDate(h.chart->getstartdate().toDate(), "mm/dd/yyyy"), "08/22/2001");
    EXPECT_EQ(common::formatDate(h.chart->getenddate().toDate(), "mm/dd/yyyy"), "12/10/2001");
    EXPECT_EQ(h.chart->getlinesperpage().toLong(), 11);
    familyroad::savepage(h, "codedpresentationtimeline");
}

TEST(CodedTimeline, AChartWithoutLinesKeepsItsLinesPerPage)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "no row");
        Harness h;
        h.settings.set("codedpresentationtimelineCodeField", escape ? "text1" : "text5");
        if (escape) h.desktop.escapeAfterPolls = 2;
        ASSERT_EQ(buildrolled(h, "codedpresentationtimeline", rollupplan(), "codedpresentationtimeline"),
                  common::EndReason::done);
        EXPECT_EQ(h.lines(), 0);
        EXPECT_EQ(h.chart->getlinesperpage().toLong(), 12);
    }
}

TEST(CodedTimeline, ADateThatIsNoDateStopsTheBuildWithTheMessage)
{
    Harness h;
    h.settings.set("codedpresentationtimelinestartdate", "someday");
    EXPECT_EQ(buildrolled(h, "codedpresentationtimeline", rollupplan(), "codedpresentationtimeline"),
              common::EndReason::failed);
    ASSERT_EQ(h.desktop.messages.size(), 1u);
    EXPECT_NE(h.desktop.messages[0].text.find("someday"), std::string::npos);
}

TEST(EarlyStartLateFinish, TheCodesAreCountedAndTheChartGetsNoSymbols)
{
    Harness h;
    h.p.wizard.codelength = 25;
    h.p.wizard.codefield = "";
    ASSERT_EQ(
        buildrolled(h, "codedsymbolsespluslf", codesplan({"ABCDE-1", "abcde-2", "XY"}), "dynamicrollup"),
        common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    EXPECT_EQ(h.p.wizard.codelength, 5);
    EXPECT_EQ(h.chart->getlinesperpage().toLong(), 3); // two rows
    for (const auto& line : h.document().lines)
        EXPECT_TRUE(line.symbols.empty());
    EXPECT_EQ(h.chart->getmiscproperty("DependencyMode").toLong(), 0);
}

} // namespace

namespace {

// The foot of page 1 as the reader sees it.
std::vector<std::string> footer(Harness& h)
{
    std::vector<std::string> texts;
    const platform::drayline::render::ChartLayout layout(h.document());
    for (const auto& item : layout.page(1).items)
        if (const auto* run = std::get_if<platform::drayline::render::TextRun>(&item.shape);
            run && item.role == platform::drayline::render::Role::Footer)
            texts.push_back(run->text);
    return texts;
}

// Both coded charts number their pages as every other chart does.
TEST(CodedRollups, PagesCarryTheirNumber)
{
    for (const char* key : {"dynamicrollup", "codedpresentationtimeline"}) {
        SCOPED_TRACE(key);
        Harness h;
        h.p.wizard.codefield = "Text1";
        h.settings.set("codedpresentationtimelineCodeField", "text1");
        ASSERT_EQ(buildrolled(h, key, rollupplan(), key), common::EndReason::done)
            << ::testing::PrintToString(familyroad::messages(h));
        const auto texts = footer(h);
        EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                               [](const std::string& t) { return t.rfind("Page 1 of ", 0) == 0; }),
                  texts.end())
            << ::testing::PrintToString(texts);
    }
}

// With the symbol text field left at the code field (both Text1, the page's start), a label would
// repeat its row's code by every symbol: it names the task. A text of its own stays.
TEST(CodedTimeline, ALabelThatWouldRepeatItsRowsCodeNamesTheTask)
{
    Harness h;
    ASSERT_EQ(
        buildrolled(h, "codedpresentationtimeline", codesplan({"A", "a", "B"}), "codedpresentationtimeline"),
        common::EndReason::done)
        << ::testing::PrintToString(familyroad::messages(h));
    ASSERT_EQ(h.lines(), 2);
    const auto textof = [&](long line, const std::string& tag) {
        const dl::Symbol* symbol = entrysymbol(h, line, tag);
        std::string text;
        if (symbol)
            for (const auto& slot : symbol->text)
                if (!common::trim(slot).empty()) text = slot;
        return text;
    };
    EXPECT_EQ(textof(1, " 1,finish"), "T1");
    EXPECT_EQ(textof(1, " 2,finish"), "T2");
    EXPECT_EQ(textof(2, " 3,finish"), "T3");

    Harness own;
    own.settings.set("codedpresentationtimelinesymboltextfield", "text2");
    own.settings.set("codedpresentationtimelineCodeField", "text1");
    ASSERT_EQ(buildrolled(own, "codedpresentationtimeline", rollupplan(), "codedpresentationtimeline"),
              common::EndReason::done);
    const dl::Symbol* first = entrysymbol(own, 1, " 1,finish");
    ASSERT_TRUE(first);
    EXPECT_NE(std::find(first->text.begin(), first->text.end(), "f1"), first->text.end());
}

} // namespace
