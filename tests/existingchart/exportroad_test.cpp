// The export road: the chart named by the settings, the options dialog, one plan or one per listed
// chart, the plans written beside the chart and read back by the plan reader.
#include "refreshharness.h"

#include "../platform/planfile/schemasequence.h"

#include "existingchart/exportscreen.h"
#include "platform/drayline/docfile.h"
#include "platform/planfile/application.h"
#include "platform/planfile/factory.h"
#include "wizard/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

using common::Variant;
using platform::forms::UserInput;
using refreshtest::TempFolder;
namespace fs = std::filesystem;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A chart of a few lines saved as a file: column 1 "Task", column 3 "Task" over nothing, column 5
// "Owner" over "Name"; every other heading empty.
void writeChart(const std::string& path, const std::vector<std::string>& names,
                const std::vector<std::string>& listed = {})
{
    platform::scripted::ScriptedDesktop desktop;
    platform::drayline::EngineFactory charts(desktop, buildtest::systemFolder());
    auto chart = charts.create("drayline");
    auto& doc = dynamic_cast<platform::drayline::ChartEngine&>(*chart).document();
    for (auto& column : doc.columns)
        column.heading1 = column.heading2 = "";
    chart->setcolumnproperty(1, "HeadingLine1", Variant("Task"));
    chart->setcolumnproperty(3, "HeadingLine1", Variant("Task"));
    chart->setcolumnproperty(5, "HeadingLine1", Variant("Owner"));
    chart->setcolumnproperty(5, "HeadingLine2", Variant("Name"));
    chart->setstartandenddates(Variant("06/01/2026"), Variant("07/31/2026"));
    chart->settitle1(fs::path(path).stem().string());
    for (size_t n = 0; n < names.size(); ++n) {
        const long line = static_cast<long>(n + 1);
        chart->putcell(line, 1, Variant(names[n]));
        chart->putcell(line, 3, Variant("third " + names[n]));
        chart->putcell(line, 5, Variant("owner " + names[n]));
        chart->putcelltag(line, 1, std::to_string(line + 100));
    }
    auto copy = dynamic_cast<platform::drayline::ChartEngine&>(*chart).document();
    copy.masterSchedule = listed;
    platform::drayline::saveDocument(copy, path, false);
}

struct ExportRoad : ::testing::Test {
    TempFolder folder;
    buildtest::Harness h;
    std::optional<common::EndReason> ended;
    std::string chartPath = folder.file("master.dya");

    void SetUp() override
    {
        writeChart(chartPath, {"Pack", "Move", "Unpack"});
        h.plans.setOutputFolder(folder.path.string());
    }

    existingchart::DRLCreateProjFromDrayForm& open(const std::string& chart)
    {
        h.settings.set("ExportdraylineFileName", chart);
        run([&] { existingchart::showtheform(h.p); });
        return existingchart::exportscreen(h.p);
    }
    void run(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const common::ProgramEnd& end) {
            ended = end.reason;
        }
    }
    void finish()
    {
        h.charts.finish();
        h.plans.finish();
    }
    std::vector<std::string> plansWritten()
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder.path))
            if (entry.path().extension() == ".xml") out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Each file through a reader of its own: a reader keeps a plan it opened once.
    std::shared_ptr<platform::Project> readBack(const std::string& name)
    {
        readers.push_back(std::make_unique<platform::planfile::PlanFileFactory>());
        return readers.back()->bindDocument(folder.file(name));
    }
    std::vector<std::unique_ptr<platform::planfile::PlanFileFactory>> readers;
};

