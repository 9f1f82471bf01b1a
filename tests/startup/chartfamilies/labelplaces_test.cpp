// A planner reads a label as saying something about the symbol it stands by. Over the display list
// the painter draws page 1 from, for every chart type on the example and on every shared plan:
// (a) no symbol text stands over a symbol or bar of another task, (b) a symbol's text is nearer a
// symbol or bar of its own task than any symbol of another task on its line, (c) no text is cut
// by its box or by the schedule without an ellipsis saying so, (d) no symbol that carries a text
// within the time scale is left without its label.
#include "everytype.h"
#include "familyroad.h"

#include "platform/drayline/render/pagelayout.h"
#include "platform/drayline/render/textshaper.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace render = platform::drayline::render;
namespace dl = platform::drayline;
using everytype::ChartType;

constexpr double kTouch = 0.01; // inches: letters touching a symbol do not stand over it

// The example and every plan of the shared folder.
std::vector<std::string> plans()
{
    std::vector<std::string> out{familyroad::example()};
    std::vector<std::string> shared;
    if (std::filesystem::is_directory(PRW_SHARED_PLANS))
        for (const auto& entry : std::filesystem::directory_iterator(PRW_SHARED_PLANS))
            if (entry.path().extension() == ".xml") shared.push_back(entry.path().string());
    std::sort(shared.begin(), shared.end());
    out.insert(out.end(), shared.begin(), shared.end());
    return out;
}

std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/chartfamilies/" + name;
}

// The task a symbol stands for: the key its tag starts with. A symbol without a tag (a summary
// bar the chart draws itself) stands for its line.
std::string taskOf(const dl::ChartDocument& doc, int line, std::uint32_t symbol)
{
    if (line < 1 || static_cast<size_t>(line) > doc.lines.size()) return "line " + std::to_string(line);
    for (const dl::Symbol& s : doc.lines[static_cast<size_t>(line - 1)].symbols)
        if (s.id == symbol && !common::trim(s.tag).empty()) {
            const std::string key = common::trim(s.tag.substr(0, s.tag.find(',')));
            return common::lcase(key);
        }
    return "line " + std::to_string(line);
}

// A bar is its task's when every bar its symbol starts ends at a symbol of the same task; a bar
// joining two tasks' symbols (the row bar of a coded chart) is nobody's.
std::string barOwner(const dl::ChartDocument& doc, int line, std::uint32_t symbol, const std::string& task)
{
    if (line < 1 || static_cast<size_t>(line) > doc.lines.size()) return task;
    for (const dl::Symbol& s : doc.lines[static_cast<size_t>(line - 1)].symbols)
        if (s.id == symbol)
            for (const dl::Bar& bar : s.bars)
                if (bar.connector > 0 && bar.target != 0 && bar.target != s.id &&
                    taskOf(doc, line, bar.target) != task)
                    return "the bar joining tasks on line " + std::to_string(line);
    return task;
}

struct Mark {
    render::Box box;
    int line;
    std::string task;
    bool glyph; // a symbol, not a bar
};

struct Label {
    render::Box ink;     // where the letters stand
    render::Box natural; // where the whole text would stand, were it not cut
    std::string text;
    int line;
    std::string task;
    bool symbolText;
};

double distance(const render::Box& a, const render::Box& b)
{
    const double dx = std::max({0.0, a.x - b.right(), b.x - a.right()});
    const double dy = std::max({0.0, a.y - b.bottom(), b.y - a.bottom()});
    return std::hypot(dx, dy);
}

bool over(const render::Box& a, const render::Box& b)
{
    return a.x + kTouch < b.right() && b.x + kTouch < a.right() && a.y + kTouch < b.bottom() &&
           b.y + kTouch < a.bottom();
}

