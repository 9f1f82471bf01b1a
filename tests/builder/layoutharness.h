#pragma once
// A fresh Program over the real chart engine and plan server, for the column, layout, symbology
// and dependency tests.
#include "../common/programfixture.h"
#include "platform/drayline/engine.h"
#include "platform/msproject.h"

#include <memory>
#include <string>

namespace layouttest {

inline std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/builder/" + name;
}

struct Harness : programtest::ProgramRig<> {
    std::shared_ptr<platform::DraylineObject> chart;

    Harness()
    {
        chart = charts.create("drayline");
        p.builder.objdrayline = chart;
        p.startup.objdraywizard = chart;
    }

    // The engine's document, for setting up a chart the way a template would.
    platform::drayline::ChartDocument& document()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(*chart).document();
    }

    // Opens a plan of tests/data/builder as the build's plan.
    void openplan(const std::string& name)
    {
        auto application = plans.create("MSProject.Application");
        application->fileopen(fixture(name), true);
        p.builder.objprojectnew = application;
        p.builder.objproject = application->activeproject();
        p.builder.taskprojectfile = p.builder.objproject->fullname();
    }

    std::shared_ptr<platform::Task> task(long uniqueid)
    {
        return p.builder.objproject->tasks()->UniqueID(uniqueid);
    }

    // Opens chart line `line` for the task, as the task line does before the symbology row.
    void startline(long line, const std::shared_ptr<platform::Task>& task)
    {
        p.builder.currentline = line;
        p.builder.linesymbolcount = 0;
        p.builder.objtask = task;
    }

    long symbols(long line) { return chart->getnumberofsymbolsinline(line).toLong(); }
    std::string symboltext(long line, int symbol, const char* property)
    {
        return chart->getsymbolproperty(line, symbol, property).toText();
    }
    long symbolnumber(long line, int symbol, const char* property, const common::Variant& slot = {})
    {
        return chart->getsymbolproperty(line, symbol, property, slot).toLong();
    }
};

} // namespace layouttest
