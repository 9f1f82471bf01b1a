// The space saver chart built the unattended way: the tasks of levels 1 and 2, a task without
// children on a line of its own, a task with children as a group of packed lines.
#include "familyroad.h"

#include "common/text.h"
#include "platform/drayline/render/layoutparts.h"
#include "platform/drayline/render/pagelayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using buildtest::Harness;
using common::DateTime;
using common::makeDate;
using familyroad::lineof;
namespace dl = platform::drayline;

struct Want {
    DateTime when;
    int toolbox;
    std::string text;
    std::string tag;
};

long bars(const dl::Line& line)
{
    return std::count_if(line.symbols.begin(), line.symbols.end(), [](const dl::Symbol& s) {
        return s.bars[0].connector == 1 && s.bars[0].target != 0;
    });
}

void expectsymbols(Harness& h, long line, const std::vector<Want>& want)
{
    SCOPED_TRACE("line " + std::to_string(line));
    const auto& symbols = lineof(h, line).symbols;
    ASSERT_EQ(symbols.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(symbols[i].when, want[i].when) << i;
        EXPECT_EQ(symbols[i].toolbox, want[i].toolbox) << i;
        EXPECT_EQ(symbols[i].text[0], want[i].text) << i;
        EXPECT_EQ(symbols[i].tag, want[i].tag) << i;
        EXPECT_EQ(symbols[i].size, 0.7) << i;
    }
}

// The closing page fitting ran: symbols sized, links on, lines per page from the line height 0.3.
void expectfitted(Harness& h)
{
    EXPECT_TRUE(h.document().showLinks);
    EXPECT_DOUBLE_EQ(h.document().globalSymbolSize, 0.5);
    const double height = h.chart->getscheduleheight().toDouble();
    EXPECT_EQ(h.document().linesPerPage, static_cast<int>(common::roundHalfEven(height / 0.3)));
}

// The example worked by hand: a project of 37 days gives a gap of -2 days. "Office move" packs
// Planning and Move on its first line and Preparation (starting the day Planning ends) on a
// second; each level-2 summary packs its three children on two lines, the milestone on the
// first line at its finish.
TEST(SpaceSaver, TheExamplePacksEachSummarysChildrenOnItsLines)
{
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "spacesaver", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "spacesaver-office-move");

    // The chart ends with the last group's line: the blank line closing it and the line marked
    // after it for a task that never came are gone.
    ASSERT_EQ(h.lines(), 11);
    const std::map<long, std::string> names = {
        {1, "Office move"}, {4, "Planning"}, {7, "Preparation"}, {10, "Move"}};
    const std::set<long> marked = {2, 4, 5, 7, 8, 10, 11};
    for (long line = 1; line <= h.lines(); ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(h.cell(line, 1), names.count(line) ? names.at(line) : "");
        EXPECT_EQ(h.cell(line, 10), marked.count(line) ? "x" : "");
    }
    const auto d = [](int month, int day, int hour) {
        return makeDate(2027, static_cast<unsigned>(month), static_cast<unsigned>(day), hour);
    };
    expectsymbols(h, 1,
                  {{d(3, 1, 8), 1, "Planning", "2,start,name"},
                   {d(3, 11, 17), 1, "", " 2,Finish"},
                   {d(3, 31, 8), 1, "Move", "10,start,name"},
                   {d(4, 7, 17), 1, "", " 10,Finish"}});
    expectsymbols(h, 2,
                  {{d(3, 11, 8), 1, "Preparation", "6,start,name"}, {d(3, 30, 17), 1, "", " 6,finish "}});
    expectsymbols(h, 4,
                  {{d(3, 1, 8), 1, "Agree budget", "3,start,name"},
                   {d(3, 3, 17), 1, "", " 3,Finish"},
                   {d(3, 11, 8), 3, "Sign lease", "5,finish,name"}});
    expectsymbols(h, 5,
                  {{d(3, 4, 8), 1, "Choose site", "4,start,name"}, {d(3, 10, 17), 1, "", " 4,finish "}});
    expectsymbols(h, 8,
                  {{d(3, 11, 8), 1, "Install network", "8,start,name"},
                   {d(3, 17, 17), 1, "", " 8,finish "},
                   {d(3, 25, 8), 1, "Pack offices", "9,start,name"},
                   {d(3, 30, 17), 1, "", " 9,Finish"}});
    expectsymbols(h, 10,
                  {{d(3, 31, 8), 1, "Move day", "11,start,name"},
                   {d(4, 1, 17), 1, "", " 11,Finish"},
                   {d(4, 7, 8), 3, "Office open", "13,finish,name"}});
    EXPECT_EQ(bars(lineof(h, 1)), 2);
    EXPECT_EQ(bars(lineof(h, 4)), 1);
    EXPECT_EQ(bars(lineof(h, 8)), 2);
    // Outline levels go up by one while no level below 0 was met, as on every chart.
    EXPECT_EQ(lineof(h, 1).outline, 2);
    EXPECT_EQ(lineof(h, 4).outline, 3);
    expectfitted(h);
    EXPECT_EQ(h.document().scheduleTag.rfind("Refreshable,", 0), 0u);
    EXPECT_TRUE(h.engine().session().keepOpen);
}

