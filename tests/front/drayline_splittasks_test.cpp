// A task whose work stops and starts again is drawn as one bar over its whole span; a plan made
// from such a chart gives the task the duration and work of the plan the chart was built from, not
// the working time of its bar. Built with `new` and exported, on every type.
#include "../common/testfiles.h"
#include "commandfiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::readText;
using frontfiles::Runs;
using frontfiles::writeText;

const fs::path splitTasks = fs::path(PRW_TEST_DATA) / "existingchart" / "split-tasks.xml";

// A task as a plan file holds it.
struct PlanTask {
    std::string name, start, finish, duration, work;
};

std::string member(const std::string& task, const std::string& name)
{
    const std::regex element("<" + name + ">([^<]*)</" + name + ">");
    std::smatch match;
    return std::regex_search(task, match, element) ? match[1].str() : std::string("(none)");
}

std::vector<PlanTask> tasksOf(const std::string& plan)
{
    std::vector<PlanTask> tasks;
    static const std::regex task(R"re(<Task>([\s\S]*?)</Task>)re");
    for (auto it = std::sregex_iterator(plan.begin(), plan.end(), task); it != std::sregex_iterator(); ++it) {
        const std::string text = (*it)[1].str();
        tasks.push_back({member(text, "Name"), member(text, "Start"), member(text, "Finish"),
                         member(text, "Duration"), member(text, "Work")});
    }
    return tasks;
}

// Whether the exported task spans the plan task's days (a chart may draw them at another hour, a
// resource chart at none), a milestone as a milestone.
bool overTheDaysOf(const PlanTask& exported, const PlanTask& task)
{
    const auto day = [](const std::string& when) { return when.substr(0, 10); };
    return day(exported.start) == day(task.start) && day(exported.finish) == day(task.finish) &&
           (exported.start == exported.finish) == (task.start == task.finish);
}

struct SplitTasksTest : frontfiles::ScratchRunTest {
    SplitTasksTest() : ScratchRunTest("prw-splittasks") {}
};

} // namespace

// The plan's own figures: the floor stripped over 13 working days of which it works 10 (80 h, not
// the bar's 104 h), the rooms wired over 20 of which 15 (120 h, not 160 h), the painter at half
// time (40 h lasting, 20 h of work), the summary over them and the handover. Every exported task
// that stands for one of them over that task's own days has its duration and work (an assignment
// of one resource works what its task does); the types of each family that draw every task's bar
// (or each assignment's) export the split tasks so.
TEST_F(SplitTasksTest, EveryTypeExportsATaskWithTheDurationAndWorkOfItsPlan)
{
    const std::string planText = readText(splitTasks);
    ASSERT_FALSE(planText.empty()) << splitTasks;
    std::map<std::string, PlanTask> plan;
    for (const PlanTask& task : tasksOf(planText))
        if (task.name != "Fit-out") plan[task.name] = task;
    ASSERT_EQ(plan.at("Strip the floor").duration, "PT80H0M0S");
    ASSERT_EQ(plan.at("Paint the walls").work, "PT20H0M0S");

    const std::vector<std::string> keys = listedTypes();
    ASSERT_FALSE(keys.empty());

    std::vector<fs::path> owns;
    for (const auto& key : keys) {
        owns.push_back(folder / key);
        fs::create_directories(owns.back());
        writeText(owns.back() / "plan.xml", planText);
    }
    // Each type built, then exported, eight at a time.
    std::vector<frontfiles::Ended> ended(keys.size());
    for (const bool exporting : {false, true})
        for (size_t first = 0; first < keys.size(); first += 8) {
            Runs runs;
            const size_t last = std::min(keys.size(), first + 8);
            for (size_t i = first; i < last; ++i)
                runs.start(owns[i], exporting
                                        ? std::string("-q export chart.dya")
                                        : "-q new plan.xml --type '" + keys[i] + "' -o chart.dya" +
                                              (keys[i] == "singleresource" ? " --resource Fitter" : ""));
            const auto done = runs.wait();
            for (size_t i = first; i < last; ++i)
                if (!exporting || ended[i].exitCode == 0) ended[i] = done[i - first];
        }

    // The types on which each task was exported over its own days.
    std::map<std::string, std::set<std::string>> spanned;
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        ASSERT_EQ(ended[i].exitCode, 0) << ended[i].errors;
        const std::string exported = readText(owns[i] / "chart-export.xml");
        ASSERT_FALSE(exported.empty()) << "no exported plan";
        for (const PlanTask& task : tasksOf(exported)) {
            const auto own = plan.find(task.name);
            if (own == plan.end() || !overTheDaysOf(task, own->second))
                continue; // a chart that draws no span of the task (its finish alone, say)
            EXPECT_EQ(task.duration, own->second.duration) << task.name;
            EXPECT_EQ(task.work, own->second.work) << task.name;
            spanned[task.name].insert(keys[i]);
        }
    }
    for (const char* type :
         {"basicgantt", "ganttstepbystep", "compactgantt", "presentationtimeline", "spacesaver",
          "colorcodedrollup1", "roadmap", "tasksbyresource", "graphonschedule"})
        for (const char* task : {"Strip the floor", "Wire the rooms"})
            EXPECT_EQ(spanned[task].count(type), 1u) << task << " on " << type;
}

