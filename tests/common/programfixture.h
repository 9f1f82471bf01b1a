#pragma once
// A program over the scripted desktop, an in-memory settings store, our chart engine with the build
// tree's templates and the plan-file server: the ground of the start-up and wizard tests. The test
// program defines PRW_SYSTEM_FOLDER, the build tree's system folder.
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "program/program.h"

#include <gtest/gtest.h>

#include <string>

namespace programtest {

inline const std::string systemFolder = std::string(PRW_SYSTEM_FOLDER) + "/";
inline const std::string examplePlan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

struct ProgramTest : ::testing::Test {
    ProgramTest()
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

    platform::scripted::MemorySettings settings;
    platform::scripted::ScriptedDesktop desktop;
    platform::drayline::EngineFactory drayline{desktop, PRW_SYSTEM_FOLDER};
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services;
    Program p{services};
};

} // namespace programtest
