// Times the unattended build road on synthetic plans: reading the plan, the build through the
// start-up and chart driver, saving the chart and writing the PDF of its pages, per plan size and
// chart type, with the peak memory of each run. With --roads it times every road of the drayline
// command instead (new, refresh, export, slides, render of the first page, of the last page and of
// all), each against new.
//
//   prw_roadbench [--roads [--drayline <command>] [--skip <road>]... [--type <key>]... [--ceiling <MB>]]
//                 [--runs <n>] [--keep <folder>] [tasks ...]   (default: 3 runs, 1000 10000 50000 tasks)
//
// With --roads each road is run for each chart type asked for (default basicgantt), and a road whose
// peak memory reaches the ceiling (default 900 MB) is marked and counts as a failure.
//
//   prw_roadbench --every-type [--drayline <command>] [--type <key>]... [--ceiling <MB>] [--runs <n>]
//                 [--keep <folder>] [small large ...]   (default: 1 run, 5000 50000 tasks)
//
// With --every-type the new road builds every chart type of the program at each size and reports how
// each type's cost grows against its plan's; a type that grows faster is marked and fails the run.
//
// Every run of a size and chart type is a child process of its own, so the peak memory is that run's.
// Each phase reports its fastest run: other work on the machine only ever adds time.
#include "bench/plangen.h"
#include "bench/roadbench_roads.h"
#include "bench/roadbench_types.h"
#include "common/errors.h"
#include "common/text.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/factory.h"
#include "platform/drayline/pictures.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/startup.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const chartTypes[] = {"basicgantt", "ganttstepbystep"};

