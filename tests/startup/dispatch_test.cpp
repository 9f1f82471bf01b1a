/*
 * Starts the program from stored settings and checks which road it takes: the wizard, work on an
 * existing chart, or a build without the wizard. A test stores its settings first, because the run
 * reads them, then calls startup::main or startup::DRLMain inside ends(), which tells whether the
 * run ended the program. What the run left behind is then read from the shown messages, the
 * settings and the program's startup, wizard and builder state. The table-driven tests make a new
 * WholeProgramRig for each case, while the others use the fixture's own program, settings and
 * desktop.
 */
#include "existingchart/operations.h"
#include "existingchart/powerpointcopy.h"
#include "startup/startup.h"
#include "startupfixture.h"
#include "wizard/pages.h"
#include "wizard/workings.h"

#include <gtest/gtest.h>

using startuptest::StartupTest;

namespace {

bool wizardShown(Program& p)
{
    // The page pointer can be empty, which counts as not shown, so the check also works on roads
    // that never open the wizard.
    const auto& page = wizard::workings(p).chartTypesPage;
    return page && page->visible();
}

} // namespace

// Each mode at the start of a run: which road it takes and whether the road ends the program.
TEST_F(StartupTest, EveryModeReachesItsRoad)
{
    struct Case {
        const char* mode;    // nullptr = not stored
        const char* message; // the one message the road shows, nullptr = none
        bool ends;
        bool wizard;
    };
    // An unknown mode such as "somethingelse" is no error: it shows no message and no wizard, and
    // main returns without ending the program. Only a missing mode and "Build" lead to the wizard
    // here.
    const std::vector<Case> cases{
        {nullptr, nullptr, false, true},
        {"Build", nullptr, false, true},
        {"openpowerpoint", nullptr, true, false}, // no presentation named: nothing to open
        {"generatetaskfile", "The plan file none could not be opened; no task list was written.", true,
         false},
        {"refresh", existingchart::noChartNamedMessage, true, false},
        {"PSRefresh", existingchart::noChartNamedMessage, true, false},
        {"psrefreshmenu", existingchart::noChartNamedMessage, true, false},
        {"export", existingchart::noExportChartNamedMessage, true, false},
        {"copytopowerpointfromdrayline", existingchart::noChartFileMessage, true, false},
        {"somethingelse", nullptr, false, false},
    };
    for (const auto& c : cases) {
        // A new rig for each case keeps settings and messages of one mode from leaking into the
        // next; the message count below relies on that.
        programtest::WholeProgramRig<> rig{PRW_SYSTEM_FOLDER};
        auto& store = rig.settings;
        auto& screen = rig.desktop;
        Program& program = rig.p;
        store.set("sysfolder", startuptest::systemFolder);
        // A null mode leaves the setting absent, which is a different start from storing an empty
        // text.
        if (c.mode) store.set("ProjectInterfaceType", c.mode);
        const std::string name = c.mode ? c.mode : "(none)";
        EXPECT_EQ(ends([&] { startup::main(program); }), c.ends) << name;
        // This has to be an ASSERT because messages[0] is read next. A wrong count therefore
        // leaves the whole test, and the modes after it are not tried.
        ASSERT_EQ(screen.messages.size(), c.message ? 1u : 0u) << name;
        if (c.message) {
            EXPECT_EQ(screen.messages[0].text, c.message) << name;
        }
        EXPECT_EQ(wizardShown(program), c.wizard) << name;
        // Checked for every mode, so the setting must read "none" even on the roads that end the
        // program.
        EXPECT_EQ(store.get("GanttOptionalSymbols3"), "none") << name;
    }
}

