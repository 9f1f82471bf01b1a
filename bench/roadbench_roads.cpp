// Every road of the drayline command on one synthetic plan: each run is the command itself, a
// child process of its own, timed in CPU seconds (its own and its program's) and wall seconds,
// with the peak memory of the largest process of the run.
#include "bench/roadbench_roads.h"

#include "bench/plangen.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

namespace {

struct RoadFigures {
    double cpu = 0;  // user + system seconds of the command and the program it starts
    double wall = 0; // seconds from start to end
    long peakKb = 0;
    bool ok = false;
};

// One run of the command; its standard output and error go to `log`.
RoadFigures runCommand(const std::vector<std::string>& arguments, const fs::path& log)
{
    RoadFigures f;
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return f;
    if (child == 0) {
        if (FILE* out = std::fopen(log.c_str(), "a")) {
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return f;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // The rusage of a waited-for child holds its own waited-for children as well.
    f.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    f.peakKb = usage.ru_maxrss;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

struct Road {
    const char* name;
    // The command line of the road, given the folder of the run.
    std::vector<std::string> (*arguments)(const fs::path& folder);
};

// The command timed: the build's own, or the one given on the command line.
std::string drayline = PRW_DRAYLINE;
// The chart type of the rows being run.
std::string chartType = "basicgantt";

std::vector<std::string> withSettings(std::vector<std::string> arguments, const fs::path& folder)
{
    arguments.insert(arguments.begin(), drayline);
    arguments.push_back("--settings");
    arguments.push_back((folder / "settings.json").string());
    return arguments;
}

const Road roads[] = {
    // The floor comes first and new second: every later road is set against both.
    {"floor",
     [](const fs::path& folder) {
         return std::vector<std::string>{PRW_FLOOR, (folder / "plan.xml").string(),
                                         (folder / "floor.pdf").string()};
     }},
    {"new",
     [](const fs::path& folder) {
         return withSettings({"new", (folder / "plan.xml").string(), "--type", chartType, "--out",
                              (folder / "new.dya").string()},
                             folder);
     }},
    {"refresh",
     [](const fs::path& folder) {
         return withSettings({"refresh", (folder / "road.dya").string(), (folder / "changed.xml").string()},
                             folder);
     }},
    {"export",
     [](const fs::path& folder) {
         return withSettings({"export", (folder / "road.dya").string()}, folder);
     }},
    {"slides",
     [](const fs::path& folder) {
         return withSettings({"slides", (folder / "road.dya").string(), (folder / "deck.pptx").string()},
                             folder);
     }},
    {"render page",
     [](const fs::path& folder) {
         return std::vector<std::string>{
             drayline, "render", (folder / "road.dya").string(), (folder / "page.png").string(),
             "--page", "1"};
     }},
    {"render all",
     [](const fs::path& folder) {
         return std::vector<std::string>{drayline, "render", (folder / "road.dya").string(),
                                         (folder / "pages.pdf").string()};
     }},
};

// Each run starts from the chart as `new` left it, with no settings and nothing else written.
void freshFolder(const fs::path& folder)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "plan.xml" && name != "changed.xml" && name != "built.dya" && name != "runs.log")
            fs::remove_all(entry.path(), ec);
    }
    fs::copy_file(folder / "built.dya", folder / "road.dya", fs::copy_options::overwrite_existing, ec);
}

} // namespace

int runRoads(const fs::path& folder, const std::vector<int>& sizes, int runs, const RoadChoice& choice)
{
    if (!choice.command.empty()) drayline = choice.command;
    const std::vector<std::string> types =
        choice.types.empty() ? std::vector<std::string>{"basicgantt"} : choice.types;
    std::printf("Every road as a command, fastest of %d runs in CPU seconds (the command and its program);\n"
                "wall seconds of that run; peak memory (MB of 2^20 bytes) the largest of the runs, marked\n"
                "where it reaches %.0f MB; ratios: CPU to new's and to the floor's (the plan parsed into an\n"
                "XML tree, a PDF of a name and a bar per task).\n",
                runs, choice.ceilingMb);
    std::printf("%7s %-16s %-12s %8s %8s %8s %7s %7s\n", "tasks", "chart", "road", "cpu s", "wall s",
                "peak MB", "x new", "x floor");
    int failures = 0;
    for (int tasks : sizes) {
        const std::string plan = generatePlan(tasks);
        const std::string changed = movedFinishes(plan);
        for (const std::string& type : types) {
            chartType = type;
            const fs::path runFolder = folder / ("roads-" + std::to_string(tasks) + "-" + type);
            fs::create_directories(runFolder);
            std::ofstream(runFolder / "plan.xml", std::ios::binary) << plan;
            std::ofstream(runFolder / "changed.xml", std::ios::binary) << changed;
            const fs::path log = runFolder / "runs.log";
            freshFolder(runFolder);
            const auto built = runCommand(withSettings({"new", (runFolder / "plan.xml").string(), "--type",
                                                        type, "--out", (runFolder / "built.dya").string()},
                                                       runFolder),
                                          log);
            if (!built.ok) {
                std::printf("%7d %-16s the chart could not be built, see %s\n", tasks, type.c_str(),
                            log.c_str());
                ++failures;
                continue;
            }
            double newCpu = 0, floorCpu = 0;
            for (const Road& road : roads) {
                if (choice.skipped.count(road.name)) continue;
                RoadFigures best;
                for (int run = 0; run < runs; ++run) {
                    freshFolder(runFolder);
                    const RoadFigures one = runCommand(road.arguments(runFolder), log);
                    if (!one.ok) {
                        best.ok = false;
                        break;
                    }
                    if (run == 0 || one.cpu < best.cpu) {
                        const long peak = std::max(best.peakKb, one.peakKb);
                        best = one;
                        best.peakKb = peak;
                    } else {
                        best.peakKb = std::max(best.peakKb, one.peakKb);
                    }
                }
                if (!best.ok) {
                    std::printf("%7d %-16s %-12s failed, see %s\n", tasks, type.c_str(), road.name,
                                log.c_str());
                    ++failures;
                    continue;
                }
                if (&road == &roads[0]) floorCpu = best.cpu;
                if (&road == &roads[1]) newCpu = best.cpu;
                // A ratio to a road not timed yet (the floor's to new) or skipped is left blank.
                auto ratio = [&](double to) {
                    char text[16] = "";
                    if (to > 0) std::snprintf(text, sizeof text, "%.2f", best.cpu / to);
                    return std::string(text);
                };
                const double peakMb = static_cast<double>(best.peakKb) / 1024.0;
                const bool over = peakMb >= choice.ceilingMb;
                if (over) ++failures;
                std::printf("%7d %-16s %-12s %8.3f %8.3f %8.1f %7s %7s%s\n", tasks, type.c_str(), road.name,
                            best.cpu, best.wall, peakMb, ratio(newCpu).c_str(), ratio(floorCpu).c_str(),
                            over ? "  over the memory ceiling" : "");
                std::fflush(stdout);
            }
        }
    }
    return failures;
}

} // namespace bench
