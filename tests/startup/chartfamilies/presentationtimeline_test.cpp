// The presentation timeline built the unattended way: one line per task with its own dates, the
// finish dates of a summary's children as labelled symbols on the summary's line.
#include "familyroad.h"

#include "platform/drayline/render/pagelayout.h"

#include "chartfamilies/familysteps.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <variant>

namespace {

using buildtest::Harness;
using common::DateTime;
using familyroad::lineof;
using familyroad::symbolwithtag;
namespace dl = platform::drayline;

// The arrangement of the position codes 1..6: toolbox type, slot of the text, the other slots.
struct Arrangement {
    int type;
    int slot;
    std::array<std::string, 3> others;
};
const Arrangement arrangements[] = {{2, 1, {"", "", ""}},       {1, 1, {"", "", ""}},
                                    {2, 2, {"   ", "", "   "}}, {1, 2, {"   ", "", "  "}},
                                    {2, 1, {"", "   ", "   "}}, {1, 3, {"   ", "   ", ""}}};

void expectarranged(const dl::Symbol& symbol, int code, const std::string& text)
{
    const Arrangement& a = arrangements[code - 1];
    EXPECT_EQ(symbol.toolbox, a.type);
    std::array<std::string, 3> slots = a.others;
    slots[static_cast<size_t>(a.slot - 1)] = text;
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(symbol.text[i], slots[i]) << "text line " << i + 1;
}

// Each line of the chart holds its task: name, cell tag, own bar or one-day symbol, and the
// finish symbols of its children (the first 120), in the exchange sort's order by finish day,
// the position codes running 1..6 over them.
void expecttimeline(Harness& h, const std::string& path)
{
    familyroad::PlanTasks plan(path);
    long line = 0;
    bool firstlabel = true;
    std::map<std::string, long> labelled; // the tasks a summary's line names, and that line
    // A task is named by its own finish unless a summary's line on its own page names it.
    auto ownlabel = [&](const std::string& uid, platform::Task& task, long own) {
        const auto named = labelled.find(uid);
        const bool samepage = named != labelled.end() && h.chart->getpageoftaskline(named->second).toLong() ==
                                                             h.chart->getpageoftaskline(own).toLong();
        return samepage ? std::string() : task.get("Name").toText();
    };
    for (const auto& task : plan.tasks) {
        ++line;
        SCOPED_TRACE("line " + std::to_string(line));
        if (!task) {
            if (line <= h.lines()) {
                EXPECT_TRUE(lineof(h, line).symbols.empty());
            }
            continue;
        }
        ASSERT_LE(line, h.lines());
        const std::string uid = task->get("UniqueID").toText();
        EXPECT_EQ(h.cell(line, 1), task->get("Name").toText());
        EXPECT_EQ(h.celltag(line, 1), uid);
        EXPECT_EQ(lineof(h, line).outline,
                  std::min(20, static_cast<int>(task->get("OutlineLevel").toDouble()) + 1));
        const DateTime start = familyroad::date(*task, "start"), finish = familyroad::date(*task, "Finish");
        const dl::Line& chartline = lineof(h, line);
        if (common::formatDate(start, "mm/dd/yyyy") != common::formatDate(finish, "mm/dd/yyyy")) {
            const dl::Symbol* first = symbolwithtag(chartline, uid + ",Start");
            const dl::Symbol* last = symbolwithtag(chartline, uid + ",Finish");
            ASSERT_TRUE(first && last);
            EXPECT_EQ(first->when, start);
            EXPECT_EQ(first->toolbox, 4);
            EXPECT_EQ(last->when, finish);
            EXPECT_EQ(last->toolbox, 4);
            EXPECT_EQ(first->text[0], "");
            EXPECT_EQ(last->text[0], ownlabel(uid, *task, line));
        } else {
            const dl::Symbol* one = symbolwithtag(chartline, uid + ",Finish");
            ASSERT_TRUE(one);
            // The one symbol is the task's finish, at the finish's time of day (17:00, not the
            // 08:00 of its start).
            EXPECT_EQ(one->when, finish);
            EXPECT_EQ(one->toolbox, 5);
            EXPECT_EQ(one->text[0], ownlabel(uid, *task, line));
        }

        struct Child {
            std::string uid, name;
            DateTime finish;
            std::string label; // "Name" for the first child labelled in the build, then "name"
        };
        std::vector<Child> children;
        for (const auto& child : task->outlinechildren()) {
            if (children.size() == 120) break;
            children.push_back({child->get("UniqueID").toText(), child->get("Name").toText(),
                                familyroad::date(*child, "Finish"), firstlabel ? "Name" : "name"});
            firstlabel = false;
        }
        for (size_t i = 0; i < children.size(); ++i)
            for (size_t j = i + 1; j < children.size(); ++j)
                if (common::daysBetween(children[i].finish, children[j].finish) < 0)
                    std::swap(children[i], children[j]);
        const bool bar = common::formatDate(start, "mm/dd/yyyy") != common::formatDate(finish, "mm/dd/yyyy");
        EXPECT_EQ(chartline.symbols.size(), children.size() + (bar ? 2 : 1));
        for (size_t k = 0; k < children.size(); ++k) {
            const std::string tag = children[k].uid + ",Finish," + children[k].label;
            const dl::Symbol* symbol = symbolwithtag(chartline, tag);
            ASSERT_TRUE(symbol) << tag;
            EXPECT_EQ(symbol->when, children[k].finish);
            expectarranged(*symbol, static_cast<int>(k % 6) + 1, children[k].name);
            labelled.emplace(children[k].uid, line);
        }
    }
}

void expectfitted(Harness& h)
{
    EXPECT_TRUE(h.document().showLinks);
    EXPECT_DOUBLE_EQ(h.document().globalSymbolSize, 0.5);
    const double height = h.chart->getscheduleheight().toDouble();
    EXPECT_EQ(h.document().linesPerPage, static_cast<int>(common::roundHalfEven(height / 1.2)));
    for (const auto& line : h.document().lines)
        for (const auto& symbol : line.symbols)
            EXPECT_EQ(symbol.size, 0.7);
}

TEST(PresentationTimeline, TheExampleShowsEveryTaskWithItsChildrensFinishes)
{
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "presentationtimeline-office-move");
    EXPECT_EQ(h.lines(), 13);
    expecttimeline(h, familyroad::example());
    // Office move's children by name; the label field is then "name" for the rest of the build.
    const dl::Symbol* planning = symbolwithtag(lineof(h, 1), "2,Finish,Name");
    ASSERT_TRUE(planning);
    EXPECT_EQ(planning->text[0], "Planning");
    EXPECT_EQ(h.p.wizard.finishtextfield, "name");
    EXPECT_EQ(h.document().toolboxSymbols.at(5).shape, 3);
    EXPECT_EQ(h.document().toolboxSymbols.at(5).fill, 128L * 65536);
    expectfitted(h);
    EXPECT_EQ(h.desktop.statusTexts.back(), "Import Complete");
    const auto progress = std::find(h.desktop.statusTexts.begin(), h.desktop.statusTexts.end(),
                                    "(ESC to Cancel) Task: 13 of:  13");
    EXPECT_NE(progress, h.desktop.statusTexts.end());
    EXPECT_TRUE(h.engine().session().keepOpen);
}

