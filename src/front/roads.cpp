/*
 * Turns a parsed command line into a Road and hands it to start, whose exit code comes back
 * unchanged. Every road first checks the argument count, then its files, and refuses before it
 * takes the file to be written through inUse. The checked paths go into the program's keys and
 * environment, while road.files is mostly given the names as typed on the command line. The
 * helpers above the roads settle the chart's name, the resource to show and the plans an export
 * leaves beside the chart.
 */
#include "front/roads.h"

#include "front/catalogue.h"
#include "front/filechecks.h"
#include "front/installation.h"
#include "front/roadrun.h"

#include "builder/dispatch.h"
#include "common/errors.h"
#include "common/text.h"
#include "existingchart/powerpointcopy.h"
#include "platform/planfile/mspdireader.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace front {

namespace {

// Only the last extension is replaced, so "site.v2.dya" gives "site.v2.pdf" in the same folder.
std::string pagesOf(const std::string& chart)
{
    return fs::path(chart).replace_extension(".pdf").string();
}

std::string chartOut(const CommandLine& line, const std::string& planPath)
{
    // Without --out the name keeps only the plan's stem, not its folder: "/plans/site.xml" gives
    // plain "site.dya".
    const std::string wanted =
        line.has("--out") ? line.value("--out") : fs::path(planPath).stem().string() + ".dya";
    // The extension is compared in lower case, so "Site.DYA" passes, while a name with no
    // extension is refused.
    if (common::lcase(fs::path(wanted).extension().string()) != ".dya")
        refuse("the chart " + wanted + " is not a chart document (.dya); its pages go beside it as .pdf");
    const std::string chart = writable(wanted, "chart");
    expectRoomBeside(wanted, "chart", true);
    return chart;
}

// The names of the plan's resources, as the wizard's list shows them.
std::vector<std::string> resourceNames(const std::string& planPath)
{
    std::vector<std::string> names;
    try {
        const auto planData = platform::planfile::readPlanFile(planPath, planPath);
        for (const auto& resource : planData.resources) {
            const std::string name = platform::planfile::childText(resource.node, "Name");
            // A resource without a name could not be asked for with --resource, so it is left out
            // here and from the lists in the refusals.
            if (!name.empty()) names.push_back(name);
        }
    } catch (const common::AppError& error) {
        // A plan that cannot be read ends as a refusal with the reader's own description, like any
        // other bad argument.
        refuse(error.description);
    }
    return names;
}

// The types built by the arm that shows one resource, the one `--resource` names.
std::vector<std::string> typesTakingAResource()
{
    // The types are found by value: each key that the dispatch table maps to the same thing as
    // "singleresource" counts, provided it has a template. If "singleresource" is not in the table
    // the result is empty, and the test against end() must stay first because it guards
    // arm->second. The set puts the names in alphabetical order for the refusal text.
    const auto& table = builder::dispatchtable();
    const auto arm = table.find("singleresource");
    std::set<std::string> keys;
    for (const auto& [key, built] : table)
        if (arm != table.end() && built == arm->second &&
            !front::templateOf(front::systemFolder(), std::string(key)).empty())
            keys.insert(std::string(key));
    return {keys.begin(), keys.end()};
}

// Gives the resource name to pass on, or an empty string for a type that takes none. A type that
// takes one must come with --resource, and a type that does not must come without it.
std::string resourceOf(const CommandLine& line, const std::string& planPath, const std::string& type)
{
    const bool wanted = line.has("--resource");
    const std::vector<std::string> taking = typesTakingAResource();
    const bool takes = std::find(taking.begin(), taking.end(), type) != taking.end();
    if (wanted && !takes)
        refuse("the chart type \"" + type + "\" does not show one resource; --resource is for " +
               joined(taking, " and "));
    if (!takes) return {};
    // The plan is read for its resources only from here on, so types that take none never pay for
    // it.
    const std::vector<std::string> names = resourceNames(planPath);
    const std::string name = line.value("--resource");
    // The name must match exactly, capitals and blanks included: "anna" does not find "Anna".
    for (const auto& known : names)
        if (wanted && known == name) return name;
    // This goes before the list is built, so that the refusals below always have at least one name
    // to offer.
    if (names.empty()) refuse("the plan " + planPath + " has no resources");
    std::string list;
    for (const auto& known : names)
        list += (list.empty() ? "" : ", ") + known;
    if (!wanted)
        refuse("the chart type \"" + type + "\" needs --resource NAME, one of the plan's resources: " + list);
    // The function ends here without a return value, so it relies on refuse never coming back.
    refuse("the plan has no resource \"" + name + "\"; its resources: " + list);
}

// The plans beside the chart named as an export names them (<chart name>-export*.xml, the chart's
// name cut short where the whole would be too long for the folder).
std::set<std::string> exportedPlans(const std::string& chart)
{
    // The program cuts a name past 220 bytes; the first 200 lead every plan of the chart.
    constexpr size_t leadingBytes = 200;
    std::set<std::string> plans;
    const fs::path folder = fs::path(chart).parent_path();
    const std::string stem = fs::path(chart).stem().string();
    // For the chart "site" the lead is "site-export", so "site-export2.xml" counts and
    // "site2-export.xml" does not. A stem of more than 200 bytes leads with its first 200 alone,
    // which is why "-export" is looked for separately below.
    const std::string lead = stem.size() > leadingBytes ? stem.substr(0, leadingBytes) : stem + "-export";
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and the set stays empty.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(lead, 0) == 0 && name.find("-export") != std::string::npos &&
            common::lcase(entry.path().extension().string()) == ".xml")
            plans.insert(entry.path().string());
    }
    return plans;
}

} // namespace

