// Times what a planner does on the wizard's pages, each action with its preview, without windows:
// a chart type change, a symbology set step, the first choice of each data graph field of the list (the
// preview asks the plan for that field's weekly values) and a change back to a field shown before,
// leaving a title box, a rows-per-page step and a paper size change, on the example plan and on
// synthetic plans.
//
//   prw_wizardbench [--runs <n>] [tasks ...]     (default: 5 runs, the example plan and 1000 tasks)
//
// Each action prints its fastest run (a field's first choice its only one) in milliseconds of CPU time of the
// process (the machine may be shared: other work only adds wall time) and the wall time beside it; each plan
// ends with its slowest action.
#include "bench/plangen.h"
#include "common/errors.h"
#include "common/text.h"
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/formdriver.h"
#include "platform/scripted/memorysettings.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/startup.h"
#include "wizard/charttextpage.h"
#include "wizard/charttypespage.h"
#include "wizard/datagraphpages.h"
#include "wizard/finaloptionspage.h"
#include "wizard/pages.h"
#include "wizard/symbologypages.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Figure {
    double cpu = 1e30, wall = 1e30; // the fastest run, seconds
};

// The wizard over the scripted desktop, as the start-up leaves it on its first page.
struct Wizard {
    explicit Wizard(const std::string& plan)
    {
        startup::fillupward(p);
        services.settings = &settings;
        services.desktop = &desktop;
        services.drayline = &drayline;
        services.msproject = &plans;
        settings.set("sysfolder", std::string(PRW_SYSTEM_FOLDER) + "/");
        settings.set("msprojectfilename", plan);
        settings.set("powerpoint", "no");
        settings.set("majortypestring", "gantt");
        settings.set("minortypestring", "ganttstepbystep");
        try {
            startup::main(p);
        } catch (const common::ProgramEnd&) {
            std::fprintf(stderr, "the wizard ended at start-up\n");
            std::exit(1);
        }
    }
    void choose(platform::forms::ComboBox& list, const std::string& text)
    {
        const auto& entries = list.entries();
        const auto at = std::find(entries.begin(), entries.end(), text);
        if (at == entries.end()) {
            std::fprintf(stderr, "no entry \"%s\" in %s\n", text.c_str(), list.name().c_str());
            std::exit(1);
        }
        user.choose(list, static_cast<int>(at - entries.begin()));
    }
    void next(platform::forms::Form& page)
    {
        if (!user.click(dynamic_cast<wizard::WizardPage&>(page).Next)) {
            std::fprintf(stderr, "no Next on %s\n", page.name().c_str());
            std::exit(1);
        }
    }

    platform::scripted::MemorySettings settings;
    platform::scripted::ScriptedDesktop desktop;
    platform::drayline::EngineFactory drayline{desktop, PRW_SYSTEM_FOLDER};
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services;
    Program p{services};
    platform::scripted::FormDriver user{&desktop};
};