TEST(PresentationTimeline, TheLegacySampleSortsTwelveChildrenByFinishDay)
{
    const auto path = familyroad::sharedplan("legacy-sample.xml");
    if (!path) GTEST_SKIP() << "the shared plans are not here";
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline", *path));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "presentationtimeline-legacy-sample");
    expecttimeline(h, *path);
    expectfitted(h);
}

TEST(PresentationTimeline, TheWorkplanKeepsBlankRowsAsEmptyLines)
{
    const auto path = familyroad::sharedplan("workplan-01145024.xml");
    if (!path) GTEST_SKIP() << "the shared plans are not here";
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline", *path));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "presentationtimeline-workplan-01145024");
    expecttimeline(h, *path);
    expectfitted(h);
}

// A plan of one level (110 one-day tasks under the project summary, which is no line of the
// chart) has no summary's line to name its tasks, and the template shows no column: every page
// shows each of its tasks' names by the task's own symbol, as the pages are drawn.
TEST(PresentationTimeline, APlanOfOneLevelNamesEveryTaskOnItsPage)
{
    const auto path = familyroad::sharedplan("task-baselines-2019.xml");
    if (!path) GTEST_SKIP() << "the shared plans are not here";
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline", *path));
    expecttimeline(h, *path);
    const platform::drayline::render::ChartLayout layout(h.document());
    ASSERT_GT(layout.pages(), 1);
    long named = 0;
    for (int page = 1; page <= layout.pages(); ++page) {
        std::map<int, std::string> shown; // line: its symbol's text on the page
        for (const auto& item : layout.page(page).items)
            if (const auto* run = std::get_if<platform::drayline::render::TextRun>(&item.shape);
                run && item.role == platform::drayline::render::Role::SymbolText)
                shown[item.line] = run->text;
        const auto [first, end] = platform::drayline::pageLines(h.document(), page);
        for (int line = first; line < end; ++line) {
            if (lineof(h, line).symbols.empty()) continue;
            SCOPED_TRACE("page " + std::to_string(page) + " line " + std::to_string(line));
            EXPECT_EQ(shown[line], h.cell(line, 1));
            ++named;
        }
    }
    EXPECT_EQ(named, 110);
}