std::optional<Label> labelOf(const render::Item& item, const render::TextRun& run,
                             const dl::ChartDocument& doc)
{
    if (common::trim(run.text).empty() || run.box.w <= 0 || run.box.h <= 0) return std::nullopt;
    auto shaped =
        run.shaped ? run.shaped : render::TextShaper::shared().shape(run.text, run.points, run.bold);
    const double full = shaped->width / render::kPointsPerInch;
    const double width = std::min(full, run.box.w);
    const double height = shaped->height / render::kPointsPerInch;
    const auto xOf = [&](double w) {
        if (run.align == render::Align::Centre) return run.box.x + (run.box.w - w) / 2;
        if (run.align == render::Align::Right) return run.box.right() - w;
        return run.box.x;
    };
    const double top = run.box.y + (run.box.h - height) / 2, leading = height * 0.12;
    const render::Box ink{xOf(width), top + leading, width, height - 2 * leading};
    const render::Box natural{xOf(full), ink.y, full, ink.h};
    return Label{ink,
                 natural,
                 run.text,
                 item.line,
                 taskOf(doc, item.line, item.symbol),
                 item.role == render::Role::SymbolText};
}

// The symbols on the page's lines that carry a text within the time scale and show none: a
// symbol is labelled when a text of its task stands on its line (a bar shows its name once).
std::vector<std::string> unlabelled(const render::PageList& page, const dl::ChartDocument& doc)
{
    std::map<int, std::vector<std::string>> labelled; // line: the tasks its texts name
    std::vector<int> lines;
    for (const render::Item& item : page.items) {
        if (item.line < 1) continue;
        if (std::find(lines.begin(), lines.end(), item.line) == lines.end()) lines.push_back(item.line);
        if (const auto* run = std::get_if<render::TextRun>(&item.shape);
            run && item.role == render::Role::SymbolText && !common::trim(run->text).empty())
            labelled[item.line].push_back(taskOf(doc, item.line, item.symbol));
    }
    std::vector<std::string> out;
    for (const int line : lines) {
        if (static_cast<size_t>(line) > doc.lines.size()) continue;
        for (const dl::Symbol& s : doc.lines[static_cast<size_t>(line - 1)].symbols) {
            std::string text;
            for (const auto& t : s.text)
                if (!common::trim(t).empty()) text = common::trim(t);
            if (text.empty() || (doc.start && s.when < *doc.start) || (doc.end && s.when > *doc.end))
                continue;
            const auto& named = labelled[line];
            if (std::find(named.begin(), named.end(), taskOf(doc, line, s.id)) == named.end())
                out.push_back("line " + std::to_string(line) + " \"" + text +
                              "\": its symbol shows no label");
        }
    }
    return out;
}

// What is wrong with the labels of one page, one text per fault.
std::vector<std::string> faults(const render::PageList& page, const dl::ChartDocument& doc)
{
    std::vector<Mark> marks;
    std::vector<Label> labels;
    for (const render::Item& item : page.items) {
        if (item.role == render::Role::Symbol || item.role == render::Role::Bar) {
            std::string task = taskOf(doc, item.line, item.symbol);
            if (item.role == render::Role::Bar) task = barOwner(doc, item.line, item.symbol, task);
            if (const auto* g = std::get_if<render::GlyphShape>(&item.shape))
                marks.push_back({{g->centre.x - g->size / 2, g->centre.y - g->size / 2, g->size, g->size},
                                 item.line,
                                 task,
                                 true});
            else if (const auto* r = std::get_if<render::RectShape>(&item.shape))
                marks.push_back({r->box, item.line, task, item.role == render::Role::Symbol});
        } else if (item.role == render::Role::SymbolText || item.role == render::Role::Cell) {
            if (const auto* run = std::get_if<render::TextRun>(&item.shape))
                if (auto label = labelOf(item, *run, doc)) labels.push_back(*label);
        }
    }
    const render::Box pageBox{0, 0, page.width, page.height};
    const render::Box area = page.clip ? *page.clip : pageBox;
    std::vector<std::string> out;
    const auto fault = [&](const Label& l, const std::string& what) {
        std::ostringstream text;
        text << "line " << l.line << " \"" << l.text << "\": " << what;
        out.push_back(text.str());
    };
    for (const Label& l : labels) {
        // (c) Cut by its box, or by the schedule or the page, with nothing telling so.
        const bool ellipsis = l.text.size() >= 3 && l.text.compare(l.text.size() - 3, 3, "…") == 0;
        const render::Box& within = l.symbolText ? area : pageBox;
        const bool pastArea = l.ink.x < within.x - kTouch || l.ink.right() > within.right() + kTouch ||
                              l.ink.y < within.y - kTouch || l.ink.bottom() > within.bottom() + kTouch;
        if (pastArea)
            fault(l, "cut by the edge of the schedule or page");
        else if (!ellipsis && l.natural.w > l.ink.w + kTouch)
            fault(l, "cut by its box without an ellipsis");
        if (!l.symbolText) continue;
        // (a) Over a symbol or bar of another task, on any line.
        for (const Mark& m : marks)
            if (m.task != l.task && over(l.ink, m.box)) {
                fault(l, std::string("over a ") + (m.glyph ? "symbol" : "bar") + " of task " + m.task +
                             " (line " + std::to_string(m.line) + ")");
                break;
            }
        // (b) Nearer another task's symbol on its line than its own task's symbols and bars.
        double own = std::numeric_limits<double>::infinity(), other = own;
        std::string nearest;
        for (const Mark& m : marks) {
            if (m.line != l.line) continue;
            const double d = distance(l.ink, m.box);
            if (m.task == l.task)
                own = std::min(own, d);
            else if (m.glyph && d < other) {
                other = d;
                nearest = m.task;
            }
        }
        if (other + kTouch < own) fault(l, "stands nearer a symbol of task " + nearest + " than its own");
    }
    for (const std::string& f : unlabelled(page, doc))
        out.push_back(f);
    return out;
}

