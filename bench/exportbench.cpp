// Times the export of a chart to a new plan against the build of that chart: a synthetic plan is
// built into a chart (the unattended custom road, the chart saved as .dya), then the chart is
// exported through the export road as an unattended run takes it, the plan written beside it.
//
//   prw_exportbench [--runs <n>] [--type <chart type>] [tasks ...]     (default: 3 runs, basicgantt,
//                                                                        1000 5000 10000 tasks)
//
// Each build and each export is a child process of its own, so that its CPU time and peak memory
// are its own; each figure is the best of the runs (other work on the machine only ever adds).
#include "bench/plangen.h"
#include "common/errors.h"
#include "existingchart/exportscreen.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/factory.h"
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Figures {
    double cpu = 0;  // user and system seconds of the child
    long peakKb = 0; // its largest resident set
};

std::string planPath(const fs::path& folder, int tasks)
{
    return (folder / ("plan-" + std::to_string(tasks) + ".xml")).string();
}
std::string chartPath(const fs::path& folder, int tasks)
{
    return (folder / ("chart-" + std::to_string(tasks) + ".dya")).string();
}

// The child's part: the build of the plan into a saved chart, or the export of that chart.
int runOne(const std::string& phase, const fs::path& folder, int tasks, const std::string& type)
{
    const std::string systemFolder = PRW_SYSTEM_FOLDER "/";
    platform::scripted::ScriptedDesktop desktop;
    std::unique_ptr<FILE, int (*)(FILE*)> nowhere(std::fopen("/dev/null", "w"), std::fclose);
    desktop.echo = nowhere.get();
    desktop.maximumMessages = 50;
    platform::scripted::MemorySettings settings;
    settings.set("sysfolder", systemFolder);
    settings.set("automationname", "drayline");
    if (phase == "build") {
        settings.set("ProjectInterfaceType", "msprojectcustom");
        settings.set("invokedfrom", "msprojectcustom");
        settings.set("MSProjectFileName2", planPath(folder, tasks));
        settings.set("customprojecttemplate", systemFolder + "msp/" + type + ".dya");
        settings.set("majortypestring", "gantt");
        settings.set("minortypestring", type);
        settings.set("ptemplatename", type);
    } else {
        settings.set("ProjectInterfaceType", "export");
        settings.set("ExportdraylineFileName", chartPath(folder, tasks));
    }
    platform::drayline::EngineFactory charts(desktop, systemFolder);
    platform::planfile::PlanFileFactory plans(&desktop);
    plans.setOutputFolder(folder.string());
    platform::Services os{&settings, &desktop, &charts, &plans, nullptr};

    std::shared_ptr<platform::DraylineObject> chart;
    {
        Program p(os);
        startup::fillupward(p);
        try {
            startup::main(p);
            // Nobody presses a button here: the export dialog is taken as it opens.
            if (existingchart::exportscreenshown(p)) existingchart::acceptexportscreen(p);
        } catch (const common::ProgramEnd&) {
        }
        chart = p.builder.objdrayline;
    }
    if (phase == "build") {
        auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(chart.get());
        if (!engine) {
            std::fprintf(stderr, "prw_exportbench: the build of %d tasks made no chart\n", tasks);
            return 1;
        }
        platform::drayline::saveDocument(engine->document(), chartPath(folder, tasks), false);
        engine->session().keepOpen = false;
    } else {
        plans.finish();
        long written = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find("-export") != std::string::npos)
                written += fs::remove(entry.path()) ? 1 : 0;
        if (written == 0) {
            std::fprintf(stderr, "prw_exportbench: the export of %d tasks wrote no plan\n", tasks);
            return 1;
        }
    }
    for (const auto& message : desktop.messages)
        if (message.text.rfind("Export Complete", 0) != 0)
            std::fprintf(stderr, "prw_exportbench: %s of %d tasks, message: %s\n", phase.c_str(), tasks,
                         message.text.c_str());
    return 0;
}

// Runs this program again as a child for one phase; its figures come from the kernel.
bool runChild(const std::string& phase, const fs::path& folder, int tasks, const std::string& type,
              Figures& f)
{
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const std::string count = std::to_string(tasks), where = folder.string();
        const char* self = "/proc/self/exe";
        execl(self, self, "--child", phase.c_str(), where.c_str(), count.c_str(), type.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    f.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.peakKb = usage.ru_maxrss;
    return true;
}

bool bestOf(int runs, const std::string& phase, const fs::path& folder, int tasks, const std::string& type,
            Figures& best)
{
    for (int run = 0; run < runs; ++run) {
        Figures one;
        if (!runChild(phase, folder, tasks, type, one)) return false;
        best.cpu = run == 0 ? one.cpu : std::min(best.cpu, one.cpu);
        best.peakKb = run == 0 ? one.peakKb : std::min(best.peakKb, one.peakKb);
    }
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: prw_exportbench [--runs <n>] [--type <chart type>] [number of tasks ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0) {
        try {
            return runOne(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
        } catch (const common::AppError& error) {
            std::fprintf(stderr, "prw_exportbench: error %ld: %s\n", error.number, error.description.c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "prw_exportbench: %s\n", error.what());
        }
        return 1;
    }
    std::vector<int> sizes;
    std::string type = "basicgantt";
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) >= 1)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--type") == 0 && i + 1 < argc)
            type = argv[++i];
        else if (std::atoi(argv[i]) >= 1)
            sizes.push_back(std::atoi(argv[i]));
        else
            return usage();
    }
    if (sizes.empty()) sizes = {1000, 5000, 10000};

    std::string pattern = (fs::temp_directory_path() / "prw_exportbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "prw_exportbench: cannot make a working folder\n");
        return 1;
    }
    const fs::path folder = pattern;
    std::printf("%s, best of %d runs; CPU seconds (user + system) and peak resident memory per run\n",
                type.c_str(), runs);
    std::printf("%7s %12s %12s %12s %12s %8s\n", "tasks", "build cpu s", "build MB", "export cpu s",
                "export MB", "ratio");
    int failures = 0;
    for (int tasks : sizes) {
        std::ofstream(planPath(folder, tasks), std::ios::binary) << bench::generatePlan(tasks);
        Figures build, exported;
        if (!bestOf(runs, "build", folder, tasks, type, build) ||
            !bestOf(runs, "export", folder, tasks, type, exported)) {
            std::printf("%7d failed\n", tasks);
            ++failures;
            continue;
        }
        std::printf("%7d %12.2f %12.1f %12.2f %12.1f %8.2f\n", tasks, build.cpu,
                    static_cast<double>(build.peakKb) / 1024, exported.cpu,
                    static_cast<double>(exported.peakKb) / 1024, exported.cpu / build.cpu);
        std::fflush(stdout);
    }
    fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
