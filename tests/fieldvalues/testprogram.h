#pragma once
// A fresh Program over the scripted desktop, settings in memory and a plan held in memory.
#include "fakeplan.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "platform/services.h"
#include "program/program.h"

#include <memory>
#include <ostream>

namespace common {
// Readable values in test failures.
inline void PrintTo(const Variant& value, std::ostream* out)
{
    static const char* kinds[] = {"empty", "bool", "integer", "double", "date", "text"};
    *out << kinds[static_cast<int>(value.kind())] << " \"" << value.toText() << "\"";
}
} // namespace common

namespace fakeplan {

struct TestProgram {
    platform::scripted::ScriptedDesktop desktop;
    platform::scripted::MemorySettings settings;
    fakeplan::FakeFactory factory;
    platform::Services services;
    std::unique_ptr<Program> program;

    TestProgram()
    {
        services.desktop = &desktop;
        services.settings = &settings;
        services.msproject = &factory;
        program = std::make_unique<Program>(services);
        factory.app->active = factory.app->plan;
        program->builder.objproject = factory.app->plan;
        program->builder.currentrow = 12;
    }
    Program& p() { return *program; }
    fakeplan::FakeProject& plan() { return *factory.app->plan; }
};

} // namespace fakeplan