// Runs `action` (given the run's number) `runs` times and keeps the fastest.
Figure timed(int runs, const std::function<void(int)>& action)
{
    Figure best;
    for (int run = 0; run < runs; ++run) {
        const double cpu = cpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        action(run);
        best.cpu = std::min(best.cpu, cpuSeconds() - cpu);
        best.wall = std::min(best.wall,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    }
    return best;
}

// The slowest action of the plan being run, said after its last action.
struct Slowest {
    std::string action;
    Figure figure{0, 0};
} slowest;

void report(const std::string& plan, const char* action, const Figure& figure)
{
    std::printf("%-16s %-30s %9.1f ms cpu %9.1f ms wall\n", plan.c_str(), action, figure.cpu * 1e3,
                figure.wall * 1e3);
    std::fflush(stdout);
    if (figure.cpu > slowest.figure.cpu) slowest = Slowest{action, figure};
}

void benchPlan(const std::string& label, const std::string& plan, int runs)
{
    slowest = Slowest{};
    Wizard w(plan);
    auto& types = wizard::ChartTypes(w.p);
    w.choose(types.MajorType, "Gantt");
    const char* const typeNames[] = {"Basic Gantt", "Detailed Gantt"};
    report(label, "chart type change",
           timed(runs, [&](int run) { w.choose(types.MinorType, typeNames[run % 2]); }));
    w.choose(types.MinorType, "Gantt Step By Step");

    w.next(types); // the column page
    w.next(wizard::choosecolumns(w.p));
    auto& symbology = wizard::ChooseSymbology(w.p);
    report(label, "symbology set step",
           timed(runs, [&](int run) { w.user.scroll(symbology.VScroll1, 2 + run % 40); }));
    w.next(symbology);
    auto& graphs = wizard::Datagraphs(w.p);
    w.user.click(graphs.ShowGraph1);
    // A field the preview has not shown yet asks the plan for its values; one shown before does not.
    // Each is timed on its own: a first choice happens once per field, and the fields differ. Every
    // field of the list, in its order.
    const std::vector<std::string> listed = graphs.first.entries();
    for (const std::string& field : listed) {
        if (common::lcase(field) == "none") continue;
        const std::string action = "first choice of " + field;
        report(label, action.c_str(), timed(1, [&](int) { w.choose(graphs.first, field); }));
    }
    const char* const fields[] = {"Cost", "Actual Cost"};
    report(label, "data graph field change",
           timed(runs, [&](int run) { w.choose(graphs.first, fields[run % 2]); }));
    w.user.click(graphs.ShowGraph1); // off again: the road goes on as before
    w.next(graphs);
    w.next(wizard::stops(w.p));

    auto& text = wizard::charttext(w.p);
    report(label, "leaving a title box", timed(runs, [&](int run) {
               w.user.type(text.title1override, "Title " + std::to_string(run));
               w.user.leave(text.title1override);
           }));
    w.next(text);

    auto& layout = wizard::FinalOptions(w.p);
    if (layout.SetBestFit.value() == 1) w.user.click(layout.SetBestFit);
    report(label, "rows per page step",
           timed(runs, [&](int run) { w.user.scroll(layout.VScroll1, 10 + run % 10); }));
    const char* const papers[] = {"Ansi D(34 by 22 in)", "Letter Size(11 by 8.5 in)"};
    report(label, "paper size change",
           timed(runs, [&](int run) { w.choose(layout.PaperSizes, papers[run % 2]); }));
    std::printf("%-16s slowest: %s, %.1f ms cpu\n", label.c_str(), slowest.action.c_str(),
                slowest.figure.cpu * 1e3);
}

int usage(FILE* to, int code)
{
    std::fprintf(to,
                 "usage: prw_wizardbench [--runs <n>] [number of tasks ...]\n"
                 "  times the wizard's actions on the example plan and a synthetic plan of 1000 tasks,\n"
                 "  or on synthetic plans of the sizes given; --runs: the fastest of n runs (default 5)\n");
    return code;
}

// A whole number of at least 1, else none.
int countOf(const char* text)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && n >= 1 && n <= 10000000 ? static_cast<int>(n) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return usage(stdout, 0);
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && countOf(argv[i + 1]) > 0) {
            runs = countOf(argv[++i]);
        } else if (countOf(argv[i]) > 0) {
            sizes.push_back(countOf(argv[i]));
        } else {
            std::fprintf(stderr, "prw_wizardbench: \"%s\" is neither an option nor a number of tasks\n",
                         argv[i]);
            return usage(stderr, 2);
        }
    }
    const bool defaults = sizes.empty();
    if (defaults) sizes = {1000};
    const fs::path folder = fs::temp_directory_path() / ("prw-wizardbench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    if (defaults) benchPlan("office-move", std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", runs);
    for (int tasks : sizes) {
        const fs::path plan = folder / ("plan-" + std::to_string(tasks) + ".xml");
        std::ofstream(plan) << bench::generatePlan(tasks);
        benchPlan(std::to_string(tasks) + " tasks", plan.string(), runs);
    }
    fs::remove_all(folder);
    return 0;
}