int newChart(const CommandLine& line)
{
    expectArguments(line, 1, "a plan");
    const std::string planPath = plan(line.arguments[0]);
    const std::string type = common::lcase(line.value("--type", "basicgantt"));
    // The category is looked up before the template so that an unknown type and a known type
    // without a template get different refusals.
    const std::string category = front::categoryOf(type);
    if (category.empty())
        refuse("the program builds no chart type \"" + type + "\" (see \"drayline types --all\")");
    const std::string templateFile = front::templateOf(front::systemFolder(), type);
    if (templateFile.empty())
        refuse("the chart type \"" + type +
               "\" is built only from a custom template of that type; the program has "
               "no template for it");
    const std::string chart = chartOut(line, planPath);
    const std::string resource = resourceOf(line, planPath, type);
    Road road;
    road.keys = {{"ProjectInterfaceType", "msprojectcustom"},
                 {"invokedfrom", "msprojectcustom"},
                 {"automationname", "drayline"},
                 {"sysfolder", front::systemFolder()},
                 {"MSProjectFileName2", planPath},
                 {"customprojecttemplate", templateFile},
                 {"majortypestring", category},
                 {"minortypestring", type},
                 {"ptemplatename", type}};
    // For a type that takes no resource the key is left out altogether, not passed as empty text.
    if (!resource.empty()) road.keys["resourcename"] = resource;
    road.environment = {{"DRAYLINE_OUTPUT", chart}, {"DRAYLINE_DESKTOP", "scripted"}};
    road.madeFiles = {chart, pagesOf(chart)};
    road.chartWithPages = true;
    road.inUse.take(chart, "chart");
    road.files.read(line.arguments[0], "plan");
    road.files.read(templateFile, "template");
    // The second name is --out as typed, or the checked path when the option is absent. The last
    // flag is false here and in wizardRoad, and true for refresh and export, which start from an
    // existing chart.
    road.files.savedChart(chart, line.value("--out", chart), false);
    return start(line, road);
}