// One item of a group as its symbols show it: the child's unique ID and the days it covers.
struct Item {
    long uniqueid;
    DateTime first, last;
};

// Every level-1 and level-2 task of a shared plan has its line or group, in plan order; each
// group's lines hold every child exactly once, at the child's own dates, no two items of a line
// closer than the gap, and each child on the first line where it fits: by the gap, and after the
// name of the item before it where that name stands right of its item (the chart keeps a name
// a little more than its width as drawn: a quarter more and a blank either side).
void expectpacked(const std::string& planname)
{
    const auto path = familyroad::sharedplan(planname);
    if (!path) GTEST_SKIP() << "the shared plans are not here";
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "spacesaver", *path));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "spacesaver-" + planname.substr(0, planname.find('.')));
    expectfitted(h);

    // Where each symbol's text stands on the pages, by line and symbol.
    namespace render = platform::drayline::render;
    const render::ChartLayout layout(h.document());
    std::map<std::pair<long, std::uint32_t>, render::Box> names;
    for (int page = 1; page <= layout.pages(); ++page)
        for (const render::Item& item : layout.page(page).items)
            if (const auto* run = std::get_if<render::TextRun>(&item.shape);
                run && item.role == render::Role::SymbolText && !common::trim(run->text).empty())
                names.emplace(std::pair{static_cast<long>(item.line), item.symbol},
                              render::detail::inkOf(*run));

    familyroad::PlanTasks plan(*path);
    const auto project = plan.application->activeproject();
    const long days = common::daysBetween(project->projectsummarytask()->get("start").toDate(),
                                          project->projectsummarytask()->get("Finish").toDate());
    const long gap = -static_cast<long>(common::roundHalfEven(static_cast<double>(days) / 20.0));

    // The lines of the chart that carry a name in column 1, in order.
    std::vector<long> named;
    for (long line = 1; line <= h.lines(); ++line)
        if (!common::trim(h.cell(line, 1)).empty()) named.push_back(line);

    size_t next = 0;
    for (const auto& task : plan.tasks) {
        if (!task || task->get("OutlineLevel").toDouble() > 2) continue;
        const std::string name = task->get("Name").toText();
        SCOPED_TRACE(name);
        ASSERT_LT(next, named.size());
        const long line = named[next++];
        ASSERT_EQ(h.cell(line, 1), name);
        auto children = task->outlinechildren();
        if (children->count() == 0) {
            EXPECT_EQ(h.celltag(line, 1), task->get("UniqueID").toText());
            continue;
        }
        // The group runs to the line before the next named line (or the end).
        const long end = next < named.size() ? named[next] : h.lines() + 1;
        std::map<long, DateTime> starts, finishes;
        for (const auto& child : children) {
            starts[child->get("UniqueID").toLong()] = familyroad::date(*child, "start");
            finishes[child->get("UniqueID").toLong()] = familyroad::date(*child, "Finish");
        }
        std::set<long> seen;
        std::vector<std::vector<Item>> grouplines;
        std::map<long, render::Box> nameOf; // by child
        for (long l = line; l < end; ++l) {
            std::map<long, Item> items;
            for (const auto& s : lineof(h, l).symbols) {
                const long uid = static_cast<long>(common::val(s.tag));
                ASSERT_TRUE(starts.count(uid)) << s.tag;
                if (const auto name = names.find({l, s.id}); name != names.end()) nameOf[uid] = name->second;
                auto [it, fresh] = items.emplace(uid, Item{uid, s.when, s.when});
                if (!fresh) it->second.last = s.when;
            }
            std::vector<Item> ordered;
            for (const auto& [uid, item] : items) {
                EXPECT_TRUE(seen.insert(uid).second) << "child " << uid << " twice";
                ordered.push_back(item);
            }
            std::sort(ordered.begin(), ordered.end(),
                      [&](const Item& a, const Item& b) { return starts[a.uniqueid] < starts[b.uniqueid]; });
            for (size_t i = 1; i < ordered.size(); ++i)
                EXPECT_LT(finishes[ordered[i - 1].uniqueid],
                          common::addDays(starts[ordered[i].uniqueid], gap))
                    << "line " << l;
            grouplines.push_back(ordered);
        }
        EXPECT_EQ(seen.size(), starts.size());
        // A child that opened a line did not fit on any line above it when it was placed.
        for (size_t g = 1; g < grouplines.size(); ++g) {
            if (grouplines[g].empty()) continue;
            const Item& first = grouplines[g].front();
            for (size_t above = 0; above < g; ++above) {
                bool fits = true;
                const Item* before = nullptr;
                for (const Item& item : grouplines[above]) {
                    if (common::daysBetween(starts[item.uniqueid], starts[first.uniqueid]) < 0) continue;
                    if (!(finishes[item.uniqueid] < common::addDays(starts[first.uniqueid], gap)))
                        fits = false;
                    if (!before || finishes[before->uniqueid] < finishes[item.uniqueid]) before = &item;
                }
                if (const auto name = before ? nameOf.find(before->uniqueid) : nameOf.end();
                    fits && name != nameOf.end() && name->second.x > layout.xOf(starts[before->uniqueid])) {
                    const double room =
                        layout.xOf(starts[first.uniqueid]) - layout.xOf(finishes[before->uniqueid]);
                    if (room < name->second.w * 1.25 + 0.1) fits = false;
                }
                EXPECT_FALSE(fits) << "child " << first.uniqueid << " fits on group line " << above + 1;
            }
        }
        for (const auto& [uid, start] : starts) {
            (void)start;
            EXPECT_TRUE(seen.count(uid)) << "child " << uid << " missing";
        }
    }
    EXPECT_EQ(next, named.size());
    // No closing line that shows nothing is left to take a page of its own.
    const long last = h.lines();
    EXPECT_TRUE(!h.cell(last, 1).empty() || !lineof(h, last).symbols.empty());
}