// The dispatcher on its own: mode, who asked, and the PowerPoint switch.
TEST_F(StartupTest, TheDispatcherFollowsModeInvokerAndPowerPoint)
{
    // The PowerPoint switch and the invoker act separately. With "build", "drayline" and "yes" the
    // mode becomes "buildppt" and the wizard still opens; with "MSProject" and "Yes" the mode
    // changes the same way but no wizard opens. An unknown mode keeps its name even with the
    // switch on.
    struct Case {
        const char* mode;
        const char* invokedfrom;
        const char* powerpoint;
        const char* finalMode;
        bool wizard; // backtowizard ran
    };
    // None of them builds a chart, so "buildppt" has nothing to copy to PowerPoint.
    const std::vector<Case> cases{
        {"build", "msproject", "no", "build", false},
        {"build", "MSProject", "Yes", "buildppt", false},
        {"build", "drayline", "no", "build", true},
        {"build", "drayline", "yes", "buildppt", true},
        {"build", "project", "no", "build", true},
        {"buildppt", "drlwiz", "no", "buildppt", false}, // a stale hand-over value builds nothing
        {"nosuchmode", "", "yes", "nosuchmode", false},
    };
    for (const auto& c : cases) {
        programtest::WholeProgramRig<> rig{PRW_SYSTEM_FOLDER};
        auto& store = rig.settings;
        auto& screen = rig.desktop;
        Program& program = rig.p;
        store.set("sysfolder", startuptest::systemFolder);
        store.set("ProjectInterfaceType", c.mode);
        store.set("invokedfrom", c.invokedfrom);
        store.set("powerpoint", c.powerpoint);
        // The value decides whether invokedfrom is kept: the tests of startup::main below show it
        // surviving with "caller" and blanked with "ab". The cases here depend on the invoker they
        // store.
        store.set("Quenbrook", "caller");
        const std::string name = std::string(c.mode) + "/" + c.invokedfrom + "/" + c.powerpoint;
        EXPECT_FALSE(ends([&] { startup::DRLMain(program); })) << name;
        EXPECT_EQ(program.startup.projectinterfacetype, c.finalMode) << name;
        EXPECT_EQ(wizardShown(program), c.wizard) << name;
        if (c.wizard) {
            // Opening the wizard replaces the stored invoker, so "drayline" or "project" can no
            // longer be read from the settings afterwards.
            EXPECT_EQ(store.get("invokedfrom"), "drlwiz") << name;
            EXPECT_TRUE(loadedChart(program.startup.objdraywizard).ends_with("finishdates.dya")) << name;
        }
        // No project may have been opened for building, whichever mode and invoker the case used.
        EXPECT_FALSE(program.builder.objproject) << name;
        // Other messages are tolerated here; only a Yes/No question fails the case.
        for (const auto& message : screen.messages)
            EXPECT_NE(message.buttons, platform::MessageButtons::YesNo) << name << ": " << message.text;
        // The status text reaches "finish" on every row, including the unknown mode and those that
        // open no wizard.
        EXPECT_EQ(program.startup.statustext, "finish") << name;
    }
}

TEST_F(StartupTest, OpeningNoPresentationEndsQuietly)
{
    settings.set("ProjectInterfaceType", "openpowerpoint");
    EXPECT_TRUE(ends([&] { startup::main(p); }));
    EXPECT_TRUE(desktop.messages.empty());
}

// The PowerPoint switch rewrites only the build mode: "build" turns into "buildppt" in the
// dispatcher's table, while "refresh" has to keep its name here and take the refresh road.
TEST_F(StartupTest, RefreshStaysRefreshWithPowerPointOn)
{
    settings.set("ProjectInterfaceType", "refresh");
    settings.set("powerpoint", "yes");
    EXPECT_TRUE(ends([&] { startup::DRLMain(p); }));
    EXPECT_EQ(p.startup.projectinterfacetype, "refresh");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{existingchart::noChartNamedMessage});
}

TEST_F(StartupTest, TheWizardStartFallsBackToItsOwnChart)
{
    struct Case {
        const char* charttype;
        std::string loaded;
    };
    // A type without a template starts on the wizard's own chart; the first page's preview then
    // loads the type the page shows, the category's first.
    const std::vector<Case> cases{
        {"basicgantt", "basicgantt.dya"},
        {"mytemplate.dyb", "basicgantt.dya"},
        {"nosuchtype", "basicgantt.dya"},
    };
    for (const auto& c : cases) {
        programtest::WholeProgramRig<> rig{PRW_SYSTEM_FOLDER};
        auto& store = rig.settings;
        auto& screen = rig.desktop;
        Program& program = rig.p;
        store.set("sysfolder", startuptest::systemFolder);
        store.set("minortypestring", c.charttype);
        store.set("msprojectfilename", startuptest::examplePlan);
        EXPECT_FALSE(ends([&] { startup::main(program); })) << c.charttype;
        EXPECT_TRUE(wizardShown(program)) << c.charttype;
        // Either path separator is accepted before the file name, so the check does not depend on
        // how the folder was joined to it.
        EXPECT_TRUE(loadedChart(program.startup.objdraywizard).ends_with("msp/" + c.loaded) ||
                    loadedChart(program.startup.objdraywizard).ends_with("msp\\" + c.loaded))
            << c.charttype << ": " << loadedChart(program.startup.objdraywizard);
        EXPECT_TRUE(program.startup.wizardchartready);
        EXPECT_FALSE(program.startup.startingup);
        EXPECT_TRUE(screen.messages.empty()) << c.charttype;
    }
}

