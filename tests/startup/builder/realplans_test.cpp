// The unattended road on real plans saved by the planning application: every plan builds its chart
// without a message box, one line per task that the build selects.
#include "buildharness.h"

#include "startup/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> sharedplans()
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(PRW_SHARED_PLANS, ec))
        if (entry.path().extension() == ".xml") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The tasks the build puts out: every task of the plan that has a name (blank rows use no line).
long namedtasks(const fs::path& plan)
{
    platform::scripted::ScriptedDesktop desktop;
    platform::planfile::PlanFileFactory plans(&desktop);
    auto application = plans.create("MSProject.Application");
    application->fileopen(plan.string(), true);
    auto tasks = application->activeproject()->tasks();
    long count = 0;
    for (long index = 1; index <= tasks->count(); ++index)
        if (tasks->Item(index)) ++count;
    return count;
}

TEST(RealPlans, EveryPlanBuildsItsChartWithoutAMessageBox)
{
    const auto plans = sharedplans();
    if (plans.empty()) GTEST_SKIP() << "no shared plans beside the repository";
    for (const std::string type : {"basicgantt", "ganttstepbystep"}) {
        for (const auto& plan : plans) {
            SCOPED_TRACE(type + " of " + plan.filename().string());
            buildtest::Harness h;
            h.p.builder.objdrayline.reset();
            h.p.startup.objdraywizard.reset();
            h.settings.set("ProjectInterfaceType", "msprojectcustom");
            h.settings.set("invokedfrom", "msprojectcustom");
            h.settings.set("MSProjectFileName2", plan.string());
            h.settings.set("customprojecttemplate", buildtest::systemFolder() + "msp/" + type + ".dya");
            h.settings.set("majortypestring", "custom");
            h.settings.set("minortypestring", type);
            h.p.wizard.majortypestring = "custom";
            h.p.wizard.minortypestring = type;
            common::EndReason reason = common::EndReason::failed;
            try {
                startup::DRLMain(h.p);
            } catch (const common::ProgramEnd& end) {
                reason = end.reason;
            }
            EXPECT_EQ(reason, common::EndReason::done);
            // A plan without tasks (the calendar and resource samples) says so, and nothing else.
            const std::string empty = "The plan has no tasks: the chart has no lines";
            for (const auto& message : h.desktop.messages)
                if (message.text.find(empty) == std::string::npos || namedtasks(plan) > 0)
                    ADD_FAILURE() << message.text;
            ASSERT_TRUE(h.p.builder.objdrayline);
            auto& engine = dynamic_cast<platform::drayline::ChartEngine&>(*h.p.builder.objdrayline);
            EXPECT_TRUE(engine.session().keepOpen);
            EXPECT_EQ(static_cast<long>(engine.document().lines.size()), namedtasks(plan));
        }
    }
}

} // namespace
