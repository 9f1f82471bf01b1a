// The export road: the chart named by the settings, the options dialog, one plan or one per listed
// chart, the plans written beside the chart and read back by the plan reader.
#include "refreshharness.h"

#include "../../platform/planfile/schemasequence.h"

#include "existingchart/exportscreen.h"
#include "platform/drayline/docfile.h"
#include "platform/planfile/application.h"
#include "platform/planfile/factory.h"
#include "platform/planfile/units.h"
#include "wizard/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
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

// Where no column is chosen, the column that holds the tasks' names names them: the one that shows
// the field "name", else the one headed as the name field is; the first column only where none
// does, which the completion message says. A column the user chooses names them whatever it holds.
TEST_F(ExportRoad, TheColumnOfTheNamesNamesTheTasksUnlessOneIsChosen)
{
    struct Case {
        const char* what;
        int tagged;           // the column that shows the field "name", 0 for none
        const char* heading5; // column 5's first heading line
        int chosen;           // the list entry chosen, -1 for none
        int namecolumn;
    };
    const Case cases[] = {
        {"column 5 shows the names", 5, "Owner", -1, 5},
        {"column 5 is headed as the names are", 0, "Task Name", -1, 5},
        {"no column holds the names", 0, "Owner", -1, 1},
        {"column 5 shows the names, the first entry chosen", 5, "Owner", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        h.desktop.messages.clear();
        auto document = platform::drayline::loadDocument(chartPath);
        for (auto& column : document.columns)
            column.tag.clear();
        if (c.tagged > 0) document.columns[static_cast<size_t>(c.tagged - 1)].tag = "name";
        document.columns[4].heading1 = c.heading5;
        document.columns[4].heading2.clear();
        platform::drayline::saveDocument(document, chartPath, false);
        auto& dialog = open(chartPath);
        if (c.chosen >= 0) UserInput::choose(dialog.ProjectNameField, c.chosen);
        ended.reset();
        run([&] { UserInput::click(dialog.Command1); });
        EXPECT_EQ(ended, common::EndReason::done);
        EXPECT_EQ(h.p.existing.namecolumn, c.namecolumn);
        ASSERT_FALSE(h.desktop.messages.empty());
        const bool noted =
            h.desktop.messages.back().text.find("its first column names them") != std::string::npos;
        EXPECT_EQ(noted, c.namecolumn == 1 && c.chosen < 0) << h.desktop.messages.back().text;
        finish();
        auto plan = readBack("master-export.xml");
        EXPECT_EQ(plan->tasks()->Item(2)->get("Name").text(), c.namecolumn == 5 ? "owner Move" : "Move");
        readers.clear();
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
        EXPECT_EQ(ended, common::EndReason::cancelled);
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
                const std::string& category = "gantt", const std::string& resource = {},
                const std::string& alignment = {})
{
    buildtest::Harness h;
    if (!alignment.empty()) h.settings.set("evalignment", alignment);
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
        keys.push_back(line.cells.empty() ? 0 : std::atol(line.cells[0].tag.str().c_str()));
    return keys;
}

long minutesOf(platform::Task& task, const char* field)
{
    return std::lround(task.get(field).toDouble());
}

// The new plan's calendar is the source's: the working weekdays and their working times, the week
// start (a week that would start on the plan's Sunday or Saturday off starts on Monday), the default
// start and finish times and the lengths of a day and a week, whatever the times of the day and
// the value sets' period.
void expectTheSourcesCalendar(platform::Project& made, platform::Project& source)
{
    for (int weekday = 1; weekday <= 7; ++weekday) {
        EXPECT_EQ(made.Calendar()->weekdayWorking(weekday), source.Calendar()->weekdayWorking(weekday))
            << weekday;
        EXPECT_EQ(made.Calendar()->weekdayHours(weekday), source.Calendar()->weekdayHours(weekday))
            << weekday;
    }
    const int weekStart = source.application()->startweekon();
    const bool moved = (weekStart == 1 || weekStart == 7) && !source.Calendar()->weekdayWorking(weekStart);
    EXPECT_EQ(made.application()->startweekon(), moved ? 2 : weekStart);
    EXPECT_EQ(made.HoursPerDay(), source.HoursPerDay());
    EXPECT_EQ(made.get("HoursPerWeek").toDouble(), source.get("HoursPerWeek").toDouble());
    EXPECT_EQ(made.defaultstarttime(), source.defaultstarttime());
    EXPECT_EQ(made.defaultfinishtime(), source.defaultfinishtime());
}

// Real plans saved by the plan application, built as a basic Gantt (summary lines with bars of their
// own) and as a chart whose summary lines have none, exported with tagging and read back: each line's
// task stands in the source's outline, a summary without a bar spans its subtasks, and in the Gantt
// every task has the source's dates, duration, progress and milestone flag; the plan has the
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

            long shift = -1;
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
                // Each task lasts what its plan says, which the chart keeps: a task whose work
                // stops and starts again, or that works by a calendar of its own (a night shift),
                // lasts other than the written calendar's time between its start and finish.
                EXPECT_EQ(minutesOf(*now, "Duration"), minutesOf(*was, "Duration"));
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

// A plan that works Saturdays (one of them a holiday), whose working day (08:00-12:00, 13:00-17:00)
// is not its default times (09:00 to 17:30) and whose day counts 450 minutes, charted with each
// period for its value sets and exported: the new plan works the same days and times, keeps the
// holiday, the default times and the day's length, and its tasks last the working time the source
// gave them.
TEST(ExportRealPlans, APlansWorkingSaturdaysAndWorkingDayAreKeptWhateverThePeriod)
{
    const std::string source = refreshtest::fixture("office-move-saturdays.xml");
    for (const char* alignment : {"Weekly", "Daily", "Monthly"}) {
        SCOPED_TRACE(alignment);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya");
        buildChart(chartPath, source, "basicgantt", "gantt", {}, alignment);
        exportTagged(chartPath);
        platform::planfile::PlanFileFactory reader;
        auto made = reader.bindDocument(folder.file("chart-export.xml"));
        auto calendar = made->Calendar();
        const std::vector<std::pair<int, int>> day = {{8 * 60, 12 * 60}, {13 * 60, 17 * 60}};
        for (int weekday = 2; weekday <= 7; ++weekday) {
            EXPECT_TRUE(calendar->weekdayWorking(weekday)) << weekday;
            EXPECT_EQ(calendar->weekdayHours(weekday), day) << weekday;
        }
        EXPECT_FALSE(calendar->weekdayWorking(1));
        EXPECT_FALSE(calendar->dayWorking(2027, 3, 13)); // the holiday, a Saturday
        EXPECT_TRUE(calendar->dayWorking(2027, 3, 20));
        EXPECT_EQ(made->HoursPerDay(), 7.5);
        EXPECT_EQ(made->get("HoursPerWeek").toDouble(), 45);
        EXPECT_EQ(common::hourOf(made->defaultstarttime().date()) * 60 +
                      common::minuteOf(made->defaultstarttime().date()),
                  9 * 60);
        EXPECT_EQ(common::hourOf(made->defaultfinishtime().date()) * 60 +
                      common::minuteOf(made->defaultfinishtime().date()),
                  17 * 60 + 30);
        // Thursday 4 March to Wednesday 10 March: six days of eight working hours with the Saturday;
        // Thursday 11 to Wednesday 17 March: five, the Saturday being the holiday.
        std::map<std::string, double> hours;
        for (long n = 1; n <= made->tasks()->count(); ++n)
            hours[made->tasks()->Item(n)->get("Name").toText()] =
                made->tasks()->Item(n)->get("Duration").toDouble() / 60;
        EXPECT_EQ(hours["Choose site"], 48);
        EXPECT_EQ(hours["Install network"], 40);
    }
}

// A plan whose Friday works 08:00-12:00 and whose Saturday works 09:00-13:00, with a named holiday
// on a Wednesday, charted and exported: each weekday keeps its own hours, each task lasts the
// working time between its start and finish under them, the holiday keeps its name, and the plan
// runs from its first task's start to its last task's finish.
TEST(ExportRealPlans, EachWeekdayKeepsItsOwnWorkingHours)
{
    TempFolder folder;
    const std::string chartPath = folder.file("chart.dya");
    buildChart(chartPath, refreshtest::fixture("short-week.xml"), "basicgantt");
    exportTagged(chartPath);
    const std::string planPath = folder.file("chart-export.xml");
    platform::planfile::PlanFileFactory reader;
    auto made = reader.bindDocument(planPath);
    auto calendar = made->Calendar();
    const std::vector<std::pair<int, int>> full = {{8 * 60, 12 * 60}, {13 * 60, 17 * 60}};
    EXPECT_FALSE(calendar->weekdayWorking(1));
    for (int weekday = 2; weekday <= 5; ++weekday)
        EXPECT_EQ(calendar->weekdayHours(weekday), full) << weekday;
    EXPECT_EQ(calendar->weekdayHours(6), (std::vector<std::pair<int, int>>{{8 * 60, 12 * 60}}));
    EXPECT_EQ(calendar->weekdayHours(7), (std::vector<std::pair<int, int>>{{9 * 60, 13 * 60}}));
    EXPECT_FALSE(calendar->dayWorking(2027, 3, 17));
    // Worked by hand: Survey, Monday 08:00 to Friday 12:00, four full days and the short Friday;
    // Pack, Friday 08:00 to Saturday 13:00, both short days; Move, Thursday 13:00 to Monday 12:00,
    // an afternoon, Friday, Saturday and a morning; Unpack, Tuesday to Thursday over the holiday;
    // the summary two weeks of 40 hours and a third of 32 (the holiday off).
    const std::map<std::string, long> hours = {{"Office move", 112}, {"Survey", 36}, {"Pack", 8},
                                               {"Move", 16},         {"Unpack", 16}, {"Moved in", 0}};
    std::map<std::string, long> written;
    for (long n = 1; n <= made->tasks()->count(); ++n)
        written[made->tasks()->Item(n)->get("Name").toText()] =
            std::lround(made->tasks()->Item(n)->get("Duration").toDouble() / 60);
    EXPECT_EQ(written, hours);

    pugi::xml_document file;
    ASSERT_TRUE(file.load_file(planPath.c_str()));
    const pugi::xml_node project = file.child("Project");
    EXPECT_STREQ(project.child_value("StartDate"), "2027-03-01T08:00:00");
    EXPECT_STREQ(project.child_value("FinishDate"), "2027-03-20T13:00:00");
    const pugi::xml_node holiday =
        project.child("Calendars").child("Calendar").child("Exceptions").child("Exception");
    EXPECT_STREQ(holiday.child_value("Name"), "Founders day");
    EXPECT_STREQ(holiday.child("TimePeriod").child_value("FromDate"), "2027-03-17T00:00:00");
}

// The exported plan's tasks by unique id, as the file holds them.
std::map<long, pugi::xml_node> writtenTasksOf(const pugi::xml_document& file)
{
    std::map<long, pugi::xml_node> tasks;
    for (pugi::xml_node task : file.child("Project").child("Tasks").children("Task"))
        tasks[task.child("UID").text().as_llong()] = task;
    return tasks;
}

std::optional<common::DateTime> isoDate(pugi::xml_node node)
{
    return node ? platform::planfile::parseIsoDate(node.child_value()) : std::nullopt;
}

bool blankLine(const platform::drayline::Line& line)
{
    if (!line.symbols.empty()) return false;
    return std::all_of(line.cells.begin(), line.cells.end(),
                       [](const auto& cell) { return common::trim(cell.text).empty(); });
}

// Whether a line draws no date: no symbol, or only status and comment symbols.
bool drawsNoDate(const platform::drayline::ChartDocument& chart, const platform::drayline::Line& line)
{
    return std::all_of(line.symbols.begin(), line.symbols.end(), [&](const auto& symbol) {
        auto type = chart.toolboxSymbols.find(symbol.toolbox);
        const std::string usage = type == chart.toolboxSymbols.end() ? "normal" : type->second.usage;
        return usage == "status" || usage == "comment";
    });
}

// What a chart line shows, read from the chart alone, as a planner reads it.
struct Shown {
    bool shows = false;   // a symbol, or a text in a column the chart shows (not hidden, not of no width)
    bool head = false;    // it names a summary beside symbols of other tasks (the first of its children)
    bool further = false; // a further line of the summary's group above it: more of its children
    long level = 0;       // below the shallowest line that shows something, 1 first; 0 for none
    // A line that draws one bar of its own (two normal symbols, fewer than six in all): its ends.
    std::optional<common::DateTime> start, finish;
    // The progress it shows: its own, or the number in its column of percent complete ("0%").
    std::optional<double> percent;
    // A summary's own bar on another line, and the progress of that line when it draws that bar alone.
    std::optional<common::DateTime> heldStart, heldFinish;
    std::optional<double> heldPercent;
};

// A symbol's role: its toolbox usage, a baseline date where its tag names one ("3,BaselineFinish"),
// none where a baseline symbol's tag names another date.
std::string usageOf(const platform::drayline::ChartDocument& chart, const platform::drayline::Symbol& s)
{
    auto type = chart.toolboxSymbols.find(s.toolbox);
    const std::string usage = type == chart.toolboxSymbols.end() ? "normal" : type->second.usage;
    const std::string field = common::lcase(s.tag);
    const bool baselineDate = field.find(",baselinestart") != std::string::npos ||
                              field.find(",baselinefinish") != std::string::npos;
    if (usage == "normal" && baselineDate) return "baseline";
    // A baseline symbol that draws another date (an actual finish) is no date of the plan's.
    if (usage == "baseline" && field.find(',') != std::string::npos && !baselineDate) return "status";
    return usage;
}
std::string taskKeyOf(const std::string& tag)
{
    return common::trim(tag.substr(0, tag.find(',')));
}
std::string labelOf(const platform::drayline::Symbol& s)
{
    std::string label;
    for (const auto& text : s.text)
        if (!common::trim(text).empty()) label += (label.empty() ? "" : " ") + common::trim(text);
    return label;
}

std::vector<Shown> whatTheChartShows(const platform::drayline::ChartDocument& chart)
{
    const size_t count = chart.lines.size();
    std::vector<Shown> shown(count);
    long shallowest = 0;
    for (size_t n = 0; n < count; ++n) {
        const auto& line = chart.lines[n];
        bool shows = !line.symbols.empty();
        for (size_t c = 0; c < line.cells.size() && !shows; ++c)
            shows = !chart.columns[c].hidden && chart.columns[c].width > 0 &&
                    !common::trim(line.cells[c].text).empty();
        shown[n].shows = shows;
        shown[n].percent = line.percent;
        for (size_t c = 0; c < line.cells.size() && !shown[n].percent; ++c) {
            std::string text = common::trim(line.cells[c].text);
            if (!text.empty() && text.back() == '%') text.pop_back();
            if (chart.columns[c].tag == "percentcomplete" && !chart.columns[c].hidden &&
                chart.columns[c].width > 0 && common::isNumeric(common::trim(text)))
                shown[n].percent = common::val(common::trim(text));
        }
        if (shows && line.outline < 20)
            shallowest = shallowest == 0 ? line.outline : std::min<long>(shallowest, line.outline);
        std::vector<const platform::drayline::Symbol*> normals;
        for (const auto& s : line.symbols)
            if (usageOf(chart, s) == "normal") normals.push_back(&s);
        if (normals.size() == 2 && line.symbols.size() < 6) {
            shown[n].start = std::min(normals[0]->when, normals[1]->when);
            shown[n].finish = std::max(normals[0]->when, normals[1]->when);
        }
    }
    for (size_t n = 0; n < count; ++n) {
        const auto& line = chart.lines[n];
        if (shown[n].shows && line.outline < 20) shown[n].level = line.outline - std::max(1L, shallowest) + 1;
    }
    for (size_t n = 0; n < count; ++n) {
        const auto& line = chart.lines[n];
        const std::string name = common::trim(line.cells[0].text), key = taskKeyOf(line.cells[0].tag);
        const bool keyed = std::any_of(line.symbols.begin(), line.symbols.end(), [&](const auto& s) {
            return usageOf(chart, s) == "normal" && !taskKeyOf(s.tag).empty();
        });
        const bool others = std::none_of(line.symbols.begin(), line.symbols.end(), [&](const auto& s) {
            return key.empty() ? labelOf(s) == name : taskKeyOf(s.tag) == key;
        });
        if (!shown[n].shows || name.empty() || !keyed || !others) continue;
        shown[n].head = true;
        shown[n].start = shown[n].finish = std::nullopt;
        // Its own bar: where another line draws its key (the nearest before, else after).
        std::string own = key;
        std::optional<size_t> at;
        auto holds = [&](size_t k) {
            return std::any_of(
                chart.lines[k].symbols.begin(), chart.lines[k].symbols.end(),
                [&](const auto& s) { return own.empty() ? labelOf(s) == name : taskKeyOf(s.tag) == own; });
        };
        for (size_t k = n; k-- > 0 && !at;)
            if (holds(k)) at = k;
        for (size_t k = n + 1; k < count && !at; ++k)
            if (holds(k)) at = k;
        if (at && own.empty())
            for (const auto& s : chart.lines[*at].symbols)
                if (labelOf(s) == name && !taskKeyOf(s.tag).empty()) own = taskKeyOf(s.tag);
        if (at && !own.empty()) {
            bool alone = true;
            for (const auto& s : chart.lines[*at].symbols) {
                const std::string usage = usageOf(chart, s);
                if (usage != "normal" && usage != "baseline") continue;
                if (taskKeyOf(s.tag) != own) alone = false;
                if (taskKeyOf(s.tag) != own || usage != "normal") continue;
                shown[n].heldStart = std::min(shown[n].heldStart.value_or(s.when), s.when);
                shown[n].heldFinish = std::max(shown[n].heldFinish.value_or(s.when), s.when);
            }
            if (alone) shown[n].heldPercent = chart.lines[*at].percent;
        }
        const long headLevel = shown[n].level;
        for (size_t k = n + 1; k < count; ++k) {
            const auto& more = chart.lines[k];
            if (!shown[k].shows || !common::trim(more.cells[0].text).empty() || more.symbols.empty() ||
                more.outline != line.outline)
                break;
            shown[k].further = true;
            if (headLevel > 0) shown[k].level = headLevel + 1;
            n = k;
        }
    }
    // A line that shows nothing stands beside the next that does (the one before it at the end).
    long next = 0, before = 1;
    for (size_t n = count; n-- > 0;)
        if (shown[n].shows)
            next = shown[n].level;
        else
            shown[n].level = next;
    for (size_t n = 0; n < count; ++n) {
        if (shown[n].shows && shown[n].level > 0) before = shown[n].level;
        if (!shown[n].shows && shown[n].level == 0) shown[n].level = before;
    }
    return shown;
}

// Whether the chart draws the source's outline: every line that is not blank is one source task of
// its own, each as deep below the shallowest as the task stands in the source.
bool drawsTheOutline(const platform::drayline::ChartDocument& chart, const std::vector<long>& keys,
                     platform::Project& source)
{
    std::set<long> seen;
    std::optional<long> offset;
    for (size_t n = 0; n < keys.size(); ++n) {
        if (blankLine(chart.lines[n])) continue;
        if (keys[n] <= 0 || !seen.insert(keys[n]).second) return false;
        long level = 0;
        try {
            level = source.tasks()->UniqueID(keys[n])->get("OutlineLevel").toLong();
        } catch (const common::AppError&) {
            return false; // a line of something else than a task (a resource)
        }
        const long shift = chart.lines[n].outline - level;
        if (offset && *offset != shift) return false;
        offset = shift;
    }
    return offset.has_value();
}

long expectEachShownTaskOnce(const std::string& chartBefore, const std::string& chartAfter,
                             const std::string& planPath, platform::Project& source);

// Every chart type the program has a template for, built from the example plan and from real plans
// (a 121-task work plan with a status date, one with baselines, one whose working day is not its
// default times), exported with tagging and read back. The file reads with libxml2 and stands in the
// schema's sequence; the plan has the source's calendar (working days, working times, default times,
// day length), its status date at the day's end and its start at the day's start. Each line's task
// is named by its line, without padding; a line that shows nothing is no task (nor a further line of a
// group whose tasks have lines of their own); a line without progress gives none; a task of one
// moment is a milestone; a summary whose line drew nothing spans its subtasks' dates and baselines.
// Where the chart draws the source's outline, every task stands at its source level (the shallowest
// at 1) and the source's milestones stay milestones.
TEST(ExportRealPlans, EveryChartTypeExportsWhatThePlanHeld)
{
    std::vector<std::string> sources = {refreshtest::examplePlan()};
    for (const char* name : {"workplan-01145024.xml", "task-baselines-2019.xml", "mspditimephased.xml"}) {
        const fs::path path = fs::path(PRW_SHARED_PLANS) / name;
        if (fs::exists(path)) sources.push_back(path.string());
    }
    const bool shared = sources.size() == 4;
    std::vector<std::string> types;
    for (const auto& entry : fs::directory_iterator(buildtest::systemFolder() + "msp"))
        if (entry.path().extension() == ".dya") types.push_back(entry.path().stem().string());
    std::sort(types.begin(), types.end());
    ASSERT_GE(types.size(), 80u);
    struct Seen {
        long named = 0, blanks = 0, outlineCharts = 0, outlineTasks = 0, milestones = 0, summaries = 0,
             baselineSummaries = 0, keptMilestones = 0, levels = 0, heads = 0, heldBars = 0, bars = 0,
             traced = 0;
    } seen;
    for (const std::string& source : sources) {
        platform::planfile::PlanFileFactory sourceReader;
        auto from = sourceReader.bindDocument(source);
        const std::string resource =
            from->resources()->count() > 0 ? from->resources()->Item(1)->get("Name").toText() : std::string();
        const Variant planStatus = from->statusdate();
        const common::DateTime statusDay =
            common::startOfDay(planStatus.isDate() ? planStatus.date() : from->currentdate().date());
        auto minuteOf = [](const Variant& time) {
            return common::hourOf(time.date()) * 60 + common::minuteOf(time.date());
        };
        const int dayFinish = minuteOf(from->defaultfinishtime());
        for (const std::string& type : types) {
            SCOPED_TRACE(type + " of " + source);
            std::string category = wizard::categoryOfType(type);
            if (category.empty()) category = "gantt";
            TempFolder folder;
            const std::string chartPath = folder.file("chart.dya");
            buildChart(chartPath, source, type, category, resource);
            const auto chart = platform::drayline::loadDocument(chartPath);
            const std::vector<long> sourceKeys = lineKeys(chartPath);
            const bool outline = drawsTheOutline(chart, sourceKeys, *from);
            const std::string before = folder.file("before.dya");
            fs::copy_file(chartPath, before);
            exportTagged(chartPath);
            const std::string planPath = folder.file("chart-export.xml");
            ASSERT_TRUE(fs::exists(planPath));
            seen.traced += expectEachShownTaskOnce(before, chartPath, planPath, *from);
            const std::string lint = "xmllint --noout '" + planPath + "' 2>&1";
            EXPECT_EQ(std::system(lint.c_str()), 0) << "xmllint does not read " << planPath;
            for (const std::string& fault : schemasequence::faultsOfFile(planPath))
                ADD_FAILURE() << fault;

            platform::planfile::PlanFileFactory newReader;
            auto made = newReader.bindDocument(planPath);
            expectTheSourcesCalendar(*made, *from);
            // The date the chart shows (the plan's status date, or the date a builder gave the chart).
            ASSERT_TRUE(made->statusdate().isDate());
            EXPECT_EQ(made->statusdate().date(),
                      common::addMinutes(chart.current ? common::startOfDay(*chart.current) : statusDay,
                                         dayFinish));
            if (type == "basicgantt") {
                ASSERT_TRUE(chart.current);
                EXPECT_EQ(common::startOfDay(*chart.current), statusDay);
            }

            pugi::xml_document file;
            ASSERT_TRUE(file.load_file(planPath.c_str()));
            const auto written = writtenTasksOf(file);
            // The chart's first day at the day's start, unless a task the chart drew starts earlier;
            // a chart without lines leaves the new plan's start as it is.
            ASSERT_TRUE(chart.start);
            const std::vector<long> keys = lineKeys(chartPath);
            ASSERT_EQ(keys.size(), chart.lines.size());
            std::set<long> undated; // the tasks of lines that drew nothing and have no subtasks
            std::map<long, size_t> lineOf;
            const std::vector<Shown> shown = whatTheChartShows(chart);
            std::set<std::string> ownKeys; // the tasks drawn on lines of their own
            for (const auto& line : chart.lines)
                if (!taskKeyOf(line.cells[0].tag).empty()) ownKeys.insert(taskKeyOf(line.cells[0].tag));
            auto othersOnly = [&](const platform::drayline::Line& line) {
                return taskKeyOf(line.cells[0].tag).empty() &&
                       std::all_of(line.symbols.begin(), line.symbols.end(), [&](const auto& symbol) {
                           const std::string usage = usageOf(chart, symbol);
                           return (usage != "normal" && usage != "baseline") ||
                                  ownKeys.count(taskKeyOf(symbol.tag));
                       });
            };
            for (size_t n = 0; n < keys.size(); ++n) {
                // A line that shows nothing is no task; nor is a line of a group whose tasks all have
                // lines of their own.
                if (keys[n] <= 0) {
                    EXPECT_TRUE(!shown[n].shows || shown[n].further || othersOnly(chart.lines[n]))
                        << "line " << n + 1;
                    continue;
                }
                EXPECT_TRUE(shown[n].shows) << "a line that shows nothing gives a task, line " << n + 1;
                lineOf[keys[n]] = n;
                if (drawsNoDate(chart, chart.lines[n]) &&
                    !made->tasks()->UniqueID(keys[n])->get("Summary").toBool())
                    undated.insert(keys[n]);
            }
            // The plan starts with its first dated task (the chart's margin before it is the chart's
            // own; a dated task is held at its start, a summary has its own dates or its subtasks'), or
            // with the source where it starts earlier (a chart of its finishes draws no start).
            std::optional<common::DateTime> planStart;
            if (from->start().isDate()) planStart = from->start().date();
            for (const auto& [uid, task] : written)
                if (uid != 0 &&
                    (task.child("ConstraintType") || task.child("Summary").text().as_int() == 1) &&
                    isoDate(task.child("Start")))
                    planStart = std::min(planStart.value_or(*isoDate(task.child("Start"))),
                                         *isoDate(task.child("Start")));
            if (!chart.lines.empty() && planStart) {
                EXPECT_EQ(isoDate(file.child("Project").child("StartDate")), planStart);
            }
            long shallowest = 0;
            if (outline)
                for (size_t n = 0; n < keys.size(); ++n)
                    if (!blankLine(chart.lines[n])) {
                        const long level =
                            from->tasks()->UniqueID(sourceKeys[n])->get("OutlineLevel").toLong();
                        shallowest = shallowest == 0 ? level : std::min(shallowest, level);
                    }
            seen.outlineCharts += outline ? 1 : 0;
            std::map<long, int> linesOfTask; // a row previewing a task drawn on its own line shares it
            for (const long key : keys)
                ++linesOfTask[key];
            // The tasks another line shows the progress of (a row of their summary's group).
            std::set<std::string> progressElsewhere;
            for (const auto& line : chart.lines)
                if (line.percent)
                    for (const auto& symbol : line.symbols)
                        if (taskKeyOf(symbol.tag) != taskKeyOf(line.cells[0].tag))
                            progressElsewhere.insert(taskKeyOf(symbol.tag));
            for (size_t n = 0; n < keys.size(); ++n) {
                SCOPED_TRACE("line " + std::to_string(n + 1));
                const auto& line = chart.lines[n];
                if (keys[n] <= 0) {
                    seen.blanks += blankLine(line) ? 1 : 0;
                    continue;
                }
                const pugi::xml_node task = written.at(keys[n]);
                auto now = made->tasks()->UniqueID(keys[n]);
                // Every line of every chart: its task stands where the chart puts the line (the plan
                // puts a task no deeper than one below the task before), a line that names a summary
                // beside its children is a summary with its own bar's dates and progress, and a line of
                // one bar has the bar's dates and the line's progress.
                const Shown& s = shown[n];
                const long id = now->get("ID").toLong();
                const long previous = id > 1 ? made->tasks()->Item(id - 1)->get("OutlineLevel").toLong() : 0;
                if (s.level > 0) {
                    ++seen.levels;
                    EXPECT_EQ(now->get("OutlineLevel").toLong(), std::min(s.level, previous + 1))
                        << common::trim(line.cells[0].text);
                }
                if (s.head) {
                    ++seen.heads;
                    EXPECT_TRUE(now->get("Summary").toBool()) << common::trim(line.cells[0].text);
                    if (s.heldStart) {
                        ++seen.heldBars;
                        EXPECT_EQ(isoDate(task.child("Start")), s.heldStart);
                        EXPECT_EQ(isoDate(task.child("Finish")), s.heldFinish);
                    }
                    if (s.heldPercent) {
                        EXPECT_EQ(task.child("PercentComplete").text().as_llong(),
                                  static_cast<long>(std::clamp(*s.heldPercent, 0.0, 100.0)));
                    }
                } else if (s.start) {
                    ++seen.bars;
                    EXPECT_EQ(isoDate(task.child("Start")), s.start);
                    EXPECT_EQ(isoDate(task.child("Finish")), s.finish);
                    if (s.percent && !now->get("Summary").toBool()) {
                        ASSERT_TRUE(task.child("PercentComplete")) << "progress the chart shows";
                        EXPECT_EQ(task.child("PercentComplete").text().as_llong(),
                                  static_cast<long>(std::clamp(*s.percent, 0.0, 100.0)));
                    }
                }
                const std::string name = task.child_value("Name");
                EXPECT_EQ(name, common::trim(name));
                const bool labelled =
                    !common::trim(line.cells[0].text).empty() ||
                    std::any_of(line.symbols.begin(), line.symbols.end(), [](const auto& symbol) {
                        return std::any_of(symbol.text.begin(), symbol.text.end(),
                                           [](const std::string& t) { return !common::trim(t).empty(); });
                    });
                if (labelled) {
                    ++seen.named;
                    EXPECT_FALSE(name.empty()) << "a line that shows a text gives its task no name";
                }
                if (!s.percent && !now->get("Summary").toBool() && linesOfTask[keys[n]] == 1 &&
                    !progressElsewhere.count(taskKeyOf(line.cells[0].tag))) {
                    EXPECT_FALSE(task.child("PercentComplete")) << "progress the chart does not show";
                }
                if (!outline) continue;
                ++seen.outlineTasks;
                // Where the chart draws the source's outline, that is the source's.
                auto was = from->tasks()->UniqueID(sourceKeys[n]);
                EXPECT_EQ(now->get("OutlineLevel").toLong(),
                          std::min(was->get("OutlineLevel").toLong() - shallowest + 1, previous + 1))
                    << was->get("Name").toText();
                // A milestone whose date the chart drew stays a milestone.
                if (was->get("Milestone").toBool() && !now->get("Summary").toBool() &&
                    now->get("Start") == was->get("Start") && now->get("Finish") == was->get("Start")) {
                    ++seen.keptMilestones;
                    EXPECT_EQ(now->get("Milestone"), Variant(true)) << was->get("Name").toText();
                }
            }
            // Tasks of one moment are milestones; summaries whose line drew nothing span their subtasks.
            auto tasks = made->tasks();
            for (long n = 1; n <= tasks->count(); ++n) {
                auto task = tasks->Item(n);
                const long uid = task->get("UniqueID").toLong();
                const pugi::xml_node node = written.at(uid);
                if (!undated.count(uid) && !task->get("Summary").toBool() &&
                    isoDate(node.child("Start")) == isoDate(node.child("Finish"))) {
                    ++seen.milestones;
                    EXPECT_STREQ(node.child_value("Milestone"), "1") << task->get("Name").toText();
                }
                if (!task->get("Summary").toBool()) continue;
                auto at = lineOf.find(uid);
                if (at == lineOf.end() || !drawsNoDate(chart, chart.lines[at->second])) continue;
                SCOPED_TRACE("summary " + task->get("Name").toText());
                const long level = task->get("OutlineLevel").toLong();
                std::optional<common::DateTime> first, last, baseFirst, baseLast;
                for (long k = n + 1; k <= tasks->count(); ++k) {
                    auto sub = tasks->Item(k);
                    if (sub->get("OutlineLevel").toLong() <= level) break;
                    const long subUid = sub->get("UniqueID").toLong();
                    if (sub->get("OutlineLevel").toLong() != level + 1 || undated.count(subUid)) continue;
                    const pugi::xml_node subNode = written.at(subUid);
                    auto widen = [](std::optional<common::DateTime>& a, std::optional<common::DateTime>& b,
                                    std::optional<common::DateTime> from,
                                    std::optional<common::DateTime> to) {
                        if (from) a = a ? std::min(*a, *from) : *from;
                        if (to) b = b ? std::max(*b, *to) : *to;
                    };
                    widen(first, last, isoDate(subNode.child("Start")), isoDate(subNode.child("Finish")));
                    widen(baseFirst, baseLast, isoDate(subNode.child("Baseline").child("Start")),
                          isoDate(subNode.child("Baseline").child("Finish")));
                }
                if (!first) continue; // only blank lines below it: a task of its own
                ++seen.summaries;
                EXPECT_EQ(isoDate(node.child("Start")), first);
                EXPECT_EQ(isoDate(node.child("Finish")), last);
                if (!node.child("Baseline") && !baseFirst) continue;
                ++seen.baselineSummaries;
                EXPECT_EQ(isoDate(node.child("Baseline").child("Start")), baseFirst);
                EXPECT_EQ(isoDate(node.child("Baseline").child("Finish")), baseLast);
            }
        }
    }
    // The plans hold what the checks read: without them the table would prove little.
    if (!shared) return;
    EXPECT_GT(seen.named, 5000);
    EXPECT_GT(seen.blanks, 20);
    EXPECT_GT(seen.outlineCharts, 100);
    EXPECT_GT(seen.outlineTasks, 5000);
    EXPECT_GT(seen.milestones, 100);
    EXPECT_GT(seen.keptMilestones, 100);
    EXPECT_GT(seen.summaries, 100);
    EXPECT_GT(seen.baselineSummaries, 30);
    EXPECT_GT(seen.levels, 10000);
    EXPECT_GT(seen.heads, 100);
    EXPECT_GT(seen.heldBars, 100);
    EXPECT_GT(seen.bars, 5000);
    EXPECT_GT(seen.traced, 10000);
    std::cout << "named " << seen.named << ", blank " << seen.blanks << ", outline charts "
              << seen.outlineCharts << " (" << seen.outlineTasks << " tasks), milestones " << seen.milestones
              << " (kept " << seen.keptMilestones << "), summaries " << seen.summaries << " (baselines "
              << seen.baselineSummaries << "), levels " << seen.levels << ", groups " << seen.heads
              << " (own bars " << seen.heldBars << "), bars " << seen.bars << ", traced " << seen.traced
              << "\n";
}

// The tasks of the source a chart shows, traced into its export: the chart's normal and baseline
// symbols and the cells of its lines name the source's tasks by unique id when built, and the new
// tasks' unique ids once the export tagged it.
struct ExportTrace {
    std::map<long, std::set<long>> newOf;     // source task -> the new tasks its symbols and cells name
    std::map<long, std::set<long>> sourcesOf; // new task -> the source tasks
    std::map<std::string, std::vector<common::DateTime>> dated; // "uid,field" -> the dates drawn
    std::set<std::string> shownTexts;                           // every text the chart shows
    std::map<long, std::set<long>>
        percentShown; // source task -> the percents its lines' percent columns show
};

long numberOf(const std::string& key)
{
    return !key.empty() && common::isNumeric(key) ? std::atol(key.c_str()) : 0;
}

ExportTrace traceExport(const platform::drayline::ChartDocument& before,
                        const platform::drayline::ChartDocument& after, platform::Project& source)
{
    ExportTrace trace;
    auto isTask = [&](long uid) {
        if (uid <= 0) return false;
        try {
            source.tasks()->UniqueID(uid);
            return true;
        } catch (const common::AppError&) {
            return false;
        }
    };
    auto link = [&](long from, long to) {
        if (!isTask(from) || to <= 0) return;
        trace.newOf[from].insert(to);
        trace.sourcesOf[to].insert(from);
    };
    for (size_t n = 0; n < before.lines.size() && n < after.lines.size(); ++n) {
        const auto& was = before.lines[n];
        const auto& now = after.lines[n];
        bool dates = false;
        for (size_t k = 0; k < was.symbols.size() && k < now.symbols.size(); ++k) {
            const auto& s = was.symbols[k];
            const std::string usage = usageOf(before, s);
            if (!labelOf(s).empty()) trace.shownTexts.insert(labelOf(s));
            if (usage != "normal" && usage != "baseline") continue;
            dates = true;
            const long from = numberOf(taskKeyOf(s.tag));
            link(from, numberOf(taskKeyOf(now.symbols[k].tag)));
            const std::vector<std::string> fields = common::split(s.tag, ",");
            if (from > 0 && fields.size() >= 2)
                trace.dated[std::to_string(from) + "," + common::lcase(common::trim(fields[1]))].push_back(
                    s.when);
        }
        for (size_t c = 0; c < was.cells.size(); ++c) {
            const std::string text = common::trim(was.cells[c].text);
            if (before.columns[c].hidden || before.columns[c].width <= 0 || text.empty()) continue;
            trace.shownTexts.insert(text);
            const long key = numberOf(taskKeyOf(was.cells[c].tag));
            if (before.columns[c].tag == "percentcomplete" && key > 0 && common::isNumeric(text))
                trace.percentShown[key].insert(common::val(text));
        }
        // A line of texts alone names its task by its cells.
        if (!dates && was.cells[0].tag != now.cells[0].tag)
            link(numberOf(taskKeyOf(was.cells[0].tag)), numberOf(taskKeyOf(now.cells[0].tag)));
    }
    return trace;
}

std::optional<common::DateTime> sourceDate(platform::Task& task, const char* field)
{
    const Variant value = task.get(field);
    return value.isDate() ? std::optional(value.date()) : std::nullopt;
}

// Every source task the chart shows is one task of the export, under its own name where the chart
// shows that name, with the dates and both baseline ends the chart draws for it; no exported task is unnamed.
// Returns the number of source tasks traced.
long expectEachShownTaskOnce(const std::string& chartBefore, const std::string& chartAfter,
                             const std::string& planPath, platform::Project& source)
{
    const auto before = platform::drayline::loadDocument(chartBefore);
    const auto after = platform::drayline::loadDocument(chartAfter);
    const ExportTrace trace = traceExport(before, after, source);
    pugi::xml_document file;
    EXPECT_TRUE(file.load_file(planPath.c_str()));
    const auto written = writtenTasksOf(file);
    for (const auto& [uid, task] : written)
        if (uid != 0) {
            EXPECT_FALSE(common::trim(task.child_value("Name")).empty()) << "task " << uid << " has no name";
        }
    // No task comes out a second time untraced (a group's line whose cells carry no key) beside the
    // task traced to it: an exported task that no tag names has no traced task's name, unless the
    // source holds that name more than once.
    std::map<std::string, long> sourceNames;
    for (long n = 1; n <= source.tasks()->count(); ++n)
        if (auto task = source.tasks()->Item(n)) ++sourceNames[common::trim(task->get("Name").toText())];
    std::set<std::string> tracedNames;
    for (const auto& [uid, sources] : trace.sourcesOf)
        if (written.count(uid)) tracedNames.insert(common::trim(written.at(uid).child_value("Name")));
    for (const auto& [uid, task] : written) {
        const std::string name = common::trim(task.child_value("Name"));
        if (uid == 0 || trace.sourcesOf.count(uid) || !tracedNames.count(name)) continue;
        EXPECT_GT(sourceNames[name], 1) << "the export holds " << name << " a second time, task " << uid;
    }
    long traced = 0;
    for (const auto& [from, made] : trace.newOf) {
        auto was = source.tasks()->UniqueID(from);
        const std::string name = common::trim(was->get("Name").toText());
        SCOPED_TRACE("source task " + std::to_string(from) + " " + name);
        EXPECT_EQ(made.size(), 1u) << "the export holds the task " << made.size() << " times";
        if (made.size() != 1 || !written.count(*made.begin())) continue;
        ++traced;
        const long uid = *made.begin();
        const pugi::xml_node task = written.at(uid);
        if (trace.sourcesOf.at(uid).size() == 1 && trace.shownTexts.count(name)) {
            EXPECT_EQ(common::trim(task.child_value("Name")), name);
        }
        // The dates the chart draws for it, where it draws them for it alone.
        if (trace.sourcesOf.at(uid).size() != 1) continue;
        auto drawn = [&](const char* field) -> std::optional<common::DateTime> {
            auto at = trace.dated.find(std::to_string(from) + "," + field);
            if (at == trace.dated.end() || at->second.size() != 1) return std::nullopt;
            return at->second.front();
        };
        const bool summary = task.child("Summary").text().as_int() == 1;
        // The percent complete its line shows, a summary's too.
        if (auto shownPercent = trace.percentShown.find(from);
            shownPercent != trace.percentShown.end() && shownPercent->second.size() == 1) {
            EXPECT_EQ(task.child("PercentComplete").text().as_llong(), *shownPercent->second.begin())
                << "the percent complete its line shows";
        }
        if (!summary && drawn("start") && drawn("finish")) {
            EXPECT_EQ(isoDate(task.child("Start")), drawn("start"));
            EXPECT_EQ(isoDate(task.child("Finish")), drawn("finish"));
        }
        // A baseline the chart draws has both its ends: a lone symbol stands for both.
        const auto baselineStart = drawn("baselinestart"), baselineFinish = drawn("baselinefinish");
        if (!summary && (baselineStart || baselineFinish) && sourceDate(*was, "BaselineStart") &&
            sourceDate(*was, "BaselineFinish")) {
            const pugi::xml_node baseline = task.child("Baseline");
            EXPECT_TRUE(isoDate(baseline.child("Start"))) << "baseline start";
            EXPECT_TRUE(isoDate(baseline.child("Finish"))) << "baseline finish";
            if (baselineStart) {
                EXPECT_EQ(isoDate(baseline.child("Start")), baselineStart);
            }
            if (baselineFinish) {
                EXPECT_EQ(isoDate(baseline.child("Finish")), baselineFinish);
            }
        }
    }
    return traced;
}

// A Space Saver packs each child into its summary's group and gives it a line of its own as well;
// a Compact Gantt draws each child in its summary's group and again below it. Built from a plan of
// one summary over a task and a milestone (names in two scripts, baselines on all three) and
// exported: each task once under its own name, the summary a summary over the two, the dates and
// both baseline ends of each, no task without a name.
TEST(ExportPackedGroups, EachTaskOnceUnderItsOwnName)
{
    const std::string plan = refreshtest::fixture("packed-summary.xml");
    platform::planfile::PlanFileFactory sourceReader;
    auto source = sourceReader.bindDocument(plan);
    for (const char* type : {"spacesaver", "compactgantt", "basicgantt", "finishdates"}) {
        SCOPED_TRACE(type);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya"), before = folder.file("before.dya");
        buildChart(chartPath, plan, type);
        fs::copy_file(chartPath, before);
        exportTagged(chartPath);
        const std::string planPath = folder.file("chart-export.xml");
        ASSERT_TRUE(fs::exists(planPath));
        EXPECT_GE(expectEachShownTaskOnce(before, chartPath, planPath, *source), 2);
        pugi::xml_document file;
        ASSERT_TRUE(file.load_file(planPath.c_str()));
        std::vector<std::string> names;
        std::map<std::string, pugi::xml_node> byName;
        for (const auto& [uid, task] : writtenTasksOf(file))
            if (uid != 0) names.push_back(task.child_value("Name")), byName[task.child_value("Name")] = task;
        if (std::string(type) == "finishdates") continue;
        EXPECT_EQ(names, (std::vector<std::string>{"Umzug – Переезд", "Kisten packen", "Schlüsselübergabe"}));
        if (names.size() != 3) continue;
        EXPECT_STREQ(byName["Umzug – Переезд"].child_value("Summary"), "1");
        EXPECT_STREQ(byName["Umzug – Переезд"].child_value("OutlineLevel"), "1");
        for (const char* child : {"Kisten packen", "Schlüsselübergabe"}) {
            EXPECT_STREQ(byName[child].child_value("OutlineLevel"), "2") << child;
            EXPECT_STREQ(byName[child].child_value("Summary"), "0") << child;
        }
        EXPECT_STREQ(byName["Kisten packen"].child_value("Start"), "2027-03-01T08:00:00");
        EXPECT_STREQ(byName["Kisten packen"].child_value("Finish"), "2027-03-12T17:00:00");
        EXPECT_STREQ(byName["Schlüsselübergabe"].child_value("Milestone"), "1");
        EXPECT_STREQ(byName["Schlüsselübergabe"].child_value("Finish"), "2027-03-19T17:00:00");
    }
}

// The exceptions of a plan file's calendars, each as one text of what it says: its days, whether
// they work and when, its rule and its name.
std::multiset<std::string> calendarExceptionsOf(const std::string& planPath)
{
    pugi::xml_document file;
    EXPECT_TRUE(file.load_file(planPath.c_str()));
    std::multiset<std::string> found;
    for (pugi::xml_node calendar : file.child("Project").child("Calendars").children("Calendar"))
        for (pugi::xml_node e : calendar.child("Exceptions").children("Exception")) {
            std::string text = std::string(e.child("TimePeriod").child_value("FromDate")) + " " +
                               e.child("TimePeriod").child_value("ToDate") + " working " +
                               e.child_value("DayWorking") + " type " + e.child_value("Type") + " month " +
                               e.child_value("Month") + " day " + e.child_value("MonthDay") + " " +
                               e.child_value("Name");
            for (pugi::xml_node time : e.child("WorkingTimes").children("WorkingTime"))
                text += std::string(" ") + time.child_value("FromTime") + "-" + time.child_value("ToTime");
            found.insert(text);
        }
    return found;
}

// A plan whose calendar holds exceptions before, inside and after the chart's days (a holiday of
// 2006, a named day off in two scripts, a working Saturday of its own hours, Christmas after the last
// task, New Year every year from 2025 to 2030), built as every chart type and exported: the new plan
// has every one of them, and each task the chart shows once under its own name, none unnamed.
TEST(ExportPackedGroups, EveryChartTypeGivesThePlansWholeCalendarAndEachTaskOnce)
{
    const std::string plan = refreshtest::fixture("packed-summary.xml");
    platform::planfile::PlanFileFactory sourceReader;
    auto source = sourceReader.bindDocument(plan);
    const std::multiset<std::string> exceptions = calendarExceptionsOf(plan);
    ASSERT_EQ(exceptions.size(), 5u);
    std::vector<std::string> types;
    for (const auto& entry : fs::directory_iterator(buildtest::systemFolder() + "msp"))
        if (entry.path().extension() == ".dya") types.push_back(entry.path().stem().string());
    std::sort(types.begin(), types.end());
    ASSERT_GE(types.size(), 80u);
    long traced = 0;
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        std::string category = wizard::categoryOfType(type);
        if (category.empty()) category = "gantt";
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya"), before = folder.file("before.dya");
        buildChart(chartPath, plan, type, category, "");
        fs::copy_file(chartPath, before);
        exportTagged(chartPath);
        const std::string planPath = folder.file("chart-export.xml");
        ASSERT_TRUE(fs::exists(planPath));
        EXPECT_EQ(calendarExceptionsOf(planPath), exceptions);
        for (const std::string& fault : schemasequence::faultsOfFile(planPath))
            ADD_FAILURE() << fault;
        traced += expectEachShownTaskOnce(before, chartPath, planPath, *source);
    }
    EXPECT_GT(traced, 150);
}

} // namespace
