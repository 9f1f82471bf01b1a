// Every field key of the engine against the plans of the fixture folder and the shared sample plans.
#include "fieldvalues/assignmentvalues.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/fieldtable.h"
#include "fieldvalues/refreshvalues.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "platform/services.h"
#include "program/program.h"

#if __has_include("platform/planfile/factory.h")
#include "platform/planfile/factory.h"
// Without the plan reader's header the macro stays undefined and the tests below are left out, so
// the file still compiles.
#define HAVE_PLAN_FILES 1
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

#ifdef HAVE_PLAN_FILES

// The order of the members matters: `plans` takes the desktop's address, and `program` comes last
// so that it is destroyed before the desktop, settings and factory that its services point to.
struct PlanProgram {
    platform::scripted::ScriptedDesktop desktop;
    platform::scripted::MemorySettings settings;
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services;
    std::unique_ptr<Program> program;

    explicit PlanProgram(const std::string& path)
    {
        services.desktop = &desktop;
        services.settings = &settings;
        services.msproject = &plans;
        program = std::make_unique<Program>(services);
        program->builder.objproject = plans.bindDocument(path);
        // High enough for the version-guarded fields to be read; under version 9 the refresh gives
        // empty text for them.
        program->builder.msprojectversion = 12;
    }
};

// The keys whose values failed on the plan, with the message the user would have seen.
std::set<std::string> failingKeys(const std::string& path)
{
    PlanProgram t(path);
    Program& p = *t.program;
    // A set, so a key that fails with the same message on many tasks is listed once.
    std::set<std::string> failing;
    auto tasks = p.builder.objproject->tasks();
    for (long i = 1; i <= tasks->count(); ++i) {
        auto task = tasks->Item(i);
        // Blank rows of the plan have no task.
        if (!task) continue;
        for (const auto& [key, row] : fieldvalues::taskFieldTable()) {
            // A copy, because the table's key is const and taskfieldvalue rewrites the name it is
            // given.
            std::string name = key;
            // The desktop keeps its messages for the whole run, so a failure shows as a growth in
            // their number, not as a list that is not empty.
            size_t before = t.desktop.messages.size();
            try {
                fieldvalues::columnvalue(p, *task, name);
            } catch (const common::ProgramEnd&) {
                // Caught so that the remaining keys are still tried. A message shown before the
                // program ended adds a second entry for the key.
                failing.insert(key + " (program ended)");
            }
            if (t.desktop.messages.size() != before)
                failing.insert(key + ": " + t.desktop.messages.back().text);
            // The refresh's failures are silent by design; its duration texts and formatting still
            // report theirs.
            name = key;
            // Counted again, so that a message from columnvalue is not blamed on the refresh.
            before = t.desktop.messages.size();
            fieldvalues::taskfieldvalue(p, name, *task);
            if (t.desktop.messages.size() != before)
                failing.insert(key + " (refresh): " + t.desktop.messages.back().text);
        }
    }
    EXPECT_TRUE(p.fields.notesavailable) << path;
    return failing;
}

std::vector<std::string> planFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting makes the plans run, and fail, in the same
    // order everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RealPlans, EveryFieldKeyReadsFromTheFixturePlan)
{
    auto failing = failingKeys(std::string(PRW_TEST_DATA) + "/fieldvalues/smallplan.xml");
    // The streamed part is evaluated only when the expectation fails, so begin() is not
    // dereferenced on an empty set.
    EXPECT_TRUE(failing.empty()) << *failing.begin();
}

TEST(RealPlans, EveryFieldKeyReadsFromTheSharedPlans)
{
    if (!std::filesystem::is_directory(PRW_SHARED_PLANS))
        GTEST_SKIP() << "no shared plans at " << PRW_SHARED_PLANS;
    for (const auto& path : planFiles(PRW_SHARED_PLANS)) {
        // Each plan gets a program of its own, so messages and field state do not carry over from
        // the plan before.
        auto failing = failingKeys(path);
        EXPECT_TRUE(failing.empty()) << path << ": " << failing.size() << " keys, first " << *failing.begin();
    }
}

