// Times the refresh of a built chart: a synthetic plan is built as a basic Gantt keyed by a text
// field (the task name, which holds blanks) and refreshed against a copy whose every tenth finish
// moved a day, with cells, percent complete and the append step on.
//
//   prw_refreshbench [tasks]     (default 10000)
#include "bench/plangen.h"
#include "common/errors.h"
#include "existingchart/refreshdriver.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/factory.h"
#include "platform/msproject.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/startup.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the step once and gives its wall time in seconds. An exception would pass through without a
// figure, so the build and refresh steps catch ProgramEnd themselves.
double secondsOf(const std::function<void()>& step)
{
    // The steady clock is not moved by changes to the system time.
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The build and the refresh each run in a Program of their own over the same settings, desktop and
// factories; the chart pointer carries the built chart from one to the other.
int main(int argc, char** argv)
{
    const int tasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    // The process id keeps the folders of runs at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("prw-refreshbench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string plan = (folder / "plan.xml").string();
    const std::string changed = (folder / "changed.xml").string();
    const std::string text = bench::generatePlan(tasks);
    // The unnamed stream closes at the end of the statement, so the plan is written out before the
    // build opens it.
    std::ofstream(plan) << text;
    std::ofstream(changed) << bench::movedFinishes(text);
    const std::string systemFolder = PRW_SYSTEM_FOLDER "/";

    platform::scripted::ScriptedDesktop desktop;
    platform::scripted::MemorySettings settings;
    settings.set("ProjectInterfaceType", "msprojectcustom");
    settings.set("invokedfrom", "msprojectcustom");
    settings.set("sysfolder", systemFolder);
    settings.set("MSProjectFileName2", plan);
    settings.set("customprojecttemplate", systemFolder + "msp/basicgantt.dya");
    settings.set("majortypestring", "gantt");
    settings.set("minortypestring", "basicgantt");
    settings.set("projectrefreshvariable", "Name");
    platform::drayline::EngineFactory charts(desktop, systemFolder);
    platform::planfile::PlanFileFactory plans(&desktop);
    platform::Services os{&settings, &desktop, &charts, &plans, nullptr};

    // Declared outside the step because the building Program is destroyed when the step ends; this
    // pointer keeps the chart alive for the refresh.
    std::shared_ptr<platform::DraylineObject> chart;
    const double build = secondsOf([&] {
        Program p(os);
        startup::fillupward(p);
        // ProgramEnd arrives as an exception; catching it here still lets the chart be picked up
        // below.
        try {
            startup::main(p);
        } catch (const common::ProgramEnd&) {
        }
        chart = p.builder.objdrayline;
    });

    Program r(os);
    startup::fillupward(r); // the refresh reaches the build's parts as the program does
    r.builder.objdrayline = chart;
    r.startup.objdraywizard = chart;
    // startup::main is not run for this Program, so the choices it needs are put straight into its
    // members.
    r.startup.projectinterfacetype = "refresh";
    r.builder.refreshwith = "Name";
    r.wizard.majortypestring = "gantt";
    r.wizard.minortypestring = "basicgantt";
    r.wizard.starttextfield = "name";
    r.wizard.finishtextfield = "none";
    r.existing.appendnewtasks = 1;
    // Reading the changed plan is timed apart, which keeps it out of the refresh figure.
    const double open = secondsOf([&] {
        auto application = plans.create("MSProject.Application");
        application->fileopen(changed, true);
        r.builder.objprojectnew = application;
        r.builder.objproject = application->activeproject();
    });
    const double refresh = secondsOf([&] {
        try {
            existingchart::RefreshTheUsersChart(r);
        } catch (const common::ProgramEnd&) {
        }
    });
    // The counts show how much work the refresh time covers: with 10000 tasks, every tenth makes
    // 1000 finishes to move.
    std::printf(
        "%d tasks, key Name: build %.2f s, changed plan read %.2f s, refresh %.2f s; %ld date changes, "
        "%ld appended\n",
        tasks, build, open, refresh, r.existing.datechanges, r.existing.tasksadded);
    // Cleared while the chart is still held, since the pointer is released only when main returns.
    dynamic_cast<platform::drayline::ChartEngine&>(*chart).session().keepOpen = false;
    fs::remove_all(folder);
    return 0;
}
