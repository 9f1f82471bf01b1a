// What a chart type decides beyond its template: the wizard path, the stored "Wizardpath", and the
// controls of the chart type, symbol text, final options and layout pages.
#include "wizard/chartoptions.h"
#include "wizardfixture.h"

#include <map>

using wizardtest::WizardTest;

namespace {

// Every key of the per-type table by its path, as the wizard has always routed them.
const std::map<std::string, std::vector<std::string>> keysByPath{
    {"full", {"ganttstepbystep"}},
    {"nosize", {"wallsizedgantt"}},
    {"nocolumns",
     {"combination", "graphbelowschedule", "nocolumns", "overallocated", "resourcesummary",
      "roadmapwithindicators", "singleresource", "stoplightindicators", "tasksbyresource",
      "tasksbyresourcedetailed"}},
    {"short", {"condensedearnedvalue", "scatterchart", "variancestoplights"}},
    {"codedsymbols", {"codedsymbols", "codedsymbolswithslips", "codedsymbolsespluslf"}},
    {"dynamicrollup", {"dynamicrollup"}},
    {"codedpresentationtimeline", {"codedpresentationtimeline"}},
    {"standard",
     {"aheadbehindschedule", "baselineplusactualswithstatus", "basicgantt", "basicgantt2", "budgetvsactual",
      "colorcodedrollup1", "colorcodedrollup2", "colorcodedrollup3", "compactgantt", "compactsequentialtasks",
      "condensedfinishdates", "costaccountplan", "costandschedulestoplight", "costsummarywithgraph",
      "costvariance", "costvariance1", "costvariance2", "cpispievfields", "criticaltasks",
      "currentvsexpectedcosts", "dashboardchart4", "dashboardchart5", "dashboardchart6", "dashboardchart7",
      "dashboardchart8", "dashboardchart9", "datecomparison", "detailedgantt", "earnedvaluedashboard",
      "evplusremainingfunds", "finishdates", "finishdatesplusstatus", "finishvariance", "finishvariance2",
      "graphonschedule", "multipleprojectstodolist", "percentcompletebargraph", "performanceindicators",
      "performancereview", "performancereview2", "presentationtimeline", "projectdashboard",
      "projectdashboard0", "projectfundingdashboard", "projectreport", "projectstatusreport1",
      "projectstatusreport2", "projectstatusreport6", "projectstatusreport8", "projectstatusreport9",
      "projectstatusreport10", "remainingduration", "roadmap", "slippingtasks", "spacesaver", "statusline",
      "statusstoplight", "stoplightusinganumberfield", "stoplightvariety", "topleveltasks",
      "toplevelwithcostpluswork", "unstartedtasks", "variancestoplights2", "weeklystatusreport",
      "workremainingvsmoneyremaining", "workvariance", "zerodurationtasks",
      // offered by the lists but not in the table: the defaults
      "evspipercentagebar", "finishdatesrolledup", "projectstatusreport", "tasksbyresource2",
      "unstartedtasksbyresource",
      // not a key at all (a display text, a custom name, nothing)
      "Gantt Step By Step", "Board Review.dya", ""}},
};

} // namespace

// Each key of the table goes through setchartoptions under the same category, and the path must
// arrive both in the wizard's state and in the stored setting. The map hands out its paths in
// alphabetical order, so "standard" comes right after "short": its first key also proves that Next
// is enabled again after the short types had disabled it.
TEST_F(WizardTest, EveryTypeKeyGetsItsPathStoredAndNextFollowsIt)
{
    firstPage();
    for (const auto& [path, keys] : keysByPath) {
        for (const auto& key : keys) {
            p.wizard.majortypestring = "Gantt";
            p.wizard.minortypestring = key;
            // The length of the key picks the start value, so that both values are tried many
            // times: "roadmap" has 7 letters and starts with "none", "basicgantt" has 10 and
            // starts with "text2", and the empty key counts as even. The check below works the
            // value out the same way.
            p.wizard.finishtextfield = key.size() % 2 ? "none" : "text2";
            wizard::setchartoptions(p);
            EXPECT_EQ(p.wizard.wizardpath, path) << key;
            EXPECT_EQ(settings.get("Wizardpath"), path) << key;
            EXPECT_EQ(wizard::ChartTypes(p).Next.enabled(), path != "short") << key;
            // The finish text stays what it was: no second label on every bar.
            EXPECT_EQ(p.wizard.finishtextfield, key.size() % 2 ? "none" : "text2") << key;
        }
    }
    // The category outranks the type: "ganttstepbystep" took the path "full" in the loop above,
    // and under "custom" the same key has to give "short" with Next disabled.
    p.wizard.majortypestring = "custom";
    p.wizard.minortypestring = "ganttstepbystep";
    wizard::setchartoptions(p);
    EXPECT_EQ(p.wizard.wizardpath, "short");
    EXPECT_FALSE(wizard::ChartTypes(p).Next.enabled());
}