std::string nameOfPlan(const std::string& plan)
{
    return std::filesystem::path(plan).filename().string();
}

// The texts page 1 shows for the symbols.
std::vector<std::string> symbolTexts(const render::PageList& page)
{
    std::vector<std::string> out;
    for (const render::Item& item : page.items)
        if (const auto* run = std::get_if<render::TextRun>(&item.shape);
            run && item.role == render::Role::SymbolText)
            out.push_back(run->text);
    return out;
}

// Lines whose symbols carry more labels than the line has room for, where some may be left out:
// the legacy sample's summary of twelve children finishing within three days (repeated on the
// summary's line of the compact charts, which name each child on its own line too), and a
// summary's line with long names crowded at the scale's start. The scatter chart's band lines
// are as tall as their crowded labels need, and are never among them.
struct Crowded {
    const char* key;
    const char* plan;
    int line;
};
constexpr Crowded crowded[] = {
    {"compactsequentialtasks", "legacy-sample.xml", 7},
    {"condensedfinishdates", "legacy-sample.xml", 8},
    {"presentationtimeline", "legacy-sample.xml", 7},
    {"compactsequentialtasks", "workplan-01145024.xml", 8},
};

bool mayLeaveLabelsOut(const std::string& key, const std::string& plan, const std::string& fault)
{
    for (const Crowded& c : crowded)
        if (key == c.key && plan == c.plan && fault.rfind("line " + std::to_string(c.line) + " ", 0) == 0 &&
            fault.find("its symbol shows no label") != std::string::npos)
            return true;
    return false;
}

// The faults of page 1 of a type built on a plan, each prefixed with the type and the plan.
std::vector<std::string> pageOneFaults(const ChartType& type, const std::string& plan)
{
    buildtest::Harness h;
    familyroad::build(h, type.key, plan, type.category);
    const render::ChartLayout layout(h.document());
    std::vector<std::string> out;
    for (const std::string& f : faults(layout.page(1), h.document()))
        if (!mayLeaveLabelsOut(type.key, nameOfPlan(plan), f))
            out.push_back(type.key + " on " + nameOfPlan(plan) + ": " + f);
    return out;
}

