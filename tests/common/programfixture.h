#pragma once
// The program the tests build on: a scripted desktop, an in-memory settings store, our chart
// engine with the build tree's templates and the plan-file server, wired into one Program. Every
// harness of the tests assembles its program from ProgramRig and adds what its tests read back.
// Its Program's upward calls are unfilled: a test of a lower library fills the few it needs with
// procedures of the libraries it links; the roads from the top take wholeprogram.h.
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "platform/services.h"
#include "program/program.h"

#include <gtest/gtest.h>

#include <string>

namespace programtest {

// The build tree's system folder, where the chart templates are written (msp/<type>.dya).
inline const std::string systemFolder = std::string(PRW_BINARY_DIR) + "/resources/drayline/";
inline const std::string examplePlan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

// `Desktop` is the scripted desktop or one of a test's own derived from it; `folder` the system
// folder the chart engine takes its templates from.
template <typename Desktop = platform::scripted::ScriptedDesktop> struct ProgramRig {
    explicit ProgramRig(const std::string& folder = systemFolder) : charts{desktop, folder} {}
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    Desktop desktop;
    platform::scripted::MemorySettings settings;
    platform::drayline::EngineFactory charts;
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services{&settings, &desktop, &charts, &plans, nullptr};
    Program p{services};
};

} // namespace programtest