// Passes only the plan and the output path: unlike newChart it sets no type, template or resource
// key, and does not set DRAYLINE_DESKTOP to "scripted".
int wizardRoad(const CommandLine& line)
{
    expectArguments(line, 1, "a plan");
    const std::string planPath = plan(line.arguments[0]);
    const std::string chart = chartOut(line, planPath);
    Road road;
    road.keys = {{"ProjectInterfaceType", "build"},
                 {"sysfolder", front::systemFolder()},
                 {"msprojectfilename", planPath}};
    road.environment = {{"DRAYLINE_OUTPUT", chart}};
    road.madeFiles = {chart, pagesOf(chart)};
    road.chartWithPages = true;
    road.inUse.take(chart, "chart");
    road.files.read(line.arguments[0], "plan");
    road.files.savedChart(chart, line.value("--out", chart), false);
    return start(line, road);
}

// The chart is both input and output, so it is checked as an existing chart and its folder as
// writable, and no DRAYLINE_OUTPUT is set.
int refreshRoad(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a plan");
    const std::string chart = chartFile(line.arguments[0]);
    expectWritableFolder(chart, "chart");
    expectRoomBeside(line.arguments[0], "chart", true);
    const std::string planPath = plan(line.arguments[1]);
    Road road;
    road.keys = {{"ProjectInterfaceType", "refresh"},
                 {"sysfolder", front::systemFolder()},
                 {"RefreshdraylineFileName", chart},
                 {"RefreshMSProjectFileName", planPath}};
    road.inUse.take(chart, "chart");
    road.madeFiles = {chart, pagesOf(chart)};
    road.chartWithPages = true;
    road.files.read(line.arguments[1], "plan");
    road.files.savedChart(line.arguments[0], line.arguments[0], true);
    return start(line, road);
}

int exportRoad(const CommandLine& line)
{
    expectArguments(line, 1, "a chart");
    const std::string chart = chartFile(line.arguments[0]);
    expectRoomBeside(line.arguments[0], "chart", true);
    // The new plan goes beside the chart as it is named.
    if (::access(fs::path(chart).parent_path().c_str(), W_OK) != 0)
        refuse("the folder " + fs::path(chart).parent_path().string() + " of the chart " + line.arguments[0] +
               " cannot be written, and the new plan goes beside the chart");
    Road road;
    road.keys = {{"ProjectInterfaceType", "export"},
                 {"sysfolder", front::systemFolder()},
                 {"ExportdraylineFileName", chart}};
    road.inUse.take(chart, "chart");
    road.madeFiles = {chart, pagesOf(chart)}; // tagged for a later refresh
    road.chartWithPages = true;
    road.files.savedChart(line.arguments[0], line.arguments[0], true, true);
    // This snapshot must be taken before start: the new plans are those present afterwards but not
    // in it. With "site-export.xml" there before and "site-export2.xml" beside it after, only the
    // second is reported.
    const std::set<std::string> before = exportedPlans(chart);
    // The lambda holds chart and before by reference, so it may be called only while this function
    // is running, which holds for calls made inside start.
    road.namedByTheRun = [&] {
        std::vector<std::string> made;
        for (const auto& madePlan : exportedPlans(chart))
            if (!before.count(madePlan)) made.push_back(madePlan);
        return made;
    };
    return start(line, road);
}

// Here the chart is only read and the presentation is what gets written, so the deck is the file
// taken in inUse and the only one in madeFiles.
int slidesRoad(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a presentation");
    const std::string chart = chartFile(line.arguments[0]);
    if (!common::lcase(line.arguments[1]).ends_with(".pptx"))
        refuse("the presentation " + line.arguments[1] + " is not a .pptx file");
    const std::string deck = writable(line.arguments[1], "presentation");
    expectRoomBeside(line.arguments[1], "presentation", false);
    Road road;
    road.keys = {{"ProjectInterfaceType", "copytopowerpointfromdrayline"},
                 {"sysfolder", front::systemFolder()},
                 {"draylinefilename", chart}};
    road.environment = {{"DRAYLINE_PRESENTATION", deck}, {"DRAYLINE_DESKTOP", "scripted"}};
    road.madeFiles = {deck};
    road.answered = {existingchart::newPresentationQuestion}; // the deck named is the new one
    road.inUse.take(deck, "presentation");
    road.files.read(line.arguments[0], "chart");
    road.files.writtenWithBackup(line.arguments[1], "presentation");
    return start(line, road);
}

} // namespace front