// Without a chart to start on, the wizard cannot go on: one error message is shown and the program
// ends. A plan that fails to open, tested further down, is only reported and the wizard still
// appears.
TEST_F(StartupTest, AWizardWithoutAnyChartSaysSoAndEnds)
{
    settings.set("sysfolder", "/nonexistent/");
    EXPECT_TRUE(ends([&] { startup::main(p); }));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find("Error #: "), std::string::npos) << desktop.messages[0].text;
    EXPECT_FALSE(wizardShown(p));
}

TEST_F(StartupTest, TheWizardStartListsThePlansResourcesAndKeepsItsTitle)
{
    settings.set("msprojectfilename", startuptest::examplePlan);
    settings.set("Quenbrook", "ab");
    settings.set("invokedfrom", "drayline");
    // The text holds three names and two bars. The count expected below is 2, and the type list
    // holds a.dya and b.dya, the two names that a bar follows.
    settings.set("customtemplates", "a.dya|b.dya|c.dya");
    settings.set("majortypestring", "Custom");
    settings.set("minortypestring", "a.dya");
    EXPECT_FALSE(ends([&] { startup::main(p); }));
    // The names wait for the single-resource chart; the page first loads after the templates
    // are counted, so the stored Custom choice stands (its preview empties the type list's text).
    EXPECT_EQ(p.startup.resourcenames, (std::vector<std::string>{"Facilities team", "IT team", "Movers"}));
    EXPECT_EQ(p.startup.wizardprojecttitle, "Office move");
    EXPECT_EQ(p.startup.customtemplatecount, 2);
    EXPECT_EQ(wizard::ChartTypes(p).MinorType.entries(), (std::vector<std::string>{"a.dya", "b.dya"}));
    EXPECT_EQ(wizard::ChartTypes(p).MinorType.text(), "");
    EXPECT_EQ(settings.get("invokedfrom"), ""); // the Quenbrook rule
    EXPECT_EQ(settings.get("draylinesystemfolder"), startuptest::systemFolder);
    EXPECT_EQ(settings.get("dg1overlay"), "0");
    EXPECT_EQ(p.startup.helpfile, startuptest::systemFolder + "\\projecthelp.chm");
    EXPECT_EQ(wizard::FinalOptions(p).Highlights.value(), 1);
    // Form positions are in twips, so 100 pixels are multiplied by the screen's twips per pixel;
    // at 15 twips a pixel this is 1500.
    EXPECT_EQ(wizard::ChartTypes(p).left(), 100 * desktop.twipsPerPixelX());
}

// Counterpart of the test above, where the same invoker is blanked because the stored caller value
// is "ab".
TEST_F(StartupTest, AKnownCallerKeepsItsInvokedFrom)
{
    settings.set("Quenbrook", "caller");
    settings.set("invokedfrom", "drayline");
    EXPECT_FALSE(ends([&] { startup::main(p); }));
    EXPECT_EQ(settings.get("invokedfrom"), "drayline");
}

TEST_F(StartupTest, ThePlaceholderPlanIsPickedInMicrosoftProject)
{
    settings.set("MSProjectFileName", "Zozuve Opens the File.mpp");
    // The answer has to be in place before main runs, because the file dialog is asked during the
    // start.
    plans.setFileDialogAnswer(startuptest::examplePlan);
    EXPECT_FALSE(ends([&] { startup::main(p); }));
    ASSERT_TRUE(p.startup.objwizardproject);
    EXPECT_EQ(p.startup.wizardprojecttitle, "Office move");
    EXPECT_EQ(p.startup.resourcenames.size(), 3u);
}

TEST_F(StartupTest, APlanThatCannotBeOpenedIsReportedAndTheWizardGoesOn)
{
    settings.set("msprojectfilename", "/nonexistent/plan.xml");
    EXPECT_FALSE(ends([&] { startup::main(p); }));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find("Error #: "), std::string::npos) << desktop.messages[0].text;
    EXPECT_FALSE(p.startup.objwizardproject);
    EXPECT_TRUE(wizardShown(p));
}

