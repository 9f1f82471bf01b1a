#include "platform/drayline/samplelines.h"

#include "common/dates.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace platform::drayline {

namespace {

// The sample plan starts on a Monday; every date below is a day after it.
DateTime day(int n)
{
    return common::addDays(common::makeDate(2025, 3, 3, 8), n);
}

// One symbol of a sample line; `barTo` names the symbol (1-based, on the same line) its bar runs to.
struct SampleSymbol {
    int toolbox;
    int when;
    int connector = 0;
    int barTo = 0;
    const char* text = "";
};

struct SampleLine {
    const char* name;
    int outline;
    int start; // the task's dates, for the cells
    int finish;
    std::vector<SampleSymbol> symbols;
};

// Toolbox symbols and connectors of the plain template (templates.cpp lays them out).
constexpr int kSummaryStart = 1, kSummaryFinish = 2, kTaskStart = 3, kTaskFinish = 4, kBaselineStart = 5,
              kBaselineFinish = 6, kMilestone = 7, kMilestoneBaseline = 8;
constexpr int kSummaryBar = 1, kTaskBar = 2, kBaselineBar = 3;

// A task with its baseline: symbol 2 is the start with the task bar, symbol 4 the finish.
SampleLine baselinedTask(const char* name, int start, int finish, int slip)
{
    return {name,
            2,
            start + slip,
            finish + slip,
            {{kBaselineStart, start, kBaselineBar, 3},
             {kTaskStart, start + slip, kTaskBar, 4},
             {kBaselineFinish, finish},
             {kTaskFinish, finish + slip}}};
}

std::vector<SampleLine> ganttLines()
{
    return {{"Product launch", 1, 0, 26, {{kSummaryStart, 0, kSummaryBar, 2}, {kSummaryFinish, 26}}},
            baselinedTask("Market study", 0, 8, 1),
            {"Study signed off", 2, 10, 10, {{kMilestoneBaseline, 9}, {kMilestone, 10}}},
            baselinedTask("Build the prototype", 10, 20, 2),
            {"Field trial", 2, 22, 26, {{kTaskStart, 22, kTaskBar, 2}, {kTaskFinish, 26}}}};
}

// Charts of finish dates: the phase's bar, then each task's finish.
std::vector<SampleLine> finishLines()
{
    return {{"Product launch", 1, 0, 26, {{kSummaryStart, 0, kSummaryBar, 2}, {kSummaryFinish, 26}}},
            {"Market study", 2, 0, 9, {{kTaskFinish, 9, 0, 0, ""}}},
            {"Study signed off", 2, 10, 10, {{kMilestone, 10}}},
            {"Build the prototype", 2, 10, 22, {{kTaskFinish, 22}}},
            {"Field trial", 2, 22, 26, {{kTaskFinish, 26}}}};
}

// Finish against baseline finish.
std::vector<SampleLine> comparisonLines()
{
    return {{"Market study", 1, 0, 9, {{kBaselineFinish, 8}, {kTaskFinish, 9}}},
            {"Build the prototype", 1, 10, 22, {{kBaselineFinish, 20}, {kTaskFinish, 22}}},
            {"Field trial", 1, 22, 26, {{kBaselineFinish, 26}, {kTaskFinish, 26}}}};
}

// A resource and the tasks assigned to it.
std::vector<SampleLine> resourceLines()
{
    return {{"Design team", 1, 0, 22, {}},
            {"Market study", 2, 1, 9, {{kTaskStart, 1, kTaskBar, 2}, {kTaskFinish, 9}}},
            {"Build the prototype", 2, 12, 22, {{kTaskStart, 12, kTaskBar, 2}, {kTaskFinish, 22}}},
            {"Field crew", 1, 12, 26, {}},
            {"Field trial", 2, 22, 26, {{kTaskStart, 22, kTaskBar, 2}, {kTaskFinish, 26}}}};
}

// Summary charts: a line per phase, its tasks side by side in it.
std::vector<SampleLine> packedLines(std::string_view key)
{
    if (key == "spacesaver")
        return {{"Research",
                 1,
                 0,
                 14,
                 {{1, 0, 1, 2, "Market study"}, {1, 8}, {1, 9, 1, 4, "Prototype"}, {1, 14}}},
                {"Launch", 1, 15, 26, {{3, 15, 0, 0, "Launch day"}, {1, 16, 1, 3, "Field trial"}, {1, 26}}}};
    if (key == "presentationtimeline")
        return {{"Research",
                 1,
                 0,
                 14,
                 {{4, 0, 1, 4}, {1, 8, 0, 0, "Market study"}, {2, 12, 0, 0, "Prototype"}, {4, 14}}},
                {"Launch",
                 1,
                 15,
                 26,
                 {{5, 15, 0, 0, "Launch day"}, {4, 16, 1, 4}, {1, 26, 0, 0, "Field trial"}, {4, 26}}}};
    // Finish dates, scatter and coded charts: a row of labelled dates.
    const int toolbox = key == "condensedfinishdates" ? 1 : kMilestone;
    return {{"Research",
             1,
             0,
             14,
             {{toolbox, 8, 0, 0, "Market study"},
              {toolbox, 12, 0, 0, "Prototype"},
              {toolbox, 14, 0, 0, "Study done"}}},
            {"Launch", 1, 15, 26, {{toolbox, 15, 0, 0, "Launch day"}, {toolbox, 26, 0, 0, "Trial done"}}}};
}

bool among(std::string_view key, std::initializer_list<std::string_view> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<SampleLine> linesOf(std::string_view key)
{
    if (among(key, {"spacesaver", "presentationtimeline", "condensedfinishdates", "scatterchart",
                    "dynamicrollup", "codedpresentationtimeline", "codedsymbols", "codedsymbolswithslips"}))
        return packedLines(key);
    if (among(key, {"datecomparison", "datecomparison1"})) return comparisonLines();
    if (among(key, {"finishdates", "finishdatesrolledup", "finishdates+cost", "finishdatesplusstatus",
                    "projectreport", "zerodurationtasks", "finishvariance", "finishvariance2"}))
        return finishLines();
    if (among(key, {"resourcesummary", "tasksbyresource", "tasksbyresource2", "tasksbyresourcedetailed",
                    "unstartedtasksbyresource", "singleresource", "workvariance", "overallocated"}))
        return resourceLines();
    return ganttLines();
}

// What a column shows on a sample line, by the field it is tagged with or, for the columns the
// builders fill themselves, by its heading.
std::string cellText(const Column& column, const SampleLine& line, int number)
{
    const std::string& tag = column.tag;
    const std::string& heading = column.heading1;
    const bool group = line.outline == 1;
    if (tag == "name" || heading == "Task Name" || heading == "Resource" || heading == "Task")
        return line.name;
    if (tag == "start" || heading == "Start") return common::formatDate(day(line.start), "mm/dd/yyyy");
    if (tag == "finish" || heading == "Finish") return common::formatDate(day(line.finish), "mm/dd/yyyy");
    if (tag == "wbs" || heading == "WBS")
        return group ? std::to_string(number) : "1." + std::to_string(number);
    if (tag == "uniqueid" || heading == "ID") return std::to_string(number);
    if (tag == "percentcomplete" || heading == "%") return std::to_string(std::min(100, 25 * number)) + "%";
    if (column.smart == "Stoplight") return std::to_string(1 + number % 3);
    if (heading == "SPI" || heading == "CPI") return number % 2 ? "0.96" : "1.02";
    if (heading == "CV" || heading == "SV" || tag == "cv" || tag == "sv" || column.smart == "Calculation")
        return "-$" + std::to_string(100 * number);
    if (heading == "Work" || heading == "Baseline" || heading == "Actual")
        return std::to_string(8 * number) + "h";
    if (heading == "Peak") return "150%";
    if (heading == "Status") return number % 2 ? "Ahead" : "Behind";
    if (heading == "Cost" && column.heading2 == "Status") return std::to_string(1 + number % 3);
    if (heading == "Progress") return number % 2 ? "G" : "Y";
    if (!tag.empty() && tag != "none") return "$" + std::to_string(2 * number + 1) + ",500";
    return {};
}

} // namespace

void laySampleLines(ChartDocument& doc, std::string_view key)
{
    const std::vector<SampleLine> samples = linesOf(key);
    // Without a column to name the task, its first symbol carries the name.
    const bool columns =
        std::any_of(doc.columns.begin(), doc.columns.end(), [](const Column& c) { return c.width > 0; });
    int number = 0;
    for (const SampleLine& sample : samples) {
        ++number;
        Line line;
        line.outline = sample.outline;
        for (size_t c = 0; c < doc.columns.size(); ++c)
            if (doc.columns[c].width > 0) line.cells[c].text = cellText(doc.columns[c], sample, number);
        for (const SampleSymbol& s : sample.symbols) {
            Symbol symbol;
            symbol.id = doc.nextSymbolId++;
            symbol.when = day(s.when);
            symbol.toolbox = s.toolbox;
            symbol.text[0] = s.text;
            if (!columns && line.symbols.empty() && symbol.text[0].empty()) symbol.text[0] = sample.name;
            line.symbols.push_back(std::move(symbol));
        }
        // The bars once every symbol of the line has its id.
        for (size_t i = 0; i < sample.symbols.size(); ++i) {
            const SampleSymbol& s = sample.symbols[i];
            if (s.connector <= 0 || s.barTo < 1 || s.barTo > static_cast<int>(line.symbols.size())) continue;
            line.symbols[i].bars[0].connector = s.connector;
            line.symbols[i].bars[0].target = line.symbols[static_cast<size_t>(s.barTo - 1)].id;
        }
        doc.lines.push_back(std::move(line));
    }
}

} // namespace platform::drayline