// The shapes the eye caught: nine short children packed on two lines of a summary's group, and
// six finishes on one coded row, two of them on one day twice. Every label stands by its own
// symbol and says at least the first letters of its text.
TEST(LabelPlaces, CrowdedLinesKeepEveryLabelByItsSymbol)
{
    struct Case {
        const char* key;
        const char* plan;
        std::vector<std::string> texts; // each shown, whole or as its head with an ellipsis
        int leftOut = 0;                // labels the row has no room for, at the most
        bool whole = false;             // each text shown whole
    };
    const std::vector<Case> cases{
        {"spacesaver",
         "nine-children.xml",
         {"First Task", "Second Task", "Third Task", "Fourth Task", "Fifth Task", "Sixth Task",
          "Seventh Task", "Eighth Task", "Ninth Task"}},
        // Each coded symbol carries its task's name: of two names on one day beside a third, one
        // has no free place on the row.
        {"codedsymbols", "six-finishes.xml", {}, 1},
        {"codedsymbolswithslips", "six-finishes.xml", {}, 1},
        // The row is tall: dates the neighbours leave no room beside stand over their symbols.
        {"dynamicrollup", "six-finishes.xml", {"5/23", "6/20", "8/8", "8/29"}},
        {"compactsequentialtasks", "nine-children.xml", {"Seventh Task", "Eighth Task"}},
        {"compactgantt", "nine-children.xml", {}},
        // Seven finishes within nine days on row A, their labels over and under the row in turn.
        {"codedpresentationtimeline",
         "coded-tasks.xml",
         {"Alpha one", "Alpha two", "Small a", "Alpha three", "Small a two", "Alpha four", "Alpha five"},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " on " + c.plan);
        buildtest::Harness h;
        familyroad::build(h, c.key, fixture(c.plan), "summary");
        const render::ChartLayout layout(h.document());
        const render::PageList page = layout.page(1);
        int leftOut = 0;
        for (const std::string& f : faults(page, h.document()))
            if (f.find("its symbol shows no label") == std::string::npos || ++leftOut > c.leftOut)
                ADD_FAILURE() << f;
        const std::vector<std::string> shown = symbolTexts(page);
        for (const std::string& text : c.texts) {
            const bool found = std::any_of(shown.begin(), shown.end(), [&](const std::string& s) {
                if (s == text) return true;
                if (c.whole) return false;
                const size_t head = s.size() >= 3 ? s.size() - 3 : 0;
                return s.size() > 3 && s.compare(head, 3, "…") == 0 && head >= 3 &&
                       text.compare(0, head, s, 0, head) == 0;
            });
            EXPECT_TRUE(found) << "no label \"" << text << "\"";
        }
        familyroad::savepage(h, std::string("labels-") + c.key);
    }
}

// Long names of tasks finishing on the plan's first and last days, a day apart: on the charts
// that turn such labels toward the inside of the time scale, each stands whole within the scale,
// by its own symbol, none cut short and none left out.
TEST(LabelPlaces, LabelsNearTheScalesEdgesStandWholeInsideIt)
{
    const std::vector<std::string> names{"Requirements gathering and analysis",
                                         "Document stakeholder interviews",
                                         "Define process for gathering requirements",
                                         "Create the requirements document",
                                         "Build the first release",
                                         "Test the first release",
                                         "Train the support desk staff",
                                         "Hand over to operations",
                                         "Close the programme and archive",
                                         "Celebrate the launch with the team"};
    for (const char* key : {"scatterchart", "codedpresentationtimeline", "presentationtimeline"}) {
        SCOPED_TRACE(key);
        buildtest::Harness h;
        familyroad::build(h, key, fixture("edge-finishes.xml"), "summary");
        const render::ChartLayout layout(h.document());
        const render::PageList page = layout.page(1);
        for (const std::string& f : faults(page, h.document()))
            ADD_FAILURE() << f;
        const std::vector<std::string> shown = symbolTexts(page);
        for (const std::string& name : names)
            EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end())
                << "\"" << name << "\" is not whole";
        for (const std::string& text : shown)
            EXPECT_EQ(text.find("\u2026"), std::string::npos) << text << " is cut";
        familyroad::savepage(h, std::string("edges-") + key);
    }
}