TEST(SpaceSaver, TheLegacySamplePacksTwelveChildrenManyOnOneDay)
{
    expectpacked("legacy-sample.xml");
}

TEST(SpaceSaver, TheWorkplanWithSixLevelsAndBlankRows)
{
    expectpacked("workplan-01145024.xml");
}

// Esc at the third task's poll: the third task is put out whole, the fourth not even named; the
// closing fitting ran.
TEST(SpaceSaver, EscKeepsTheLinesSoFarAndStillFitsThePage)
{
    Harness h;
    h.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(familyroad::build(h, "spacesaver", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty());
    EXPECT_EQ(h.cell(7, 1), "Preparation");
    EXPECT_EQ(lineof(h, 8).symbols.size(), 4u);
    for (long line = 1; line <= h.lines(); ++line)
        EXPECT_NE(h.cell(line, 1), "Move") << line;
    EXPECT_EQ(h.lines(), 10);
    expectfitted(h);
    EXPECT_TRUE(h.engine().session().keepOpen);
}

// With the Flag1 filter the summary keeps its name alone (its children are filtered out), the task
// without dates is abandoned with one message, and the next tasks take their lines below the
// summary without writing over it.
TEST(SpaceSaver, FilteredChildrenAndAnUndatedTaskLoseNothingElse)
{
    Harness h;
    h.p.wizard.taskfilterfield = "Flag1";
    ASSERT_TRUE(
        familyroad::build(h, "spacesaver", buildtest::fixture("../chartfamilies/summary-filtered.xml")));
    const auto shown = familyroad::messages(h);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"NA\" is not a date"), std::string::npos) << shown[0];
    EXPECT_EQ(h.cell(1, 1), "Alpha");
    EXPECT_TRUE(lineof(h, 1).symbols.empty());
    EXPECT_EQ(h.cell(2, 1), "Beta");
    EXPECT_EQ(h.celltag(2, 1), "5");
    ASSERT_EQ(lineof(h, 2).symbols.size(), 2u);
    EXPECT_EQ(h.cell(3, 1), "Gamma");
    ASSERT_EQ(lineof(h, 3).symbols.size(), 1u);
    EXPECT_EQ(lineof(h, 3).symbols[0].toolbox, 3);
    EXPECT_EQ(lineof(h, 3).symbols[0].tag, " 7,Finish");
    expectfitted(h);
}

// A filter that no task passes: an empty chart, kept, no error box.
TEST(SpaceSaver, AFilterNoTaskPassesKeepsAnEmptyChart)
{
    Harness h;
    h.p.wizard.taskfilterfield = "Flag20";
    ASSERT_TRUE(familyroad::build(h, "spacesaver", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty());
    for (long line = 1; line <= h.lines(); ++line)
        EXPECT_TRUE(lineof(h, line).symbols.empty());
    expectfitted(h);
    EXPECT_TRUE(h.engine().session().keepOpen);
}

// The start symbols' texts come from the start text field: "none" gives the names and makes the
// setting "name"; a field the plan does not hold gives "NA".
TEST(SpaceSaver, StartTextFieldGivesTheSymbolTexts)
{
    struct Case {
        const char* field;
        const char* text;      // of Planning's start symbol on line 1
        const char* tag;       // its tag
        const char* afterward; // the setting after the build
    };
    const Case cases[] = {{"none", "Planning", "2,start,name", "name"},
                          {"Duration", "9 days", "2,start,duration", "Duration"},
                          {"nosuchfield", "NA", "2,start,nosuchfield", "nosuchfield"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Harness h;
        h.p.wizard.starttextfield = c.field;
        ASSERT_TRUE(familyroad::build(h, "spacesaver", familyroad::example()));
        EXPECT_TRUE(familyroad::messages(h).empty());
        const auto& first = lineof(h, 1).symbols.at(0);
        EXPECT_EQ(first.text[0], c.text);
        EXPECT_EQ(first.tag, c.tag);
        EXPECT_EQ(h.p.wizard.starttextfield, c.afterward);
    }
}

} // namespace