// Refreshed from a plan in which the floor's work stops for longer (it now finishes two days later,
// after 88 h), the chart draws the new span and its export gives the task the new plan's 88 h, not
// the 120 h of its bar nor the figures the chart was built with; every other task, the summary
// among them, keeps the new plan's figures too.
TEST_F(SplitTasksTest, ARefreshedChartExportsTheChangedPlansDurationAndWork)
{
    std::string changed = readText(splitTasks);
    const std::string was = "<Finish>2027-03-17T17:00:00</Finish><Duration>PT80H0M0S</Duration>"
                            "<DurationFormat>7</DurationFormat><Work>PT80H0M0S</Work>";
    const size_t at = changed.find(was);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, was.size(),
                    "<Finish>2027-03-19T17:00:00</Finish><Duration>PT88H0M0S</Duration>"
                    "<DurationFormat>7</DurationFormat><Work>PT88H0M0S</Work>");
    // The summaries work what their subtasks now work.
    for (size_t summary; (summary = changed.find("<Work>PT220H0M0S</Work>")) != std::string::npos;)
        changed.replace(summary, 23, "<Work>PT228H0M0S</Work>");
    std::map<std::string, PlanTask> plan;
    for (const PlanTask& task : tasksOf(changed))
        if (task.name != "Fit-out") plan[task.name] = task;
    for (const char* type : {"basicgantt", "compactgantt"}) {
        SCOPED_TRACE(type);
        const fs::path own = folder / type;
        fs::create_directories(own);
        writeText(own / "plan.xml", readText(splitTasks));
        writeText(own / "changed.xml", changed);
        for (const std::string& road :
             {std::string("new plan.xml --type ") + type + " -o chart.dya",
              std::string("refresh chart.dya changed.xml"), std::string("export chart.dya")}) {
            Runs runs;
            runs.start(own, "-q " + road);
            const auto ended = runs.wait().front();
            ASSERT_EQ(ended.exitCode, 0) << road << ": " << ended.errors;
        }
        bool found = false;
        for (const PlanTask& task : tasksOf(readText(own / "chart-export.xml"))) {
            const auto was = plan.find(task.name);
            if (was != plan.end() && overTheDaysOf(task, was->second)) {
                EXPECT_EQ(task.duration, was->second.duration) << task.name;
                EXPECT_EQ(task.work, was->second.work) << task.name;
            }
            if (task.name != "Strip the floor") continue;
            found = true;
            EXPECT_EQ(task.finish, "2027-03-19T17:00:00");
            EXPECT_EQ(task.duration, "PT88H0M0S");
            EXPECT_EQ(task.work, "PT88H0M0S");
        }
        EXPECT_TRUE(found);
    }
}

// A chart built before the lines kept their tasks' figures reads as it did, and its export gives
// each task the working time of its bar and no work: the floor's 104 h.
TEST_F(SplitTasksTest, AChartThatKeepsNoFiguresExportsItsBarsWorkingTime)
{
    writeText(folder / "plan.xml", readText(splitTasks));
    Runs runs;
    runs.start(folder, "-q new plan.xml --type basicgantt -o chart.dya");
    ASSERT_EQ(runs.wait().front().exitCode, 0);
    auto chart = nlohmann::json::parse(readText(folder / "chart.dya"));
    bool kept = false;
    for (auto& line : chart["document"]["lines"])
        kept = line.erase("planTasks") > 0 || kept;
    ASSERT_TRUE(kept);
    writeText(folder / "older.dya", chart.dump());
    runs.start(folder, "-q export older.dya");
    const auto ended = runs.wait().front();
    ASSERT_EQ(ended.exitCode, 0) << ended.errors;
    bool found = false;
    for (const PlanTask& task : tasksOf(readText(folder / "older-export.xml"))) {
        if (task.name != "Strip the floor") continue;
        found = true;
        EXPECT_EQ(task.duration, "PT104H0M0S");
        EXPECT_EQ(task.work, "(none)");
    }
    EXPECT_TRUE(found);
}