// A page of the timeline holds every line that fits it while lines remain, save the one line the
// page before the last gives a last page that would hold it alone: twenty tasks of one level that
// fit nineteen to a page came out as two pages of ten, the lower half of both empty.
TEST(PresentationTimeline, EveryPageIsFilledWhileLinesRemain)
{
    for (const char* name :
         {"task-flags-2019.xml", "task-text-2019.xml", "link-types.xml", "legacy-sample.xml"}) {
        SCOPED_TRACE(name);
        const auto path = familyroad::sharedplan(name);
        if (!path) GTEST_SKIP() << "the shared plans are not here";
        Harness h;
        ASSERT_TRUE(familyroad::build(h, "presentationtimeline", *path));
        const dl::ChartDocument& doc = h.document();
        const double area = dl::scheduleHeight(doc);
        const auto height = [&](int line) {
            const dl::Line& l = doc.lines[static_cast<size_t>(line - 1)];
            if (l.rolledUp) return 0.0;
            return l.height && *l.height > 0 ? *l.height : area / std::max(1, doc.linesPerPage);
        };
        const int pages = dl::pageCount(doc);
        ASSERT_GE(pages, 2);
        const auto [lastFirst, lastEnd] = dl::pageLines(doc, pages);
        for (int page = 1; page < pages; ++page) {
            const auto [first, end] = dl::pageLines(doc, page);
            double used = 0;
            for (int line = first; line < end; ++line)
                used += height(line);
            const bool full = used + height(end) > area + 1e-9;
            const bool gave = page == pages - 1 && lastEnd - lastFirst == 2 &&
                              used + height(end) + height(end + 1) > area + 1e-9;
            EXPECT_TRUE(full || gave) << "page " << page << " of " << pages << " holds " << end - first
                                      << " lines, " << used << " in of " << area;
        }
    }
}

// The outline limit leaves deeper tasks off as lines, but a summary still shows them as children.
TEST(PresentationTimeline, ChildrenShowWhateverTheOutlineLimit)
{
    Harness h;
    h.p.wizard.maxoutlinelevel = 2;
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty());
    const std::vector<std::string> names = {"Office move", "Planning", "Preparation", "Move"};
    ASSERT_EQ(h.lines(), 4);
    for (long line = 1; line <= 4; ++line)
        EXPECT_EQ(h.cell(line, 1), names[static_cast<size_t>(line - 1)]);
    EXPECT_TRUE(symbolwithtag(lineof(h, 2), "5,Finish,name")); // Sign lease on Planning's line
}

TEST(PresentationTimeline, EscKeepsTheLinesSoFarAndStillFitsThePage)
{
    Harness h;
    h.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty());
    EXPECT_EQ(h.lines(), 3);
    EXPECT_EQ(h.cell(2, 1), "Planning");
    EXPECT_EQ(lineof(h, 2).symbols.size(), 5u);
    EXPECT_EQ(h.cell(3, 1), "Agree budget");
    EXPECT_EQ(lineof(h, 3).symbols.size(), 2u);
    expectfitted(h);
    EXPECT_TRUE(h.engine().session().keepOpen);
}

// With the Flag1 filter: the summary's children are all filtered out, the task without dates is
// abandoned with one message (its cells stay), the blank row leaves an empty line.
TEST(PresentationTimeline, FilteredChildrenAndAnUndatedTask)
{
    Harness h;
    h.p.wizard.taskfilterfield = "Flag1";
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline",
                                  buildtest::fixture("../chartfamilies/summary-filtered.xml")));
    const auto shown = familyroad::messages(h);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"NA\" is not a date"), std::string::npos) << shown[0];
    ASSERT_EQ(h.lines(), 5);
    EXPECT_EQ(h.cell(1, 1), "Alpha");
    EXPECT_EQ(lineof(h, 1).symbols.size(), 2u);
    EXPECT_EQ(h.cell(2, 1), "Undated");
    EXPECT_TRUE(lineof(h, 2).symbols.empty());
    EXPECT_EQ(h.cell(3, 1), "Beta");
    EXPECT_TRUE(lineof(h, 4).symbols.empty());
    EXPECT_EQ(h.cell(4, 1), "");
    EXPECT_EQ(h.cell(5, 1), "Gamma");
    ASSERT_EQ(lineof(h, 5).symbols.size(), 1u);
    EXPECT_EQ(lineof(h, 5).symbols[0].toolbox, 5);
    EXPECT_EQ(lineof(h, 5).symbols[0].tag, "7,Finish");
    expectfitted(h);
}

// The children's labels from a field: formatted as the field shows, the tag naming the field.
TEST(PresentationTimeline, ChildLabelsFromTheFinishTextField)
{
    Harness h;
    h.p.wizard.finishtextfield = "Percent Complete";
    ASSERT_TRUE(familyroad::build(h, "presentationtimeline", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty());
    const dl::Symbol* planning = symbolwithtag(lineof(h, 1), "2,Finish,percentcomplete");
    ASSERT_TRUE(planning);
    EXPECT_NE(planning->text[0].find('%'), std::string::npos) << planning->text[0];
}

} // namespace
