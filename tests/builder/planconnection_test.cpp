/*
 * Exercises the step that connects a build to its plan: opening it, reading its information,
 * choosing its tasks and loading the stored choices. The first fixture runs on a scripted plan
 * application that logs its calls in a journal, so the tests can check both the state left in the
 * program and the order of calls. Opening comes first in a build, because reading information and
 * tasks works on the project object it leaves behind; tests that skip it set that object
 * themselves. Failures show up as messages on the scripted desktop. Where the plan-file reader is
 * available, a second fixture opens XML plans from the test data.
 */
#include "../fieldvalues/testprogram.h"
#include "builder/planconnection.h"
#include "platform/drayline/factory.h"
#include "platform/msproject.h"

#if __has_include("platform/planfile/factory.h")
#include "platform/planfile/factory.h"
// Set only if the plan-file header can be found; the second fixture and its tests at the end are
// compiled under the same macro, so a build without that reader still compiles.
#define HAVE_PLAN_FILES 1
#endif

#include <gtest/gtest.h>

#include <algorithm>

using builder::FileOpenProjectObject;
using builder::FileOpenProjectServerObject;
using builder::GetProjectInformation;
using builder::GetProjectTasks;
using builder::getregistrysettings;
using builder::parseprojectversion;
using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

using fakeplan::TestProgram;

struct PlanConnectionTest : ::testing::Test {
    TestProgram t;
    // Must stay below `t`: members are initialised in declaration order, and the chart factory is
    // given the desktop inside `t`.
    platform::drayline::EngineFactory charts{t.desktop, "/tmp"};

    PlanConnectionTest()
    {
        // Clears both the program's plan and the application's active one, so a plan present after
        // a test can only come from the call under test.
        t.p().builder.objproject.reset();
        t.factory.app->active.reset();
        t.p().builder.objdrayline = charts.create("drayline");
        t.p().startup.MSProjectFilename = "office-move.xml";
        // One task object stands in all three places, since only the number of rows matters here.
        auto task = std::make_shared<fakeplan::FakeTask>();
        t.plan().taskList->items = {task, task, task};
    }
    Program& p() { return t.p(); }
    long openings() const
    {
        // Finding the prefix at position 0 makes this a "starts with" test, so a file name after
        // "fileopen" does not matter and other journal entries are not counted.
        const auto& journal = t.factory.app->journal;
        return std::count_if(journal.begin(), journal.end(),
                             [](const std::string& call) { return call.rfind("fileopen", 0) == 0; });
    }
};

TEST_F(PlanConnectionTest, OpensThePlanByFileNameAndReadsItsInformation)
{
    FileOpenProjectObject(p());
    auto& b = p().builder;
    EXPECT_TRUE(b.projectopened);
    EXPECT_EQ(b.objproject, t.factory.app->plan);
    // Only the ends of the journal are fixed: opening comes first and minimising last, whatever
    // calls the reading makes in between.
    EXPECT_EQ(t.factory.app->journal.front(), "fileopen office-move.xml readonly");
    EXPECT_EQ(t.factory.app->journal.back(), "appminimize");
    EXPECT_EQ(b.projecttitle, "Office move");
    EXPECT_EQ(b.projectauthor, "Planner");
    EXPECT_EQ(b.projectsubject, "Moving");
    EXPECT_EQ(b.projectcurrentview, "Gantt Chart");
    EXPECT_EQ(b.hoursperday, 8);
    EXPECT_EQ(b.defaultdurationunits, 7);
    EXPECT_EQ(b.defaultworkunits, "5");
    EXPECT_EQ(b.projectstartdate, "03/03/2025 08:00");
    EXPECT_EQ(b.chartcurrentdate, "04/01/2025 08:00");
    EXPECT_EQ(b.projectversiontext, "12.0");
    EXPECT_EQ(b.msprojectversion, 12);
    // The number is stored with a leading space, so code that compares the stored text has to
    // allow for it.
    EXPECT_EQ(t.settings.get("msprojectversion"), " 12");
    EXPECT_EQ(p().startup.toplevelfunction, "FileOpenProjectObject");
    EXPECT_EQ(p().startup.statustext, "finish");
    EXPECT_TRUE(t.desktop.messages.empty());
}

TEST_F(PlanConnectionTest, FallsBackToTheOlderProgrammaticIdentifiers)
{
    // The factory now accepts just the third identifier. The expected list fixes the order of the
    // tries: the name without a version, then 9, then 8.
    t.factory.accepted = {"msproject.application.8"};
    FileOpenProjectObject(p());
    EXPECT_TRUE(p().builder.projectopened);
    EXPECT_EQ(t.factory.asked, (std::vector<std::string>{"MSProject.Application", "MSProject.Application.9",
                                                         "MSProject.Application.8"}));
}