TEST(RealPlans, FixtureValuesThroughTheThreeChains)
{
    PlanProgram t(std::string(PRW_TEST_DATA) + "/fieldvalues/smallplan.xml");
    Program& p = *t.program;
    auto pack = p.builder.objproject->tasks()->Item(1);
    auto move = p.builder.objproject->tasks()->Item(2);
    // Takes the name by value, which gives columnvalue a string it may change while the calls
    // below pass literals.
    auto value = [&](platform::Task& task, std::string name) {
        return fieldvalues::columnvalue(p, task, name);
    };
    auto refresh = [&](platform::Task& task, std::string name) {
        return fieldvalues::taskfieldvalue(p, name, task);
    };

    EXPECT_EQ(value(*pack, "Name").toText(), "Pack the archive");
    EXPECT_EQ(value(*pack, "Start").toText(), "03/03/2025");
    EXPECT_EQ(value(*pack, "Duration").toText(), "2 days");
    EXPECT_EQ(value(*pack, "% Complete").toText(), " 50%");
    EXPECT_EQ(value(*pack, "Type").toText(), "Fixed Duration");
    EXPECT_EQ(value(*pack, "1001").toText(), "2");
    EXPECT_EQ(value(*pack, "Notes").toText(), "Keys from facilities");
    EXPECT_EQ(value(*move, "Constraint Type").toText(), "Start no Earlier Than");
    EXPECT_EQ(value(*move, "Duration").toText(), "0 days");
    EXPECT_EQ(value(*move, "Baseline Finish").toText(), "NA");
    EXPECT_EQ(value(*move, "1001").toText(), "0");

    EXPECT_EQ(refresh(*pack, "Cost").toText(), "$1,234.50");
    EXPECT_EQ(refresh(*pack, "Type").toText(), "Fixed Duration");
    EXPECT_EQ(refresh(*move, "Milestone").toText(), "True");
    EXPECT_EQ(refresh(*move, "Constraint Type").toText(), "Start no Earlier Than");

    // From here the same calls answer for the assignment of resource 1 and not for the task: "%
    // Complete" of the first task goes from " 50%" to " 25%", and the second task gives "NA" for
    // its resource.
    p.fields.assignmentmode = true;
    p.fields.currentresourceid = 1;
    EXPECT_EQ(value(*pack, "Resource Names").toText(), "Ann");
    EXPECT_EQ(value(*pack, "% Complete").toText(), " 25%");
    EXPECT_EQ(value(*pack, "Duration").toText(), "2 days");
    EXPECT_EQ(value(*move, "Resource Names").toText(), "NA");
    EXPECT_TRUE(t.desktop.messages.empty()) << t.desktop.messages.front().text;
}

TEST(RealPlans, EveryAssignmentAnswersForItsResource)
{
    const std::string path = std::string(PRW_SHARED_PLANS) + "/assignment-assignments-2019.xml";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared plan " << path;
    PlanProgram t(path);
    Program& p = *t.program;
    p.fields.assignmentmode = true;
    // Counts the assignments visited, so that a plan without any cannot pass by checking nothing.
    long answered = 0;
    auto tasks = p.builder.objproject->tasks();
    for (long i = 1; i <= tasks->count(); ++i) {
        auto task = tasks->Item(i);
        if (!task) continue;
        auto assignments = task->assignments();
        for (long a = 1; a <= assignments->count(); ++a) {
            auto assignment = assignments->Item(a);
            // Must be set before the reads: in assignment mode columnvalue is given only the task,
            // and this ID tells it whose line is wanted.
            p.fields.currentresourceid = assignment->get("resourceID").toDouble();
            for (const char* field : {"Resource Names", "Name", "Work", "Start", "% Complete", "Duration"}) {
                // A new string for each field, so a name changed by one call cannot reach the
                // next.
                std::string name = field;
                EXPECT_NE(fieldvalues::columnvalue(p, *task, name).toText(), "NA")
                    << "task " << i << " assignment " << a << " " << field;
            }
            ++answered;
        }
    }
    EXPECT_GT(answered, 0);
    EXPECT_TRUE(t.desktop.messages.empty());
}

#endif

} // namespace
