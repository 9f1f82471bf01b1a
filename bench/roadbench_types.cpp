// Every chart type built by the new road at each plan size, each build a child process of its own.
#include "bench/roadbench_types.h"

#include "bench/launcher.h"
#include "bench/plangen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

namespace {

// The chart types the benchmark builds, as `drayline types --all` lists them: the run fails when the
// program lists a type this table lacks, or lacks one it holds, so that no type goes untimed.
const char* const everyType[] = {
    "basicgantt",
    "basicgantt2",
    "detailedgantt",
    "criticaltasks",
    "nocolumns",
    "roadmap",
    "baselineplusactualswithstatus",
    "ganttstepbystep",
    "wallsizedgantt",
    "stoplightindicators",
    "costandschedulestoplight",
    "finishdatesplusstatus",
    "statusstoplight",
    "stoplightvariety",
    "stoplightusinganumberfield",
    "roadmapwithindicators",
    "remainingduration",
    "costvariance1",
    "costvariance2",
    "finishvariance2",
    "variancestoplights",
    "variancestoplights2",
    "finishdates",
    "datecomparison",
    "zerodurationtasks",
    "projectreport",
    "finishdatesrolledup",
    "scatterchart",
    "presentationtimeline",
    "compactgantt",
    "toplevelwithcostpluswork",
    "costsummarywithgraph",
    "compactsequentialtasks",
    "spacesaver",
    "condensedfinishdates",
    "graphonschedule",
    "graphbelowschedule",
    "performanceindicators",
    "currentvsexpectedcosts",
    "evplusremainingfunds",
    "evspipercentagebar",
    "performancereview",
    "cpispievfields",
    "performancereview2",
    "earnedvaluedashboard",
    "condensedearnedvalue",
    "resourcesummary",
    "tasksbyresource",
    "unstartedtasksbyresource",
    "tasksbyresource2",
    "singleresource",
    "workvariance",
    "tasksbyresourcedetailed",
    "overallocated",
    "statusline",
    "slippingtasks",
    "topleveltasks",
    "unstartedtasks",
    "weeklystatusreport",
    "multipleprojectstodolist",
    "costaccountplan",
    "projectstatusreport",
    "projectdashboard",
    "projectfundingdashboard",
    "dashboardchart4",
    "dashboardchart5",
    "dynamicrollup",
    "codedsymbols",
    "codedsymbolswithslips",
    "codedpresentationtimeline",
    "workremainingvsmoneyremaining",
    "percentcompletebargraph",
    "finishvariance",
    "budgetvsactual",
    "cdsywslps",
    "colorcodedrollup1",
    "colorcodedrollup2",
    "colorcodedrollup3",
    "combination",
    "costvariance",
    "dashboardchart6",
    "dashboardchart7",
    "dashboardchart8",
    "dashboardchart9",
    "datecomparison1",
    "ev+remainingfunds",
    "evcpispievfields",
    "finishdates+cost",
    "projectdashboard0",
    "projectstatusreport1",
    "projectstatusreport10",
    "projectstatusreport2",
    "projectstatusreport6",
    "projectstatusreport8",
    "projectstatusreport9",
    "spipercentagebar",
    "stepbystep",
    "workremaining",
};

// The types that show one resource: built for the synthetic plan's first.
const std::set<std::string> showingOneResource = {"singleresource"};
constexpr const char* kFirstResource = "Resource 1";

// A growth beyond the plan's by this factor is not linear (the noise of a shared machine and the
// fixed cost of a run keep a linear type well below it). The fixed cost hides a part growing with
// the square of the plan at small sizes: a growth beyond the median type's by the second factor is
// marked too.
constexpr double kFasterThanPlan = 1.5;
constexpr double kFasterThanMedian = 1.4;

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The keys `drayline types --all` lists, each once; empty when the command cannot be run.
std::vector<std::string> listedTypes(const std::string& drayline)
{
    std::vector<std::string> keys;
    std::unique_ptr<FILE, int (*)(FILE*)> listing(popen((quoted(drayline) + " types --all").c_str(), "r"),
                                                  pclose);
    if (!listing) return keys;
    char line[1024];
    while (std::fgets(line, sizeof line, listing.get())) {
        const std::string text = line;
        const std::string key = text.substr(0, text.find_first_of(" \t\n"));
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

// Every type of the table is one the program lists, and the other way round.
int tableAgainstProgram(const std::string& drayline)
{
    const std::vector<std::string> listed = listedTypes(drayline);
    if (listed.empty()) {
        std::printf("%s types --all listed no chart types\n", drayline.c_str());
        return 1;
    }
    const std::set<std::string> ours(std::begin(everyType), std::end(everyType));
    int failures = 0;
    for (const std::string& key : listed)
        if (!ours.count(key)) {
            std::printf("the program builds \"%s\", which this benchmark's table lacks\n", key.c_str());
            ++failures;
        }
    for (const std::string& key : ours)
        if (std::find(listed.begin(), listed.end(), key) == listed.end()) {
            std::printf("this benchmark's table holds \"%s\", which the program does not list\n",
                        key.c_str());
            ++failures;
        }
    return failures;
}

} // namespace

int runEveryType(const fs::path& folder, const std::vector<int>& sizes, int runs, const RoadChoice& choice)
{
    const std::string drayline = choice.command.empty() ? std::string(PRW_DRAYLINE) : choice.command;
    int failures = tableAgainstProgram(drayline);
    std::vector<std::string> types;
    for (const char* key : everyType)
        if (choice.types.empty() ||
            std::find(choice.types.begin(), choice.types.end(), key) != choice.types.end())
            types.push_back(key);
    for (const std::string& key : choice.types)
        if (std::find(std::begin(everyType), std::end(everyType), key) == std::end(everyType)) {
            std::printf("\"%s\" is no chart type of this benchmark's table\n", key.c_str());
            ++failures;
        }

    const double planGrowth = static_cast<double>(sizes.back()) / sizes.front();
    std::printf(
        "Every chart type built by new, the fastest of %d run(s) in CPU seconds (the command and its\n"
        "program) at each size; growth: the last size's CPU to the first's, the plan growing x%.1f;\n"
        "x plan: that growth to the plan's (a linear type stays near or below 1, one above %.1f is\n"
        "marked, and so is one growing %.1f times the median type's); peak memory (MB of 2^20\n"
        "bytes) at the last size, marked where it reaches %.0f MB.\n",
        runs, planGrowth, kFasterThanPlan, kFasterThanMedian, choice.ceilingMb);
    std::printf("%-30s", "chart");
    for (int tasks : sizes)
        std::printf(" %9d", tasks);
    std::printf(" %7s %7s %8s\n", "growth", "x plan", "peak MB");

    // Made first, while this process holds no plan.
    Launcher launcher;
    for (int tasks : sizes)
        std::ofstream(folder / ("plan-" + std::to_string(tasks) + ".xml"), std::ios::binary)
            << generatePlan(tasks);
    const fs::path log = folder / "runs.log";
    std::map<std::string, double> growths;
    for (const std::string& type : types) {
        std::vector<RoadFigures> best(sizes.size());
        bool failed = false;
        for (size_t size = 0; size < sizes.size() && !failed; ++size) {
            const std::string tasks = std::to_string(sizes[size]);
            const fs::path chart = folder / (type + "-" + tasks + ".dya");
            std::vector<std::string> arguments = {
                drayline,       "new",        (folder / ("plan-" + tasks + ".xml")).string(),
                "--type",       type,         "--out",
                chart.string(), "--settings", (folder / "settings.json").string()};
            if (showingOneResource.count(type))
                arguments.insert(arguments.end(), {"--resource", kFirstResource});
            for (int run = 0; run < runs && !failed; ++run) {
                // Each build from no settings, and its chart gone after it: 98 charts of a large plan
                // fill a disk.
                std::error_code ec;
                fs::remove(folder / "settings.json", ec);
                const RoadFigures one = launcher.run(arguments, log);
                for (const auto& written :
                     {chart, fs::path(chart).replace_extension(".pdf"), fs::path(chart.string() + ".index")})
                    fs::remove(written, ec);
                failed = !one.ok;
                if (run == 0 || one.cpu < best[size].cpu) best[size].cpu = one.cpu;
                best[size].peakKb = std::max(best[size].peakKb, one.peakKb);
            }
        }
        if (failed) {
            std::printf("%-30s failed, see %s\n", type.c_str(), log.c_str());
            ++failures;
            continue;
        }
        std::printf("%-30s", type.c_str());
        for (const RoadFigures& figures : best)
            std::printf(" %9.3f", figures.cpu);
        const double growth = best.front().cpu > 0 ? best.back().cpu / best.front().cpu : 0;
        const double toPlan = growth / planGrowth;
        const double peakMb = static_cast<double>(best.back().peakKb) / 1024.0;
        const bool over = peakMb >= choice.ceilingMb;
        growths[type] = growth;
        failures += over;
        std::printf(" %7.1f %7.2f %8.1f%s%s\n", growth, toPlan, peakMb,
                    toPlan > kFasterThanPlan ? "  grows faster than its plan" : "",
                    over ? "  over the memory ceiling" : "");
        std::fflush(stdout);
    }

    // The median is the linear types' growth where there are enough types to tell.
    std::vector<double> sorted;
    for (const auto& [type, growth] : growths)
        sorted.push_back(growth);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() >= 5 ? sorted[sorted.size() / 2] : 0;
    std::string notLinear;
    for (const std::string& type : types) {
        const auto found = growths.find(type);
        if (found == growths.end()) continue;
        if (found->second / planGrowth > kFasterThanPlan ||
            (median > 0 && found->second > kFasterThanMedian * median)) {
            notLinear += " " + type;
            ++failures;
        }
    }
    if (median > 0) std::printf("median growth x%.1f\n", median);
    if (!notLinear.empty())
        std::printf("growing faster than their plan or the median type:%s\n", notLinear.c_str());
    return failures;
}

} // namespace bench