TEST_F(PlanConnectionTest, NoMicrosoftProjectAtAllEndsWithTheRegistrationMessage)
{
    t.factory.accepted.clear();
    // With no identifier accepted, the program end travels as an exception; the message has to be
    // shown before it is thrown, and the opened flag stays false.
    EXPECT_THROW(FileOpenProjectObject(p()), common::ProgramEnd);
    ASSERT_EQ(t.desktop.messages.size(), 1u);
    EXPECT_NE(t.desktop.messages[0].text.find("Possible registration error."), std::string::npos);
    EXPECT_FALSE(p().builder.projectopened);
}

TEST_F(PlanConnectionTest, ABusyMicrosoftProjectIsAskedAgainUntilItOpensThePlan)
{
    // Two refusals bring two questions, each answered OK, and the third call succeeds: two
    // messages, three openings.
    t.factory.app->busyOpenings = 2;
    FileOpenProjectObject(p());
    EXPECT_TRUE(p().builder.projectopened);
    ASSERT_EQ(t.desktop.messages.size(), 2u);
    for (const auto& message : t.desktop.messages) {
        EXPECT_EQ(message.text, builder::projectBusyMessage);
        EXPECT_EQ(message.buttons, MessageButtons::OKCancel);
    }
    EXPECT_EQ(openings(), 3);
}

TEST_F(PlanConnectionTest, TheBusyRetryEndsAfterAFewTries)
{
    t.factory.app->busyOpenings = 1000; // the scripted desktop answers OK every time
    FileOpenProjectObject(p());
    EXPECT_FALSE(p().builder.projectopened);
    // The tries are limited even though each question is answered OK. Five openings give five
    // messages, and the last is the closing report, so the final refusal asks no further question.
    EXPECT_EQ(openings(), builder::planOpenAttempts);
    ASSERT_EQ(t.desktop.messages.size(), static_cast<size_t>(builder::planOpenAttempts));
    EXPECT_EQ(t.desktop.messages.back().text,
              "The plan office-move.xml could not be opened after 5 tries: The application is busy  "
              "The chart is not built.");
}

TEST_F(PlanConnectionTest, CancelGivesUpTheOpening)
{
    t.factory.app->busyOpenings = 1000;
    // The scripted answer meets the first question, so there is one opening, one message and no
    // closing report.
    t.desktop.answers = {MessageAnswer::Cancel};
    FileOpenProjectObject(p());
    EXPECT_FALSE(p().builder.projectopened);
    EXPECT_EQ(openings(), 1);
    EXPECT_EQ(t.desktop.messages.size(), 1u);
}

TEST_F(PlanConnectionTest, WithoutTheChartTheBuildDoesNotStart)
{
    // The chart is checked before the plan application is asked to open anything, which is why the
    // journal holds no opening.
    p().builder.objdrayline.reset();
    FileOpenProjectObject(p());
    EXPECT_FALSE(p().builder.projectopened);
    EXPECT_EQ(openings(), 0);
    ASSERT_EQ(t.desktop.messages.size(), 1u);
    EXPECT_NE(t.desktop.messages[0].text.find("Function: FileOpenProjectObject"), std::string::npos);
}

TEST_F(PlanConnectionTest, ThePlanTheUserOpenedInMicrosoftProjectIsTaken)
{
    // This constant in place of a file name means that the plan is already open. The active plan
    // is then taken without a "fileopen" call, while the application is restored at some point and
    // minimised at the end.
    p().startup.MSProjectFilename = builder::userOpensThePlan;
    t.factory.accepted = {"msproject.application"};
    t.factory.app->active = t.factory.app->plan;
    FileOpenProjectObject(p());
    EXPECT_TRUE(p().builder.projectopened);
    EXPECT_EQ(openings(), 0);
    EXPECT_EQ(p().builder.projecttitle, "Office move");
    auto& journal = t.factory.app->journal;
    EXPECT_NE(std::find(journal.begin(), journal.end(), "apprestore"), journal.end());
    EXPECT_EQ(journal.back(), "appminimize");
}

TEST_F(PlanConnectionTest, NoActivePlanInMicrosoftProjectIsReported)
{
    // The fixture has cleared the active plan, so this entry point finds nothing to take and
    // reports it once.
    FileOpenProjectServerObject(p());
    EXPECT_FALSE(p().builder.projectopened);
    ASSERT_EQ(t.desktop.messages.size(), 1u);
    EXPECT_NE(t.desktop.messages[0].text.find("no plan is open"), std::string::npos);
}