// The scatter chart's band lines crowd their children's finishes where a summary's work ends
// within days (the plan's first weeks most of all), and a summary's bar may reach over most of the
// time scale. On every page of every shared plan and of a plan of work bands (long names finishing
// a day apart at the plan's start and end), each finish drawn on a band line shows its label, whole
// wherever the time scale has room for it beside its symbol on one side or the other: none cut
// short to the room a neighbour leaves it. Each task's "(level) label" stands whole where the
// scale is wide enough for it, and no label stands on its own bar, where it hid the bar it names.
TEST(LabelPlaces, ScatterLabelsStandWholeOffTheirBarsWhereTheScaleHasRoom)
{
    if (!std::filesystem::is_directory(PRW_SHARED_PLANS)) GTEST_SKIP() << "no shared plans";
    std::vector<std::string> paths = plans();
    paths.push_back(fixture("work-bands.xml"));
    long children = 0, tasks = 0;
    for (const std::string& plan : paths) {
        SCOPED_TRACE(nameOfPlan(plan));
        buildtest::Harness h;
        familyroad::build(h, "scatterchart", plan);
        const dl::ChartDocument& doc = h.document();
        const render::ChartLayout layout(doc);
        for (int number = 1; number <= layout.pages(); ++number) {
            const render::PageList page = layout.page(number, false);
            ASSERT_TRUE(page.clip);
            const render::Box& scale = *page.clip;
            std::map<std::pair<int, std::uint32_t>, const render::TextRun*> texts;
            std::map<std::pair<int, std::uint32_t>, render::Box> bars;
            for (const render::Item& item : page.items)
                if (const auto* run = std::get_if<render::TextRun>(&item.shape);
                    run && item.role == render::Role::SymbolText)
                    texts[{item.line, item.symbol}] = run;
                else if (const auto* bar = std::get_if<render::RectShape>(&item.shape);
                         bar && item.role == render::Role::Bar)
                    bars[{item.line, item.symbol}] = bar->box;
            for (const render::Item& item : page.items) {
                const auto* glyph = std::get_if<render::GlyphShape>(&item.shape);
                if (!glyph || item.role != render::Role::Symbol || item.line < 1 ||
                    static_cast<size_t>(item.line) > doc.lines.size())
                    continue;
                for (const dl::Symbol& s : doc.lines[static_cast<size_t>(item.line - 1)].symbols) {
                    if (s.id != item.symbol || common::trim(s.text[0]).empty()) continue;
                    // A child's finish on a band line: its tag names the label field after the date.
                    const bool child = std::count(s.tag.begin(), s.tag.end(), ',') >= 2;
                    ++(child ? children : tasks);
                    const std::string where = "page " + std::to_string(number) + " line " +
                                              std::to_string(item.line) + ": \"" + s.text[0] + "\"";
                    const auto text = texts.find({item.line, item.symbol});
                    if (text == texts.end()) {
                        ADD_FAILURE() << where << " is left out";
                        continue;
                    }
                    const render::TextRun& run = *text->second;
                    const double width =
                        render::TextShaper::shared().shape(s.text[0], run.points, run.bold)->width /
                        render::kPointsPerInch;
                    const double reach = glyph->size / 2 + 2 * kTouch;
                    const double room = child ? std::max(glyph->centre.x - reach - scale.x,
                                                         scale.right() - glyph->centre.x - reach)
                                              : scale.w;
                    if (width <= room) {
                        EXPECT_EQ(run.text, s.text[0]) << where << " is cut";
                    }
                    const auto bar = bars.find({item.line, item.symbol});
                    const auto label = labelOf(item, run, doc);
                    if (bar != bars.end() && label) {
                        EXPECT_FALSE(over(label->ink, bar->second)) << where << " stands on its own bar";
                    }
                }
            }
        }
    }
    EXPECT_GT(children, 0);
    EXPECT_GT(tasks, 0);
}

