#pragma once
// The unattended road for one chart type: a settings store that names the plan, the chart type
// and its template, the program started over it, and the kept chart read back through the
// chart's own members.
#include "../../common/wholeprogram.h"
#include "platform/drayline/engine.h"
#include "startup/startup.h"

#include <memory>
#include <string>
#include <vector>

namespace milestonetest {

inline std::string systemFolder()
{
    return programtest::systemFolder;
}
inline std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/chartfamilies/" + name;
}
inline std::string samplePlan(const std::string& name)
{
    return std::string(PRW_SHARED_PLANS) + "/" + name;
}

// The scripted desktop, with a status text at which the status line fails: a failure inside a
// builder's loop that the test can place.
struct Desktop : platform::scripted::ScriptedDesktop {
    std::string failAtStatus;
    void setStatusText(const std::string& text) override
    {
        ScriptedDesktop::setStatusText(text);
        if (!failAtStatus.empty() && text == failAtStatus)
            throw common::AppError(common::err::overflow, "The status line is gone", "statusline");
    }
};

struct MilestoneRun : programtest::WholeProgramRig<Desktop> {

    // The road's keys for the chart type on its own template, or on a template of the user's
    // ("majortypestring" "custom"). A key that the wizard does not list has no template of its own
    // ("datecomparison1"): it is built on the template of the key it stands beside.
    MilestoneRun(const std::string& plan, const std::string& key, bool customTemplate = false)
    {
        desktop.maximumMessages = 20;
        settings.set("ProjectInterfaceType", "msprojectcustom");
        settings.set("invokedfrom", "msprojectcustom");
        settings.set("automationname", "drayline");
        settings.set("sysfolder", systemFolder());
        settings.set("MSProjectFileName2", plan);
        const std::string templateKey = key == "datecomparison1" ? "datecomparison" : key;
        settings.set("customprojecttemplate", systemFolder() + "msp/" + templateKey + ".dya");
        settings.set("majortypestring", customTemplate ? "custom" : "milestone");
        settings.set("minortypestring", key);
        settings.set("ptemplatename", key);
    }

    // Starts the program; true when it ended (every road ends the program).
    bool start()
    {
        try {
            startup::main(p);
            return false;
        } catch (const common::ProgramEnd&) {
            return true;
        }
    }

    platform::DraylineObject& chart() { return *p.builder.objdrayline; }
    platform::drayline::ChartEngine& engine()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(chart());
    }
    bool kept() { return p.builder.objdrayline && engine().session().keepOpen; }

    long lines() { return static_cast<long>(chart().getnumberoflines().toDouble()); }
    int symbols(long line) { return static_cast<int>(chart().getnumberofsymbolsinline(line).toDouble()); }
    std::string symbol(long line, int n, const std::string& property)
    {
        return chart().getsymbolproperty(line, n, property).toText();
    }
    std::string cell(long line, int column) { return chart().getcelltext(line, column).toText(); }
    std::string celltag(long line, int column) { return chart().getcelltag(line, column).toText(); }
    // The toolbox symbols of the line, in their order.
    std::vector<int> toolboxes(long line)
    {
        std::vector<int> out;
        for (int n = 1; n <= symbols(line); ++n)
            out.push_back(static_cast<int>(chart().getsymbolproperty(line, n, "SymbolType").toDouble()));
        return out;
    }
    std::vector<std::string> tags(long line)
    {
        std::vector<std::string> out;
        for (int n = 1; n <= symbols(line); ++n)
            out.push_back(symbol(line, n, "SymbolTag"));
        return out;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& message : desktop.messages)
            out.push_back(message.text);
        return out;
    }
};

} // namespace milestonetest
