#pragma once
// Builds one resource chart type of a plan file on its own template through the chart driver, as
// the wizard's Finish does after the plan and its resources are bound.
#include "../../common/wholeprogram.h"
#include "builder/chartdriver.h"
#include "builder/planconnection.h"
#include "common/errors.h"
#include "platform/drayline/engine.h"
#include "platform/msproject.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace resourcetest {

inline std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/timephased/" + name;
}
inline std::string exampleplan()
{
    return std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
}
inline std::string sharedplan(const std::string& name)
{
    return std::string(PRW_SHARED_PLANS) + "/" + name;
}
inline bool haveSharedPlans()
{
    return std::filesystem::is_directory(PRW_SHARED_PLANS);
}

const std::vector<std::string> resourceKeys = {
    "tasksbyresource", "tasksbyresourcedetailed", "unstartedtasksbyresource",
    "singleresource",  "resourcesummary",         "workvariance",
    "overallocated",   "tasksbyresource2",
};

struct Harness : programtest::WholeProgramRig<> {
    std::string systemFolder = programtest::systemFolder;
    std::shared_ptr<platform::DraylineObject> chart;
    std::shared_ptr<platform::Project> plan;

    Harness()
    {
        chart = charts.create("drayline");
        p.builder.objdrayline = chart;
        p.startup.objdraywizard = chart;
        p.startup.sysfolder = systemFolder;
    }

    // Opens the plan and its resources, loads the type's template and runs the build; true when
    // the build ended the program, as every build does.
    bool build(const std::string& key, const std::string& planfile)
    {
        chart->loadfileastemplate(systemFolder + "msp/" + key + ".dya");
        auto application = plans.create("MSProject.Application");
        application->fileopen(planfile, true);
        p.builder.objprojectnew = application;
        p.builder.objproject = plan = application->activeproject();
        builder::GetProjectInformation(p);
        p.builder.objresources = plan->resources();
        p.wizard.majortypestring = "resource";
        p.wizard.minortypestring = key;
        try {
            builder::buildchart(p);
        } catch (const common::ProgramEnd&) {
            return true;
        }
        return false;
    }

    platform::drayline::ChartEngine& engine()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(*chart);
    }
    platform::drayline::ChartDocument& document() { return engine().document(); }
    long lines() { return static_cast<long>(document().lines.size()); }
    std::string cell(long line, int column) { return chart->getcelltext(line, column).toText(); }
    int level(long line) { return static_cast<int>(chart->getoutlinelevel(line).toDouble()); }
    long symbols(long line) { return static_cast<long>(chart->getnumberofsymbolsinline(line).toDouble()); }
    // The dates and toolbox numbers of a line's symbols, in their order.
    std::vector<std::pair<common::DateTime, int>> linesymbols(long line)
    {
        std::vector<std::pair<common::DateTime, int>> out;
        for (const auto& symbol : document().lines.at(static_cast<size_t>(line - 1)).symbols)
            out.emplace_back(symbol.when, symbol.toolbox);
        return out;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& message : desktop.messages)
            out.push_back(message.text);
        return out;
    }
    std::vector<std::string> column(int number)
    {
        std::vector<std::string> out;
        for (long line = 1; line <= lines(); ++line)
            out.push_back(cell(line, number));
        return out;
    }
};

} // namespace resourcetest
