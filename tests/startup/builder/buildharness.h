#pragma once
// A fresh Program over the real chart engine and plan server, for the driver, task loop and tag
// tests: a plan of tests/data/builder opened as the build's plan, an empty chart to build into.
#include "../../common/wholeprogram.h"
#include "builder/planconnection.h"
#include "platform/drayline/engine.h"
#include "platform/msproject.h"

#include <memory>
#include <string>
#include <vector>

namespace buildtest {

inline std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/builder/" + name;
}
inline std::string systemFolder()
{
    return programtest::systemFolder;
}

struct Harness : programtest::WholeProgramRig<> {
    std::shared_ptr<platform::DraylineObject> chart;

    Harness()
    {
        chart = charts.create("drayline");
        p.builder.objdrayline = chart;
        p.startup.objdraywizard = chart;
        p.startup.sysfolder = systemFolder();
    }

    platform::drayline::ChartEngine& engine()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(*chart);
    }
    platform::drayline::ChartDocument& document() { return engine().document(); }

    // Opens the plan as the build's plan and reads its information, as the plan connection does.
    void openplan(const std::string& name)
    {
        auto application = plans.create("MSProject.Application");
        application->fileopen(fixture(name), true);
        p.builder.objprojectnew = application;
        p.builder.objproject = application->activeproject();
        builder::GetProjectInformation(p);
    }

    // Runs the build to the end of the program; false when the build returned instead.
    bool build();

    long lines() { return static_cast<long>(document().lines.size()); }
    std::string cell(long line, int column) { return chart->getcelltext(line, column).toText(); }
    std::string celltag(long line, int column) { return chart->getcelltag(line, column).toText(); }
    // Column 1 of every line: the task names on a basic Gantt.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (long line = 1; line <= lines(); ++line)
            out.push_back(cell(line, 1));
        return out;
    }
    // The vertical connections of every symbol of the chart.
    long connectors()
    {
        long count = 0;
        for (const auto& line : document().lines)
            for (const auto& symbol : line.symbols)
                for (const auto& link : symbol.links)
                    if (link.line > 0) ++count;
        return count;
    }
};

} // namespace buildtest

#include "builder/chartdriver.h"
#include "common/errors.h"

namespace buildtest {

inline bool Harness::build()
{
    try {
        builder::buildchart(p);
    } catch (const common::ProgramEnd&) {
        return true;
    }
    return false;
}

} // namespace buildtest
