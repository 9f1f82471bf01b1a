#pragma once
// The program of the tests that run a road from the top of the line (startup::main, DRLMain, a
// page's Finish): ProgramRig with the upward calls filled in as the program fills them.
#include "programfixture.h"
#include "startup/startup.h"

#include <string>

namespace programtest {

template <typename Desktop = platform::scripted::ScriptedDesktop>
struct WholeProgramRig : ProgramRig<Desktop> {
    explicit WholeProgramRig(const std::string& folder = systemFolder) : ProgramRig<Desktop>(folder)
    {
        startup::fillupward(this->p);
    }
};

// The ground of the start-up and wizard tests: the program, its system folder in the settings.
struct ProgramTest : WholeProgramRig<>, ::testing::Test {
    ProgramTest()
    {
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
};

} // namespace programtest