TEST_F(ExportRoad, TheNameColumnIsTheChosenHeadingsColumn)
{
    struct Case {
        const char* what;
        std::function<void(existingchart::DRLCreateProjFromDrayForm&)> act;
        int namecolumn;
    };
    const Case cases[] = {
        {"nothing chosen", [](auto&) {}, 1},
        {"the second entry", [](auto& d) { UserInput::choose(d.ProjectNameField, 1); }, 3},
        {"the third entry", [](auto& d) { UserInput::choose(d.ProjectNameField, 2); }, 5},
        {"a heading typed", [](auto& d) { UserInput::type(d.ProjectNameField, "Owner Name"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        for (const auto& name : plansWritten())
            fs::remove(folder.file(name));
        auto& dialog = open(chartPath);
        ASSERT_TRUE(dialog.visible());
        ASSERT_EQ(dialog.ProjectNameField.listCount(), 3);
        EXPECT_EQ(dialog.ProjectNameField.list(0), "Task ");
        EXPECT_EQ(dialog.ProjectNameField.list(2), "Owner Name");
        EXPECT_EQ(dialog.ProjectNameField.text(), "Select A Column");
        c.act(dialog);
        ended.reset();
        run([&] { UserInput::click(dialog.Command1); });
        EXPECT_EQ(ended, common::EndReason::done);
        EXPECT_EQ(h.p.existing.namecolumn, c.namecolumn);
        finish();
        ASSERT_EQ(plansWritten(), std::vector<std::string>{"master-export.xml"});
        auto plan = readBack("master-export.xml");
        ASSERT_EQ(plan->tasks()->count(), 3);
        EXPECT_EQ(plan->tasks()->Item(2)->get("Name").text(), c.namecolumn == 1   ? "Move"
                                                              : c.namecolumn == 3 ? "third Move"
                                                                                  : "owner Move");
        EXPECT_EQ(plan->tasks()->Item(2)->get("Text5").text(), "owner Move");
        EXPECT_EQ(plan->Comments(), chartPath);
        EXPECT_EQ(plan->Title(), "master");
        fs::remove(folder.file("master-export.xml"));
    }
}

TEST_F(ExportRoad, TheBoxesAreStoredAndTheCompletionNamesThePlan)
{
    const std::string before = readText(chartPath);
    auto& dialog = open(chartPath);
    UserInput::click(dialog.Check2);
    UserInput::click(dialog.Check1);
    UserInput::click(dialog.Check1);
    run([&] { UserInput::click(dialog.Command1); });
    EXPECT_EQ(h.settings.get("generateallschedules"), "0");
    EXPECT_EQ(h.settings.get("resizerows"), "1");
    ASSERT_FALSE(h.desktop.messages.empty());
    const std::string& message = h.desktop.messages.back().text;
    EXPECT_EQ(
        message.rfind(
            "Export Complete.  In Project, the Comments field contains the original drayline file name.", 0),
        0u);
    EXPECT_NE(message.find(folder.file("master-export.xml")), std::string::npos) << message;
    finish();
    // Without tagging the chart is not written again: no backup, the same bytes.
    EXPECT_EQ(readText(chartPath), before);
    EXPECT_FALSE(fs::exists(chartPath + ".bak"));
    EXPECT_FALSE(fs::exists(folder.file("master.pdf")));
}

TEST_F(ExportRoad, CancelAndTheCloseBoxMakeNothing)
{
    for (bool closeBox : {false, true}) {
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        const std::string before = readText(chartPath);
        auto& dialog = open(chartPath);
        ended.reset();
        run([&] {
            if (closeBox)
                UserInput::close(dialog);
            else
                UserInput::click(dialog.Command2);
        });
        EXPECT_EQ(ended, common::EndReason::failed);
        finish();
        EXPECT_TRUE(plansWritten().empty());
        EXPECT_EQ(readText(chartPath), before);
        EXPECT_FALSE(fs::exists(chartPath + ".bak"));
    }
}

TEST_F(ExportRoad, AChartThatCannotBeOpenedIsNamed)
{
    std::ofstream(folder.file("broken.dya")) << "{ not a chart";
    for (const std::string& chart : {folder.file("missing.dya"), folder.file("broken.dya"), std::string()}) {
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        h.desktop.messages.clear();
        ended.reset();
        open(chart);
        EXPECT_EQ(ended, common::EndReason::failed) << chart;
        ASSERT_EQ(h.desktop.messages.size(), 1u) << chart;
        EXPECT_NE(h.desktop.messages[0].text.find(chart.empty() ? "ExportdraylineFileName" : chart),
                  std::string::npos)
            << h.desktop.messages[0].text;
        EXPECT_FALSE(existingchart::exportscreenshown(h.p));
    }
    finish();
    EXPECT_TRUE(plansWritten().empty());
}

TEST_F(ExportRoad, AMasterScheduleMakesOnePlanPerListedChart)
{
    writeChart(folder.file("first.dya"), {"a1", "a2"});
    writeChart(folder.file("second.dya"), {"b1"});
    struct Case {
        const char* what;
        std::vector<std::string> listed;
        bool generateAll;
        std::vector<std::string> plans;
        common::EndReason reason;
    };
    const Case cases[] = {
        {"two listed charts",
         {"first.dya", folder.file("second.dya")},
         true,
         {"first-export.xml", "second-export.xml"},
         common::EndReason::done},
        {"the box not ticked: the master itself",
         {"first.dya", "second.dya"},
         false,
         {"master-export.xml"},
         common::EndReason::done},
        {"one listed chart missing: the others are made, the run says so",
         {"gone.dya", "second.dya"},
         true,
         {"second-export.xml"},
         common::EndReason::failed},
        {"no list: the chart itself", {}, true, {"master-export.xml"}, common::EndReason::done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        for (const auto& name : plansWritten())
            fs::remove(folder.file(name));
        writeChart(chartPath, {"m1", "m2", "m3"}, c.listed);
        h.desktop.messages.clear();
        auto& dialog = open(chartPath);
        if (c.generateAll) UserInput::click(dialog.Check1);
        ended.reset();
        run([&] { UserInput::click(dialog.Command1); });
        EXPECT_EQ(ended, c.reason);
        finish();
        EXPECT_EQ(plansWritten(), c.plans);
        for (const auto& name : c.plans) {
            auto plan = readBack(name);
            const std::string stem = name.substr(0, name.find("-export"));
            EXPECT_EQ(plan->Title(), stem) << name;
            EXPECT_EQ(fs::path(plan->Comments()).filename().string(), stem + ".dya") << name;
        }
        if (c.reason == common::EndReason::failed) {
            ASSERT_FALSE(h.desktop.messages.empty());
            EXPECT_NE(h.desktop.messages.back().text.find("gone.dya"), std::string::npos)
                << h.desktop.messages.back().text;
        }
    }
}

// The example plan and the plans the plan application saved, where they are.
std::vector<std::string> realPlans()
{
    const fs::path shared = PRW_SHARED_PLANS;
    std::vector<std::string> plans = {refreshtest::examplePlan()};
    if (fs::is_directory(shared))
        for (const auto& entry : fs::directory_iterator(shared))
            if (entry.path().extension() == ".xml") plans.push_back(entry.path().string());
    return plans;
}

// The chart exported as an unattended run takes the dialog, with tagging for a refresh on.
void exportTagged(const std::string& chartPath)
{
    buildtest::Harness h;
    h.settings.set("ExportdraylineFileName", chartPath);
    try {
        existingchart::showtheform(h.p);
        auto& dialog = existingchart::exportscreen(h.p);
        UserInput::click(dialog.TagSchedule);
        UserInput::click(dialog.Command1);
    } catch (const common::ProgramEnd& end) {
        EXPECT_EQ(end.reason, common::EndReason::done) << h.desktop.messages.back().text;
    }
    h.charts.finish();
}

// Real plans saved by Microsoft Project, built as basic Gantts, exported with tagging and the chart
// refreshed against the new plan: it finds every line and symbol, nothing moves, nothing is marked
// and nothing is appended.
TEST(ExportRealPlans, ATaggedChartRefreshesAgainstItsNewPlanUnchanged)
{
    const std::vector<std::string> plans = realPlans();
    for (const std::string& source : plans) {
        SCOPED_TRACE(source);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya");
        refreshtest::buildExampleChart(chartPath, folder.file("withtext.dya"), source, "uniqueid");
        const long lines = static_cast<long>(platform::drayline::loadDocument(chartPath).lines.size());
        exportTagged(chartPath);
        const std::string planPath = folder.file("chart-export.xml");
        ASSERT_TRUE(fs::exists(planPath));
        platform::planfile::PlanFileFactory reader;
        auto plan = reader.bindDocument(planPath);
        EXPECT_GE(plan->tasks()->count(), lines);

        refreshtest::Refresh r;
        r.p.builder.refreshwith = "uniqueid";
        r.p.existing.appendnewtasks = 1;
        r.p.existing.ignoretimes = 0;
        r.bind(chartPath, planPath);
        r.run();
        EXPECT_EQ(r.ended, common::EndReason::done);
        EXPECT_EQ(r.p.existing.datechanges, 0) << r.desktop.clipboardText();
        EXPECT_EQ(r.p.existing.tasksadded, 0);
        EXPECT_EQ(r.lines(), lines);
        long marked = 0;
        for (const auto& line : r.document().lines)
            for (const auto& s : line.symbols)
                marked += s.toolbox == r.p.existing.unusedsymboltype ? 1 : 0;
        EXPECT_EQ(marked, 0);
    }
}

// A chart of the type built from the plan through the unattended custom road, its lines keyed by
// the tasks' unique IDs, saved as a file.
void buildChart(const std::string& chartPath, const std::string& plan, const std::string& type,
                const std::string& category = "gantt", const std::string& resource = {})
{
    buildtest::Harness h;
    h.settings.set("ProjectInterfaceType", "msprojectcustom");
    h.settings.set("invokedfrom", "msprojectcustom");
    h.settings.set("MSProjectFileName2", plan);
    h.settings.set("projectrefreshvariable", "uniqueid");
    h.settings.set("customprojecttemplate", buildtest::systemFolder() + "msp/" + type + ".dya");
    h.settings.set("majortypestring", category);
    if (!resource.empty()) h.settings.set("resourcename", resource);
    h.p.wizard.minortypestring = type;
    try {
        startup::DRLMain(h.p);
    } catch (const common::ProgramEnd&) {
    }
    platform::drayline::saveDocument(h.document(), chartPath, false);
}

// The chart's lines by the unique ID in their first cell tag (0 for a line without one).
std::vector<long> lineKeys(const std::string& chartPath)
{
    std::vector<long> keys;
    for (const auto& line : platform::drayline::loadDocument(chartPath).lines)
        keys.push_back(line.cells.empty() ? 0 : std::atol(line.cells[0].tag.c_str()));
    return keys;
}

long minutesOf(platform::Task& task, const char* field)
{
    return std::lround(task.get(field).toDouble());
}

// The working day a chart keeps of a plan: from its default start hour to its default finish hour
// (whole hours), less the hour at noon when the day spans it.
std::vector<std::pair<int, int>> chartDay(platform::Project& source)
{
    const int start = common::hourOf(source.defaultstarttime().date()) * 60;
    const int finish = common::hourOf(source.defaultfinishtime().date()) * 60;
    if (start < 12 * 60 && finish > 13 * 60) return {{start, 12 * 60}, {13 * 60, finish}};
    return {{start, finish}};
}

long minutesOfDay(const std::vector<std::pair<int, int>>& day)
{
    long minutes = 0;
    for (const auto& [from, to] : day)
        minutes += to - from;
    return minutes;
}

// The new plan's calendar is the source's as far as the chart keeps it: the working weekdays, the
// week start (a week that would start on the plan's Sunday or Saturday off starts on Monday), the
// working day and the lengths of a day and a week, which are the source's own when its working
// day starts and ends on whole hours.
void expectTheSourcesCalendar(platform::Project& made, platform::Project& source)
{
    int working = 0;
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(made.Calendar()->weekdayWorking(day), source.Calendar()->weekdayWorking(day)) << day;
        working += source.Calendar()->weekdayWorking(day) ? 1 : 0;
    }
    const int weekStart = source.application()->startweekon();
    const bool moved = (weekStart == 1 || weekStart == 7) && !source.Calendar()->weekdayWorking(weekStart);
    EXPECT_EQ(made.application()->startweekon(), moved ? 2 : weekStart);
    const long day = minutesOfDay(chartDay(source));
    EXPECT_EQ(std::lround(made.HoursPerDay() * 60), day);
    EXPECT_EQ(std::lround(made.get("HoursPerWeek").toDouble() * 60), day * working);
    EXPECT_EQ(common::hourOf(made.defaultstarttime().date()),
              common::hourOf(source.defaultstarttime().date()));
    EXPECT_EQ(common::hourOf(made.defaultfinishtime().date()),
              common::hourOf(source.defaultfinishtime().date()));
    if (common::minuteOf(source.defaultstarttime().date()) == 0 &&
        common::minuteOf(source.defaultfinishtime().date()) == 0) {
        EXPECT_EQ(made.HoursPerDay(), source.HoursPerDay());
    }
}

// The working minutes of a span, counted day by day: the chart's working day on the plan's
// working days.
long writtenMinutes(platform::Project& plan, const std::vector<std::pair<int, int>>& workingDay,
                    common::DateTime from, common::DateTime to)
{
    long minutes = 0;
    for (auto day = common::startOfDay(from); day < to; day = common::addDays(day, 1)) {
        const auto ymd = common::dayOf(day);
        if (!plan.Calendar()->dayWorking(static_cast<int>(ymd.year()),
                                         static_cast<int>(unsigned(ymd.month())),
                                         static_cast<int>(unsigned(ymd.day()))))
            continue;
        for (const auto& [start, finish] : workingDay) {
            const auto a = std::max(from, common::addMinutes(day, start));
            const auto b = std::min(to, common::addMinutes(day, finish));
            if (a < b) minutes += (b - a).count();
        }
    }
    return minutes;
}

// Real plans saved by the plan application, built as a basic Gantt (summary lines with bars of their
// own) and as a chart whose summary lines have none, exported with tagging and read back: each line's
// task stands in the source's outline, a summary without a bar spans its subtasks, and in the Gantt
// every task has the source's dates, working time, progress and milestone flag; the plan has the
// source's working days, and every element stands in the schema's sequence.
TEST(ExportRealPlans, TheNewPlanSaysWhatTheChartShows)
{
    const std::vector<std::string> plans = realPlans();
    for (const char* type : {"basicgantt", "baselineplusactualswithstatus"}) {
        const bool gantt = std::string(type) == "basicgantt";
        for (const std::string& source : plans) {
            SCOPED_TRACE(std::string(type) + " of " + source);
            TempFolder folder;
            const std::string chartPath = folder.file("chart.dya");
            buildChart(chartPath, source, type);
            const std::vector<long> sourceKeys = lineKeys(chartPath);
            exportTagged(chartPath);
            const std::string planPath = folder.file("chart-export.xml");
            ASSERT_TRUE(fs::exists(planPath));
            for (const std::string& fault : schemasequence::faultsOfFile(planPath))
                ADD_FAILURE() << fault;
            const std::vector<long> newKeys = lineKeys(chartPath);
            ASSERT_EQ(newKeys.size(), sourceKeys.size());

            platform::planfile::PlanFileFactory sourceReader, newReader;
            auto from = sourceReader.bindDocument(source);
            auto made = newReader.bindDocument(planPath);
            expectTheSourcesCalendar(*made, *from);
            const auto workingDay = chartDay(*from);

            long shift = -1;
            const bool example = source == refreshtest::examplePlan();
            for (size_t n = 0; n < sourceKeys.size(); ++n) {
                if (sourceKeys[n] <= 0 || newKeys[n] <= 0) continue;
                auto was = from->tasks()->UniqueID(sourceKeys[n]);
                auto now = made->tasks()->UniqueID(newKeys[n]);
                const std::string what = "line " + std::to_string(n + 1) + " " + was->get("Name").toText();
                SCOPED_TRACE(what);
                const long level = was->get("OutlineLevel").toLong();
                if (shift < 0) shift = level - 1;
                EXPECT_EQ(now->get("OutlineLevel").toLong(), level - shift);
                if (!gantt) continue;
                EXPECT_EQ(now->get("Start"), was->get("Start"));
                EXPECT_EQ(now->get("Finish"), was->get("Finish"));
                // The example's tasks keep the standard week; real plans' tasks may work by calendars
                // of their own, which the chart does not keep: theirs is the written calendar's time.
                const long expected = example ? minutesOf(*was, "Duration")
                                      : now->get("Milestone").toBool()
                                          ? 0
                                          : writtenMinutes(*made, workingDay, now->get("Start").date(),
                                                           now->get("Finish").date());
                EXPECT_EQ(minutesOf(*now, "Duration"), expected);
                EXPECT_EQ(now->get("PercentComplete").toLong(), was->get("PercentComplete").toLong());
                EXPECT_EQ(now->get("Milestone"), was->get("Milestone"));
            }
            // Every summary task of the new plan spans its subtasks, none starts before the plan.
            auto tasks = made->tasks();
            const Variant planStart = made->projectstart();
            for (long n = 1; n <= tasks->count(); ++n) {
                auto task = tasks->Item(n);
                if (!task || !task->get("Summary").toBool()) continue;
                SCOPED_TRACE("summary " + task->get("Name").toText());
                const long level = task->get("OutlineLevel").toLong();
                std::optional<common::DateTime> first, last;
                for (long k = n + 1; k <= tasks->count(); ++k) {
                    auto sub = tasks->Item(k);
                    if (sub->get("OutlineLevel").toLong() <= level) break;
                    first = std::min(first.value_or(sub->get("Start").date()), sub->get("Start").date());
                    last = std::max(last.value_or(sub->get("Finish").date()), sub->get("Finish").date());
                }
                ASSERT_TRUE(first && last);
                EXPECT_GE(task->get("Start").date(), planStart.date());
                if (gantt) continue; // a summary line's own bar stands as the chart shows it
                EXPECT_EQ(task->get("Start").date(), *first);
                EXPECT_EQ(task->get("Finish").date(), *last);
            }
        }
    }
}

// Every chart type the program has a template for, built from the example plan and from the real
// 121-task work plan (both with resources), exported with tagging and read back: the plan stands in
// the schema's sequence, each line names its task, in the chart's outline, and the plan has the
// source's calendar as far as the chart keeps it.
TEST(ExportRealPlans, EveryChartTypeExportsAPlanInTheSchemasSequence)
{
    std::vector<std::string> sources = {refreshtest::examplePlan()};
    const fs::path workplan = fs::path(PRW_SHARED_PLANS) / "workplan-01145024.xml";
    if (fs::exists(workplan)) sources.push_back(workplan.string());
    std::vector<std::string> types;
    for (const auto& entry : fs::directory_iterator(buildtest::systemFolder() + "msp"))
        if (entry.path().extension() == ".dya") types.push_back(entry.path().stem().string());
    std::sort(types.begin(), types.end());
    ASSERT_GE(types.size(), 80u);
    for (const std::string& source : sources) {
        platform::planfile::PlanFileFactory sourceReader;
        auto from = sourceReader.bindDocument(source);
        const std::string resource = from->resources()->Item(1)->get("Name").toText();
        for (const std::string& type : types) {
            SCOPED_TRACE(type + " of " + source);
            std::string category = wizard::categoryOfType(type);
            if (category.empty()) category = "gantt";
            TempFolder folder;
            const std::string chartPath = folder.file("chart.dya");
            buildChart(chartPath, source, type, category, resource);
            const auto chart = platform::drayline::loadDocument(chartPath);
            exportTagged(chartPath);
            const std::string planPath = folder.file("chart-export.xml");
            ASSERT_TRUE(fs::exists(planPath));
            for (const std::string& fault : schemasequence::faultsOfFile(planPath))
                ADD_FAILURE() << fault;

            platform::planfile::PlanFileFactory newReader;
            auto made = newReader.bindDocument(planPath);
            expectTheSourcesCalendar(*made, *from);
            const std::vector<long> keys = lineKeys(chartPath);
            ASSERT_EQ(keys.size(), chart.lines.size());
            // A line whose symbols are no single task gets a subtask per symbol.
            EXPECT_GE(made->tasks()->count(), static_cast<long>(keys.size()));
            long shift = -1;
            for (size_t n = 0; n < keys.size(); ++n) {
                SCOPED_TRACE("line " + std::to_string(n + 1));
                ASSERT_GT(keys[n], 0);
                auto task = made->tasks()->UniqueID(keys[n]);
                const long id = task->get("ID").toLong();
                const long previous = id > 1 ? made->tasks()->Item(id - 1)->get("OutlineLevel").toLong() : 0;
                const long level = std::max(1L, static_cast<long>(chart.lines[n].outline));
                if (shift < 0) shift = level - 1;
                // A line deeper than the task before it by more than one stands one below it.
                EXPECT_EQ(task->get("OutlineLevel").toLong(),
                          std::min(std::max(1L, level - shift), previous + 1));
            }
        }
    }
}

} // namespace