double secondsOf(const std::function<void()>& step)
{
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What one run reports to the parent, one line of text on its standard output.
struct RunFigures {
    double read = 0;  // plan file into the plan server
    double build = 0; // start-up, plan connection, chart driver, task loop, dependencies
    double save = 0;  // the chart as .dya
    double pdf = 0;   // every page into the PDF
    long lines = 0;
    long pages = 0;
    long messages = 0; // message boxes the run showed (a sound run shows none)
    long peakKb = 0;
};

std::string planPath(const fs::path& folder, int tasks)
{
    return (folder / ("plan-" + std::to_string(tasks) + ".xml")).string();
}

// The child's part: one road for one plan and chart type.
int runOne(const fs::path& folder, int tasks, const std::string& type)
{
    const std::string plan = planPath(folder, tasks);
    const std::string chart = (folder / (type + "-" + std::to_string(tasks) + ".dya")).string();
    const std::string systemFolder = PRW_SYSTEM_FOLDER "/";

    // The unattended program's desktop: every message and status text is written out, here to
    // nowhere, so that the cost of writing them counts.
    platform::scripted::ScriptedDesktop desktop;
    std::unique_ptr<FILE, int (*)(FILE*)> nowhere(std::fopen("/dev/null", "w"), std::fclose);
    desktop.echo = nowhere.get();
    desktop.maximumMessages = 50;
    platform::scripted::MemorySettings settings;
    settings.set("ProjectInterfaceType", "msprojectcustom");
    settings.set("invokedfrom", "msprojectcustom");
    settings.set("automationname", "drayline");
    settings.set("sysfolder", systemFolder);
    settings.set("MSProjectFileName2", plan);
    settings.set("customprojecttemplate", systemFolder + "msp/" + type + ".dya");
    settings.set("majortypestring", "gantt");
    settings.set("minortypestring", type);
    settings.set("ptemplatename", type);
    settings.set("showdependencies", "1");

    platform::drayline::EngineFactory charts(desktop, systemFolder);
    platform::planfile::PlanFileFactory plans(&desktop);
    platform::Services os{&settings, &desktop, &charts, &plans, nullptr};

    RunFigures f;
    // The plan is opened here under the name the build asks for, so the build finds it open.
    f.read = secondsOf([&] { plans.create("MSProject.Application")->fileopen(plan, true); });

    std::shared_ptr<platform::DraylineObject> built;
    f.build = secondsOf([&] {
        Program p(os);
        startup::fillupward(p);
        try {
            startup::main(p);
        } catch (const common::ProgramEnd&) {
        }
        built = p.builder.objdrayline;
    });
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(built.get());
    if (!engine) {
        std::fprintf(stderr, "prw_roadbench: the %s build of %d tasks made no chart\n", type.c_str(), tasks);
        for (const auto& message : desktop.messages)
            std::fprintf(stderr, "  message: %s\n", message.text.c_str());
        return 1;
    }
    // What the factory's finish does for a kept chart, one step at a time.
    f.save = secondsOf([&] { platform::drayline::saveDocument(engine->document(), chart); });
    f.pdf = secondsOf(
        [&] { platform::drayline::writePdf(engine->document(), fs::path(chart).replace_extension(".pdf")); });
    engine->session().keepOpen = false;

    f.lines = static_cast<long>(engine->document().lines.size());
    f.pages = static_cast<long>(common::val(engine->getnumberofpages().toText()));
    f.messages = static_cast<long>(desktop.messages.size());
    for (const auto& message : desktop.messages)
        std::fprintf(stderr, "prw_roadbench: %s, %d tasks, message: %s\n", type.c_str(), tasks,
                     message.text.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    f.peakKb = usage.ru_maxrss;
    std::printf("%.6f %.6f %.6f %.6f %ld %ld %ld %ld\n", f.read, f.build, f.save, f.pdf, f.lines, f.pages,
                f.messages, f.peakKb);
    return 0;
}

// Runs this program again as a child for one road and reads its figures.
bool runChild(const fs::path& folder, int tasks, const std::string& type, RunFigures& f)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::string count = std::to_string(tasks);
        std::string where = folder.string();
        const char* self = "/proc/self/exe";
        execl(self, self, "--child", where.c_str(), count.c_str(), type.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::istringstream in(output);
    in >> f.read >> f.build >> f.save >> f.pdf >> f.lines >> f.pages >> f.messages >> f.peakKb;
    return static_cast<bool>(in);
}

int usage()
{
    std::fprintf(
        stderr,
        "usage: prw_roadbench [--roads [--drayline <command>] [--skip <road>]... [--type <key>]...\n"
        "                     [--ceiling <MB>]] [--runs <n>] [--keep <folder>] [number of tasks ...]\n"
        "       prw_roadbench --every-type [--drayline <command>] [--type <key>]... [--ceiling <MB>]\n"
        "                     [--runs <n>] [--keep <folder>] [small large ...]\n");
    return 2;
}

// The fastest of each phase over the runs, the largest peak.
void keepBest(RunFigures& best, const RunFigures& run, bool first)
{
    if (first) {
        best = run;
        return;
    }
    best.read = std::min(best.read, run.read);
    best.build = std::min(best.build, run.build);
    best.save = std::min(best.save, run.save);
    best.pdf = std::min(best.pdf, run.pdf);
    best.messages = std::max(best.messages, run.messages);
    best.peakKb = std::max(best.peakKb, run.peakKb);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        try {
            return runOne(argv[2], std::atoi(argv[3]), argv[4]);
        } catch (const common::AppError& error) {
            std::fprintf(stderr, "prw_roadbench: error %ld: %s\n", error.number, error.description.c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "prw_roadbench: %s\n", error.what());
        }
        return 1;
    }

    std::vector<int> sizes;
    fs::path keep;
    int runs = 0; // 0: the default of the kind of run
    bool everyRoad = false;
    bool everyType = false;
    bench::RoadChoice choice;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--roads") == 0) {
            everyRoad = true;
        } else if (std::strcmp(argv[i], "--every-type") == 0) {
            everyType = true;
        } else if (std::strcmp(argv[i], "--drayline") == 0 && i + 1 < argc) {
            choice.command = argv[++i];
        } else if (std::strcmp(argv[i], "--skip") == 0 && i + 1 < argc) {
            choice.skipped.insert(argv[++i]);
        } else if (std::strcmp(argv[i], "--type") == 0 && i + 1 < argc) {
            choice.types.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--ceiling") == 0 && i + 1 < argc && std::atof(argv[i + 1]) > 0) {
            choice.ceilingMb = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
            keep = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) >= 1) {
            runs = std::atoi(argv[++i]);
        } else if (std::atoi(argv[i]) >= 1) {
            sizes.push_back(std::atoi(argv[i]));
        } else {
            return usage();
        }
    }
    if (everyRoad && everyType) return usage();
    if (everyType) {
        // Every type at two sizes is some minutes a run.
        if (sizes.empty()) sizes = {5000, 50000};
        if (sizes.size() < 2) return usage();
        if (runs == 0) runs = 1;
    }
    if (sizes.empty()) sizes = {1000, 10000, 50000};
    if (runs == 0) runs = 3;

    fs::path folder = keep;
    if (folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "prw_roadbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "prw_roadbench: cannot make a working folder\n");
            return 1;
        }
        folder = pattern;
    }
    fs::create_directories(folder);
    if (everyRoad || everyType) {
        const int failed = everyType ? bench::runEveryType(folder, sizes, runs, choice)
                                     : bench::runRoads(folder, sizes, runs, choice);
        if (keep.empty()) fs::remove_all(folder);
        return failed ? 1 : 0;
    }

    std::printf("Fastest of %d runs per phase; peak memory is the largest of the runs.\n", runs);
    std::printf("%-16s %7s %8s %8s %8s %8s %8s %7s %6s %8s\n", "chart", "tasks", "read s", "build s",
                "save s", "pdf s", "total s", "lines", "pages", "peak MB");
    int failures = 0;
    for (int tasks : sizes) {
        double generate = 0;
        std::size_t bytes = 0;
        generate = secondsOf([&] {
            std::string xml = bench::generatePlan(tasks);
            bytes = xml.size();
            std::ofstream(planPath(folder, tasks), std::ios::binary) << xml;
        });
        std::printf("plan of %d tasks: %.1f MB, generated in %.3f s\n", tasks,
                    static_cast<double>(bytes) / 1e6, generate);
        for (const char* type : chartTypes) {
            RunFigures f;
            bool failed = false;
            for (int run = 0; run < runs && !failed; ++run) {
                RunFigures one;
                failed = !runChild(folder, tasks, type, one);
                keepBest(f, one, run == 0);
            }
            if (failed) {
                std::printf("%-16s %7d failed\n", type, tasks);
                ++failures;
                continue;
            }
            std::printf("%-16s %7d %8.3f %8.3f %8.3f %8.3f %8.3f %7ld %6ld %8.1f%s\n", type, tasks, f.read,
                        f.build, f.save, f.pdf, f.read + f.build + f.save + f.pdf, f.lines, f.pages,
                        static_cast<double>(f.peakKb) / 1024.0,
                        f.messages ? "  (messages shown, see standard error)" : "");
            std::fflush(stdout);
        }
    }
    if (keep.empty()) fs::remove_all(folder);
    return failures ? 1 : 0;
}