TEST_F(PlanConnectionTest, TheStatusDateReplacesTheCurrentDateWhenItIsADate)
{
    p().builder.objproject = t.factory.app->plan;
    t.factory.app->active = t.factory.app->plan;
    p().builder.statusdate = "03/31/2025";
    GetProjectInformation(p());
    EXPECT_EQ(p().builder.chartcurrentdate, "03/31/2025");
    // A text that is not a date does not clear the chart's date; it falls back to the plan's
    // current date, replacing the one set by the call before.
    p().builder.statusdate = "NA";
    GetProjectInformation(p());
    EXPECT_EQ(p().builder.chartcurrentdate, "04/01/2025 08:00");
    // Before a build has set its status date, the plan's own status date is taken.
    t.plan().status = "03/14/2025";
    GetProjectInformation(p());
    EXPECT_EQ(p().builder.chartcurrentdate, "03/14/2025");
}

TEST_F(PlanConnectionTest, AVersionThatCannotBeReadCountsAs11)
{
    p().builder.objproject = t.factory.app->plan;
    t.factory.app->active = t.factory.app->plan;
    // The version has two sources. When the application's fails, the plan's own text still gives
    // 12; the fallback to 11 needs both to fail, and it is stored like a version that was read,
    // without a message.
    t.factory.app->failVersion = true;
    GetProjectInformation(p());
    EXPECT_EQ(p().builder.msprojectversion, 12); // the plan's own version text
    t.plan().failVersion = true;
    GetProjectInformation(p());
    EXPECT_EQ(p().builder.msprojectversion, 11);
    EXPECT_EQ(t.settings.get("msprojectversion"), " 11");
    EXPECT_TRUE(t.desktop.messages.empty());
}

TEST_F(PlanConnectionTest, AnInformationReadThatFailsIsReported)
{
    p().builder.objproject = t.factory.app->plan;
    t.plan().failTitle = true;
    // One failed property gives a single message, and the status still arrives at "finish", so the
    // error does not leave the function as an exception.
    GetProjectInformation(p());
    EXPECT_EQ(t.desktop.messages.size(), 1u);
    EXPECT_EQ(p().startup.statustext, "finish");
}

TEST_F(PlanConnectionTest, SelectsTheTasksToPutOut)
{
    p().builder.objproject = t.factory.app->plan;
    t.factory.app->active = t.factory.app->plan;
    // Selecting gives 2 while the plan holds 3 tasks, so the count shows which source was used:
    // the selection first, the whole task list once the chart type is "resource".
    t.factory.app->selectAllCount = 2; // the view shows two of the three rows
    common::Variant count;
    GetProjectTasks(p(), count);
    EXPECT_EQ(count, common::Variant(2L));
    p().wizard.majortypestring = "resource";
    GetProjectTasks(p(), count);
    EXPECT_EQ(count, common::Variant(3L)); // the whole plan
}

TEST_F(PlanConnectionTest, AResourceViewIsSwitchedToATaskView)
{
    p().builder.objproject = t.factory.app->plan;
    t.factory.app->active = t.factory.app->plan;
    p().builder.projectcurrentview = "resource sheet"; // other capitals: not a resource view
    common::Variant count;
    GetProjectTasks(p(), count);
    EXPECT_EQ(t.factory.app->journal.front(), "selectall");
    // Emptied so that the first entry belongs to the second call; the view has to be switched
    // before the selection is made.
    t.factory.app->journal.clear();
    p().builder.projectcurrentview = "Resource Sheet";
    GetProjectTasks(p(), count);
    EXPECT_EQ(t.factory.app->journal.front(), "viewapply Gantt Chart");
    EXPECT_EQ(builder::IsCurrentViewAresourceView(p(), "Resource Usage"), 1);
    EXPECT_EQ(builder::IsCurrentViewAresourceView(p(), "Gantt Chart"), 0);
}

TEST(Parseprojectversion, MajorNumbers)
{
    // Texts without a number of their own end at 10, among them "15.0", "7.0", "1" and the empty
    // text. "95" gives 9, so the text need not match as a whole.
    const std::pair<const char*, int> cases[] = {{"9.0", 9},   {"8.0", 8},   {"10.0", 10}, {"11.0", 11},
                                                 {"14.0", 14}, {"15.0", 10}, {"7.0", 10},  {"", 10},
                                                 {"1", 10},    {"95", 9}};
    for (auto [text, major] : cases)
        EXPECT_EQ(parseprojectversion(text), major) << text;
}