TEST_F(StartupTest, CancelEndsTheProgram)
{
    // The start must come first and must not end the program, so that the ending seen next is the
    // work of the Cancel click alone.
    EXPECT_FALSE(ends([&] { startup::main(p); }));
    EXPECT_TRUE(ends([&] { platform::forms::UserInput::click(wizard::ChartTypes(p).Cancel); }));
}

TEST_F(StartupTest, FinishHandsTheWizardsChartAndChoicesToTheBuild)
{
    settings.set("msprojectfilename", startuptest::examplePlan);
    settings.set("powerpoint", "no");
    EXPECT_FALSE(ends([&] { startup::main(p); }));
    // Taken before the click so that it can be compared afterwards: the build must receive this
    // same chart object, not a second one.
    auto wizardChart = p.startup.objdraywizard;
    p.wizard.minortypestring = "basicgantt";
    // The choice is made in the page's list, not in p.wizard, so the costtype2 check below proves
    // that Finish collects the pages' values before the build.
    wizard::Datagraphs(p).valueSetList(2).setText("Cost");
    EXPECT_TRUE(ends([&] { platform::forms::UserInput::click(wizard::ChartTypes(p).Finish); }));
    EXPECT_EQ(settings.get("InvokedFrom"), "drlwiz");
    EXPECT_EQ(settings.get("ProjectInterfaceType"), "build");
    EXPECT_EQ(settings.get("ptemplatename"), "basicgantt");
    EXPECT_EQ(settings.get("minortypestring"), "basicgantt");
    EXPECT_EQ(p.wizard.costtype2, "Cost");
    EXPECT_EQ(p.builder.objdrayline, wizardChart);
    EXPECT_TRUE(p.builder.projectopened);
    // The flag must be down again even though the click ended the program.
    EXPECT_FALSE(p.startup.inFinishHandOver);
}

TEST_F(StartupTest, TheUnattendedBuildReportsWhatStopsIt)
{
    struct Case {
        const char* automationname;
        const char* plan;
        const char* messageStart;
    };
    // The first row has both a bad application and a bad plan, and the message names the
    // application, so the charting application is started before the plan is opened. The last row
    // stores no plan at all and fails with the same kind of message as a plan that does not exist.
    const std::vector<Case> cases{
        {"nosuchapp", "/nonexistent/plan.xml",
         "The charting application \"nosuchapp\" could not be started: "},
        {"drayline", "/nonexistent/plan.xml", "Error #: "},
        {"drayline", nullptr, "Error #: "},
    };
    for (const auto& c : cases) {
        programtest::WholeProgramRig<> rig{PRW_SYSTEM_FOLDER};
        auto& store = rig.settings;
        auto& screen = rig.desktop;
        Program& program = rig.p;
        store.set("ProjectInterfaceType", "msprojectcustom");
        store.set("automationname", c.automationname);
        if (c.plan) store.set("MSProjectFileName2", c.plan);
        const std::string name = std::string(c.automationname) + "/" + (c.plan ? c.plan : "(none)");
        EXPECT_TRUE(ends([&] { startup::main(program); })) << name;
        ASSERT_EQ(screen.messages.size(), 1u) << name;
        // Only the start of the message is compared, since the rest carries the details of the
        // particular failure.
        EXPECT_EQ(screen.messages[0].text.rfind(c.messageStart, 0), 0u) << screen.messages[0].text;
    }
}

TEST_F(StartupTest, TheUnattendedBuildDrawsThePlanOnTheCustomTemplate)
{
    // Stored in mixed case here and in lower case in the test above; both reach the unattended
    // build.
    settings.set("ProjectInterfaceType", "MSProjectCustom");
    settings.set("invokedfrom", "msprojectcustom");
    settings.set("MSProjectFileName2", startuptest::examplePlan);
    settings.set("customprojecttemplate", startuptest::systemFolder + "msp/basicgantt.dya");
    settings.set("minortypestring", "basicgantt");
    EXPECT_TRUE(ends([&] { startup::main(p); }));
    ASSERT_TRUE(p.builder.objproject);
    EXPECT_EQ(p.builder.objproject->Title(), "Office move");
    ASSERT_TRUE(p.builder.objdrayline);
    // The build draws on the chart object the start made, so both pointers must be the same.
    EXPECT_EQ(p.builder.objdrayline, p.startup.objdraywizard);
    EXPECT_GE(p.builder.objdrayline->getnumberoflines().toDouble(), 13);
    EXPECT_FALSE(wizardShown(p));
}