// A name that reaches into the line above or below is read with that line: on the compact
// Gantt, whose lines are packed a fifth of an inch apart, each name stands within its own line
// (its letters may touch the edge, not cross it by more than a quarter of their height).
TEST(LabelPlaces, CompactGanttNamesStayOnTheirOwnLines)
{
    std::vector<std::string> paths{familyroad::example(), fixture("nine-children.xml")};
    for (const char* name : {"workplan-01145024.xml", "task-text-2019.xml"})
        if (auto path = familyroad::sharedplan(name)) paths.push_back(*path);
    for (const std::string& plan : paths) {
        SCOPED_TRACE(nameOfPlan(plan));
        buildtest::Harness h;
        // As the command builds it: no legend, so that the lines have the page's height.
        h.p.wizard.showlegend = 0;
        familyroad::build(h, "compactgantt", plan);
        const render::ChartLayout layout(h.document());
        const render::PageList page = layout.page(1);
        // Each line's band, from its cells, which take the line's whole height.
        std::map<int, std::pair<double, double>> bands;
        for (const render::Item& item : page.items)
            if (const auto* run = std::get_if<render::TextRun>(&item.shape);
                run && item.role == render::Role::Cell)
                bands[item.line] = {run->box.y, run->box.bottom()};
        long checked = 0;
        for (const render::Item& item : page.items) {
            const auto* run = std::get_if<render::TextRun>(&item.shape);
            if (!run || item.role != render::Role::SymbolText) continue;
            const auto label = labelOf(item, *run, h.document());
            const auto band = bands.find(item.line);
            if (!label || band == bands.end()) continue;
            ++checked;
            const double out =
                std::max({0.0, band->second.first - label->ink.y, label->ink.bottom() - band->second.second});
            EXPECT_LE(out, label->ink.h / 4) << "line " << item.line << " \"" << label->text << "\"";
        }
        EXPECT_GT(checked, 0);
    }
}

// The space saver stacks a group's children on as many lines as they need, so each bar's name
// has the room beside it: over the example and every shared plan, no name on page 1 is cut short
// (with an ellipsis) unless it is wider than the whole time scale. The workplan's "Requirements
// Gathering & Analysis" starts near the scale's start with a milestone a fortnight later on its
// line, where it had room for its first letters only.
TEST(LabelPlaces, SpaceSaverNamesHaveRoomToStandWhole)
{
    long names = 0;
    for (const std::string& plan : plans()) {
        SCOPED_TRACE(nameOfPlan(plan));
        buildtest::Harness h;
        familyroad::build(h, "spacesaver", plan);
        const dl::ChartDocument& doc = h.document();
        const render::ChartLayout layout(doc);
        const render::PageList page = layout.page(1);
        for (const render::Item& item : page.items) {
            const auto* run = std::get_if<render::TextRun>(&item.shape);
            if (!run || item.role != render::Role::SymbolText || common::trim(run->text).empty()) continue;
            ++names;
            const std::string& text = run->text;
            if (text.size() < 3 || text.compare(text.size() - 3, 3, "\u2026") != 0) continue;
            // The whole text, as the symbol carries it.
            std::string whole = text;
            if (item.line >= 1 && static_cast<size_t>(item.line) <= doc.lines.size())
                for (const dl::Symbol& s : doc.lines[static_cast<size_t>(item.line - 1)].symbols)
                    if (s.id == item.symbol)
                        for (const auto& t : s.text)
                            if (!common::trim(t).empty()) whole = t;
            const double inches = render::TextShaper::shared().shape(whole, run->points, run->bold)->width /
                                  render::kPointsPerInch;
            if (inches < layout.schedule().w)
                ADD_FAILURE() << "line " << item.line << " \"" << whole << "\" is cut to \"" << text << "\"";
        }
    }
    EXPECT_GT(names, 0);
}

class LabelPlaces : public ::testing::TestWithParam<ChartType> {};

TEST_P(LabelPlaces, EveryLabelStandsByItsOwnSymbolWholeOrWithAnEllipsis)
{
    for (const std::string& plan : plans())
        for (const std::string& f : pageOneFaults(GetParam(), plan))
            ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(EveryChartType, LabelPlaces, ::testing::ValuesIn(everytype::all()),
                         [](const ::testing::TestParamInfo<ChartType>& info) {
                             return everytype::nameOf(info);
                         });

} // namespace