TEST(Getregistrysettings, ReadsTheBuildersStoredChoices)
{
    TestProgram t;
    // With nothing stored yet, these are the defaults the builder starts from.
    getregistrysettings(t.p());
    EXPECT_EQ(t.p().builder.buildercustomtemplatename, "none");
    EXPECT_EQ(t.p().builder.refreshwith, "uniqueid");
    EXPECT_EQ(t.p().wizard.majortypestring, "gantt");
    EXPECT_EQ(t.p().builder.graphcumulative1, 0);

    t.settings.set("customptemplatename", "mine.dya");
    t.settings.set("projectrefreshvariable", "Text 1");
    t.settings.set("majortypestring", "Performance");
    // Yes-or-no choices are stored as a number followed by words: "1 yes" reads as 1, while "no"
    // has no number and reads as 0. The chart type is put into lower case, but the refresh field
    // keeps its capitals.
    t.settings.set("graphcum1", "1 yes");
    t.settings.set("graphcum2", "no");
    t.settings.set("MSProjectFilename2", "other.xml");
    t.p().startup.MSProjectFilename = "first.xml";
    getregistrysettings(t.p());
    EXPECT_EQ(t.p().builder.buildercustomtemplatename, "mine.dya");
    EXPECT_EQ(t.p().builder.refreshwith, "Text 1");
    EXPECT_EQ(t.p().wizard.majortypestring, "performance");
    EXPECT_EQ(t.p().builder.graphcumulative1, 1);
    EXPECT_EQ(t.p().builder.graphcumulative2, 0);
    EXPECT_EQ(t.p().startup.MSProjectFilename, "first.xml");
    // The stored second file name replaces the current one only for a run started from
    // "msproject"; the call before this left "first.xml" in place.
    t.p().startup.invokedfrom = "msproject";
    getregistrysettings(t.p());
    EXPECT_EQ(t.p().startup.MSProjectFilename, "other.xml");
    EXPECT_EQ(t.p().startup.statustext, "finish");
}

#ifdef HAVE_PLAN_FILES

// Runs the same opening against real plan files. The program is declared after the desktop,
// settings, factory and services it works with, so it is destroyed before them.
struct PlanFileConnectionTest : ::testing::Test {
    platform::scripted::ScriptedDesktop desktop;
    platform::scripted::MemorySettings settings;
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services;
    std::unique_ptr<Program> program;
    platform::drayline::EngineFactory charts{desktop, "/tmp"};

    PlanFileConnectionTest()
    {
        services.desktop = &desktop;
        services.settings = &settings;
        services.msproject = &plans;
        program = std::make_unique<Program>(services);
        program->builder.objdrayline = charts.create("drayline");
    }
};

TEST_F(PlanFileConnectionTest, OpensAPlanFile)
{
    program->startup.MSProjectFilename = std::string(PRW_TEST_DATA) + "/fieldvalues/smallplan.xml";
    FileOpenProjectObject(*program);
    EXPECT_TRUE(program->builder.projectopened);
    EXPECT_EQ(program->builder.projecttitle, "Office move");
    EXPECT_EQ(program->builder.projectauthor, "Facilities");
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(PlanFileConnectionTest, APlanFileThatCannotBeReadIsReportedOnceAndNothingIsBuilt)
{
    // One path does not exist and the other leads to a file whose content cannot be read; both
    // have to end in the same kind of report.
    const std::string plans[] = {"/nonexistent/plans/missing.xml",
                                 std::string(PRW_TEST_DATA) + "/fieldvalues/brokenplan.xml"};
    for (const auto& plan : plans) {
        // The desktop is shared by both rounds, so without this the second would also count the
        // first one's message.
        desktop.messages.clear();
        program->startup.MSProjectFilename = plan;
        FileOpenProjectObject(*program);
        EXPECT_FALSE(program->builder.projectopened) << plan;
        ASSERT_EQ(desktop.messages.size(), 1u) << plan; // no busy retry: trying again cannot help
        const std::string& text = desktop.messages[0].text;
        EXPECT_EQ(text.rfind("Error #:  1101 Desc: ", 0), 0u) << text;
        // Only the part after the last slash is looked for, such as "missing.xml", so the report
        // may give the name with or without its folder.
        EXPECT_NE(text.find(plan.substr(plan.rfind('/') + 1)), std::string::npos) << text;
        EXPECT_NE(text.find("Function: FileOpenProjectObject"), std::string::npos) << text;
    }
}

#endif

} // namespace
