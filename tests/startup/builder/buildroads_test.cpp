// The two roads into the chart driver: the unattended custom build and the wizard's Finish.
#include "buildharness.h"

#include "startup/startup.h"

#include <gtest/gtest.h>

namespace {

using buildtest::Harness;
using Names = std::vector<std::string>;

const Names planLines = {"Design",      "Draft plans", "Review",  "Site work",
                         "Foundations", "Footings",    "Handover"};

TEST(BuildRoads, TheUnattendedCustomBuildPutsOutThePlanAndKeepsTheChart)
{
    Harness h;
    h.settings.set("ProjectInterfaceType", "msprojectcustom");
    h.settings.set("invokedfrom", "msprojectcustom");
    h.settings.set("MSProjectFileName2", buildtest::fixture("driver-tasks.xml"));
    h.settings.set("customprojecttemplate", buildtest::systemFolder() + "msp/basicgantt.dya");
    h.settings.set("majortypestring", "gantt");
    h.p.wizard.minortypestring = "basicgantt";
    EXPECT_THROW(startup::DRLMain(h.p), common::ProgramEnd);

    EXPECT_EQ(h.names(), planLines);
    EXPECT_EQ(h.celltag(4, 1), "15");
    EXPECT_EQ(h.document().scheduleTag.rfind("Refreshable,", 0), 0u);
    EXPECT_EQ(h.desktop.statusTexts.back(), "Import Complete");
    EXPECT_TRUE(h.engine().session().keepOpen);
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
}

TEST(BuildRoads, FinishOnTheWizardBuildsOnTheWizardChart)
{
    Harness h;
    h.settings.set("MSProjectFileName", buildtest::fixture("driver-tasks.xml"));
    h.p.wizard.majortypestring = "gantt";
    h.p.wizard.minortypestring = "basicgantt";
    h.p.wizard.taskfilterfield = "Flag1";
    EXPECT_THROW(startup::StartDRL(h.p), common::ProgramEnd);

    EXPECT_EQ(h.names(), (Names{"Design", "Review", "Handover"}));
    EXPECT_EQ(h.desktop.statusTexts.back(), "Import Complete");
    EXPECT_TRUE(h.engine().session().keepOpen);
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
}

// A Finish whose plan does not open builds nothing, so it keeps nothing: the chart open then is
// the type's empty template, which must not take the place of the user's last chart.
TEST(BuildRoads, AFinishWhosePlanDoesNotOpenKeepsNoChart)
{
    Harness h;
    h.settings.set("MSProjectFileName", buildtest::fixture("no-such-plan.xml"));
    h.p.wizard.majortypestring = "gantt";
    h.p.wizard.minortypestring = "basicgantt";
    try {
        startup::StartDRL(h.p);
    } catch (const common::ProgramEnd& end) {
        EXPECT_NE(end.reason, common::EndReason::done);
    }

    EXPECT_FALSE(h.engine().session().keepOpen);
    ASSERT_FALSE(h.desktop.messages.empty());
    EXPECT_NE(h.desktop.messages.front().text.find("no-such-plan.xml"), std::string::npos)
        << h.desktop.messages.front().text;
}

} // namespace
