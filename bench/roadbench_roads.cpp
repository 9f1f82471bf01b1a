// Every road of the drayline command on one synthetic plan: each run is the command itself, a
// child process of its own, timed in CPU seconds (its own and its program's) and wall seconds,
// with the peak memory of the largest process of the run.
#include "bench/roadbench_roads.h"

#include "bench/launcher.h"
#include "bench/plangen.h"
#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/onepage.h"
#include "platform/drayline/pictures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

namespace {

struct Road {
    const char* name;
    // The command line of the road, given the folder of the run.
    std::vector<std::string> (*arguments)(const fs::path& folder);
    // The page a road drawing one page draws into page.png (0: none), given the chart's last page.
    int (*page)(int last) = nullptr;
    // Whether the chart's line index is beside it, as the first page drawn of it leaves it.
    bool indexed = false;
};

// The command timed: the build's own, or the one given on the command line.
std::string drayline = PRW_DRAYLINE;
// The chart type of the rows being run.
std::string chartType = "basicgantt";
// The last page of the chart the rows start from.
int lastPage = 1;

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
    // The first page drawn of a chart without its index (copied alone, or written by a version
    // that kept none): the chart sketched whole (and its index written, when it is large), then the
    // page drawn.
    {"render first",
     [](const fs::path& folder) {
         return std::vector<std::string>{
             drayline, "render", (folder / "road.dya").string(), (folder / "page.png").string(),
             "--page", "1"};
     },
     [](int) { return 1; }},
    {"render page",
     [](const fs::path& folder) {
         return std::vector<std::string>{
             drayline, "render", (folder / "road.dya").string(), (folder / "page.png").string(),
             "--page", "1"};
     },
     [](int) { return 1; }, true},
    {"render last",
     [](const fs::path& folder) {
         return std::vector<std::string>{drayline,
                                         "render",
                                         (folder / "road.dya").string(),
                                         (folder / "page.png").string(),
                                         "--page",
                                         std::to_string(lastPage)};
     },
     [](int last) { return last; }, true},
    {"render all",
     [](const fs::path& folder) {
         return std::vector<std::string>{drayline, "render", (folder / "road.dya").string(),
                                         (folder / "pages.pdf").string()};
     }},
};

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first and the last page of built.dya drawn from the whole chart into whole-<page>.png, by a
// child process; answers the last page, 0 when the chart could not be drawn.
int expectedPages(const fs::path& folder)
{
    int ends[2];
    if (pipe(ends) != 0) return 0;
    const pid_t child = fork();
    if (child < 0) return 0;
    if (child == 0) {
        close(ends[0]);
        int last = 0;
        try {
            const auto whole = platform::drayline::loadDocument((folder / "built.dya").string());
            last = std::max(1, platform::drayline::pageCount(whole));
            for (const int page : {1, last})
                std::ofstream(folder / ("whole-" + std::to_string(page) + ".png"), std::ios::binary)
                    << platform::drayline::renderPagePicture(whole, page, "png");
        } catch (const common::AppError&) {
            last = 0;
        }
        const bool told = write(ends[1], &last, sizeof last) == static_cast<ssize_t>(sizeof last);
        _exit(told ? 0 : 1);
    }
    close(ends[1]);
    int last = 0;
    if (read(ends[0], &last, sizeof last) != static_cast<ssize_t>(sizeof last)) last = 0;
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? last : 0;
}

// Each run starts from the chart as `new` left it, with no settings and nothing else written; with
// the chart's line index beside it only when `indexed`.
void freshFolder(const fs::path& folder, bool indexed = false)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "plan.xml" && name != "changed.xml" && name != "built.dya" && name != "built.dya.index" &&
            name != "runs.log" && !name.starts_with("whole-"))
            fs::remove_all(entry.path(), ec);
    }
    fs::copy_file(folder / "built.dya", folder / "road.dya", fs::copy_options::overwrite_existing, ec);
    if (indexed && fs::exists(folder / "built.dya.index", ec))
        fs::copy_file(folder / "built.dya.index", folder / "road.dya.index",
                      fs::copy_options::overwrite_existing, ec);
}

} // namespace

int runRoads(const fs::path& folder, const std::vector<int>& sizes, int runs, const RoadChoice& choice)
{
    if (!choice.command.empty()) drayline = choice.command;
    const std::vector<std::string> types =
        choice.types.empty() ? std::vector<std::string>{"basicgantt"} : choice.types;
    std::printf("Every road as a command, fastest of %d runs in CPU seconds (the command and its program);\n"
                "wall seconds of that run; peak memory (MB of 2^20 bytes) the largest of the runs, marked\n"
                "where it reaches %.0f MB; ratios: CPU to new's, to the floor's (the plan parsed into an\n"
                "XML tree, a PDF of a name and a bar per task) and to the same road's at the first size.\n"
                "A road drawing one page is checked against that page drawn from the whole chart.\n",
                runs, choice.ceilingMb);
    std::printf("%7s %-16s %-12s %8s %8s %8s %7s %7s %7s\n", "tasks", "chart", "road", "cpu s", "wall s",
                "peak MB", "x new", "x floor", "x first");
    // Made first, while this process holds no plan.
    Launcher launcher;
    int failures = 0;
    std::map<std::string, double> firstSize; // CPU of each road and chart type at the first size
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
            const auto built = launcher.run(withSettings({"new", (runFolder / "plan.xml").string(), "--type",
                                                          type, "--out", (runFolder / "built.dya").string()},
                                                         runFolder),
                                            log);
            if (!built.ok) {
                std::printf("%7d %-16s the chart could not be built, see %s\n", tasks, type.c_str(),
                            log.c_str());
                ++failures;
                continue;
            }
            // The pages a road draws alone are held against the same pages drawn from the whole chart,
            // drawn beforehand by a child of its own (its memory is not this process's).
            lastPage = expectedPages(runFolder);
            if (lastPage == 0) {
                std::printf("%7d %-16s the chart cannot be drawn whole, see %s\n", tasks, type.c_str(),
                            log.c_str());
                ++failures;
                continue;
            }
            // New leaves a large chart's index beside it, and so does a page drawn of it: the roads
            // that start from a chart with its index have it either way.
            launcher.run({drayline, "render", (runFolder / "built.dya").string(),
                          (runFolder / "indexed.png").string(), "--page", "1"},
                         log);
            double newCpu = 0, floorCpu = 0;
            for (const Road& road : roads) {
                if (choice.skipped.count(road.name)) continue;
                RoadFigures best;
                for (int run = 0; run < runs; ++run) {
                    freshFolder(runFolder, road.indexed);
                    const RoadFigures one = launcher.run(road.arguments(runFolder), log);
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
                // The same road on the first (smallest) size of the run: how its cost grows.
                const std::string key = type + "/" + road.name;
                if (!firstSize.count(key)) firstSize[key] = best.cpu;
                bool differs = false;
                if (road.page) {
                    const int page = road.page(lastPage);
                    differs = bytesOf(runFolder / "page.png") !=
                              bytesOf(runFolder / ("whole-" + std::to_string(page) + ".png"));
                    if (differs) ++failures;
                }
                std::printf("%7d %-16s %-12s %8.3f %8.3f %8.1f %7s %7s %7s%s%s\n", tasks, type.c_str(),
                            road.name, best.cpu, best.wall, peakMb, ratio(newCpu).c_str(),
                            ratio(floorCpu).c_str(), ratio(firstSize[key]).c_str(),
                            over ? "  over the memory ceiling" : "",
                            differs ? "  not the page drawn from the whole chart" : "");
                std::fflush(stdout);
            }
        }
    }
    return failures;
}

} // namespace bench
