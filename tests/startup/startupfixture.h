#pragma once
// A program over the scripted desktop, an in-memory settings store, our chart engine with the build
// tree's templates and the plan-file server.
#include "platform/drayline/engine.h"
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "program/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace startuptest {

inline const std::string systemFolder = std::string(PRW_SYSTEM_FOLDER) + "/";
inline const std::string examplePlan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

struct StartupTest : ::testing::Test {
    StartupTest()
    {
        services.settings = &settings;
        services.desktop = &desktop;
        services.drayline = &drayline;
        services.msproject = &plans;
        desktop.maximumMessages = 20;
        settings.set("sysfolder", systemFolder);
    }

    // Runs the step; true when it ended the program.
    template <typename Step> bool ends(Step&& step)
    {
        try {
            step();
            return false;
        } catch (const common::ProgramEnd&) {
            return true;
        }
    }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : desktop.messages)
            texts.push_back(message.text);
        return texts;
    }

    std::string loadedChart(const std::shared_ptr<platform::DraylineObject>& chart) const
    {
        auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(chart.get());
        return engine ? engine->session().loadedPath : std::string("(no chart)");
    }

    platform::scripted::MemorySettings settings;
    platform::scripted::ScriptedDesktop desktop;
    platform::drayline::EngineFactory drayline{desktop, PRW_SYSTEM_FOLDER};
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services;
    Program p{services};
};

} // namespace startuptest