// All cases run on one program, so each has to undo what the one before it set. "overallocated"
// must switch off the start text that "graphonschedule" left on, and "codedsymbols" must switch it
// on again.
TEST_F(WizardTest, TheSwitchesReachTheControlsOfTheLaterPages)
{
    // One row holds the switches expected for a type. The start and finish switches each drive a
    // text box and its label, and status drives the optional field together with its label.
    struct Case {
        const char* key;
        bool start, finish, flag, status, legend;
    };
    // The rows differ so that no switch can stand in for another: "codedsymbols" has start without
    // finish, and "roadmap" has only the flag. "evspipercentagebar" is not in the per-type table,
    // so its row gives the default values.
    const std::vector<Case> cases{
        {"ganttstepbystep", true, true, true, false, true},
        {"graphonschedule", true, true, true, true, true},
        {"overallocated", false, false, false, false, true},
        {"codedsymbols", true, false, false, true, true},
        {"roadmap", false, false, true, false, false},
        {"compactsequentialtasks", false, false, true, false, false},
        {"evspipercentagebar", true, true, true, false, true},
    };
    for (const auto& c : cases) {
        p.wizard.majortypestring = "gantt";
        p.wizard.minortypestring = c.key;
        wizard::setchartoptions(p);
        auto& text = wizard::charttext(p);
        auto& final2 = wizard::FinalOptions2(p);
        auto& layout = wizard::FinalOptions(p);
        EXPECT_EQ(text.StartText.enabled(), c.start) << c.key;
        EXPECT_EQ(text.StartTextLabel.enabled(), c.start) << c.key;
        EXPECT_EQ(text.FinishText.enabled(), c.finish) << c.key;
        EXPECT_EQ(text.Label1.enabled(), c.finish) << c.key;
        EXPECT_EQ(final2.Flagged.enabled(), c.flag) << c.key;
        EXPECT_EQ(final2.OptionalField.enabled(), c.status) << c.key;
        EXPECT_EQ(final2.OptionalField.visible(), c.status) << c.key;
        EXPECT_EQ(final2.OptionalFieldLabel.enabled(), c.status) << c.key;
        // The legend answers to two switches: status decides whether it is seen, and the legend
        // switch whether it is enabled. For "ganttstepbystep" it is therefore enabled but hidden.
        EXPECT_EQ(layout.Legend.visible(), c.status) << c.key;
        EXPECT_EQ(layout.Legend.enabled(), c.legend) << c.key;
    }
}

// The order of the runs is part of the test. They share one page, and the expected captions and
// visibility depend partly on the types that ran before.
TEST_F(WizardTest, SomeTypesShowExtraControlsOnTheFirstPage)
{
    firstPage();
    auto& page = wizard::ChartTypes(p);
    auto run = [&](const char* key) {
        p.wizard.majortypestring = "summary";
        p.wizard.minortypestring = key;
        wizard::setchartoptions(p);
    };
    run("singleresource");
    EXPECT_TRUE(page.ExtraList.visible());
    EXPECT_TRUE(page.ExtraList.enabled());
    EXPECT_TRUE(page.Label3.visible());
    EXPECT_EQ(page.Label3.caption(), "Resource");
    run("scatterchart");
    EXPECT_TRUE(page.ExtraList.visible());
    EXPECT_TRUE(page.SPIVariable.visible());
    EXPECT_TRUE(page.SPIVariable.enabled());
    EXPECT_TRUE(page.Label4.visible());
    EXPECT_EQ(page.Label3.caption(), "Resource"); // kept from the Single Resource run
    // This type follows the scatter chart on purpose: the extra list and the symbols-per-row box
    // that were just shown have to disappear again.
    run("combination");
    EXPECT_TRUE(page.NumbertheSymbolText.visible());
    EXPECT_FALSE(page.AdjustVerticalTextPos.visible());
    EXPECT_EQ(page.NumbertheSymbolText.caption(), "Milestones Only");
    EXPECT_FALSE(page.ExtraList.visible());
    EXPECT_FALSE(page.SPIVariable.visible());
    // Hiding the check box does not reset its caption. "Milestones Only" stays until a type that
    // sets another caption runs, as the next run does.
    run("basicgantt");
    EXPECT_FALSE(page.NumbertheSymbolText.visible());
    EXPECT_EQ(page.NumbertheSymbolText.caption(), "Milestones Only");
    run("presentationtimeline");
    EXPECT_TRUE(page.AdjustVerticalTextPos.visible());
    EXPECT_EQ(page.NumbertheSymbolText.caption(), "Number the Symbol Text");
    EXPECT_FALSE(page.EV.visible());
    // The category is given here as the list displays it, while the runs above used a key. The
    // alignment list must appear with "Weekly" already in it, without a choice by the user.
    p.wizard.majortypestring = "Earned Value";
    p.wizard.minortypestring = "graphonschedule";
    wizard::setchartoptions(p);
    EXPECT_TRUE(page.EV.visible());
    EXPECT_EQ(page.EV.text(), "Weekly");
}

TEST_F(WizardTest, TheTypeIsLeftInKeyFormWithItsTemplateFileName)
{
    firstPage();
    p.wizard.majortypestring = "gantt";
    p.wizard.minortypestring = "Gantt Step By Step";
    // The path is decided while the type still holds its display text, and only then is the type
    // turned into a key. That is why the path is "standard", although "ganttstepbystep" as a key
    // would have led to "full".
    wizard::setsubcolumnsettings(p);
    EXPECT_EQ(p.wizard.wizardpath, "standard"); // the display text is no key of the table
    EXPECT_EQ(p.wizard.minortypestring, "ganttstepbystep");
    EXPECT_EQ(p.wizard.templatefilename, "ganttstepbystep.dya");
    p.wizard.majortypestring = "custom";
    // A custom name that already ends in ".dya" must not get the ending twice. It is only put in
    // lower case and loses its blank.
    p.wizard.minortypestring = "Board Review.dya";
    wizard::setsubcolumnsettings(p);
    EXPECT_EQ(p.wizard.templatefilename, "boardreview.dya");
}
