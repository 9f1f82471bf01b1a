// The data graph page's preview keeps what it asked of the plan while the plan is open: a field
// chosen again shows its own values, never those of the field chosen in between, and a page held
// over from another plan shows the plan now open.
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizard/choosecolumnspage.h"
#include "wizard/datagraphpages.h"
#include "wizard/symbologypages.h"
#include "wizardfixture.h"

#include <algorithm>
#include <map>
#include <string>

using wizardtest::WizardTest;

namespace {

using Values = platform::drayline::PeriodValues;

struct GraphPreviewTest : WizardTest {
    // The wizard on the example plan, at the first data graph page with graph 1 shown.
    wizard::DatagraphsPage& graphPage()
    {
        settings.set("msprojectfilename", wizardtest::examplePlan);
        settings.set("powerpoint", "no");
        settings.set("majortypestring", "gantt");
        settings.set("minortypestring", "ganttstepbystep");
        EXPECT_FALSE(ends([&] { startup::main(p); }));
        user.click(wizard::ChartTypes(p).Next);
        user.click(wizard::choosecolumns(p).Next);
        user.click(wizard::ChooseSymbology(p).Next);
        auto& page = wizard::Datagraphs(p);
        EXPECT_TRUE(page.visible());
        user.click(page.ShowGraph1);
        return page;
    }
    // The preview's values of `name` once it is chosen in the first row.
    Values shownAfterChoosing(wizard::DatagraphsPage& page, const std::string& name)
    {
        const auto& entries = page.first.entries();
        const auto at = std::find(entries.begin(), entries.end(), name);
        EXPECT_NE(at, entries.end()) << name;
        user.choose(page.first, static_cast<int>(at - entries.begin()));
        const auto& doc = dynamic_cast<platform::drayline::ChartEngine&>(*p.startup.objdraywizard).document();
        for (const auto& set : doc.valueSets)
            if (set.name == name) return set.values;
        ADD_FAILURE() << "no value set " << name << " on the preview";
        return {};
    }
};

TEST_F(GraphPreviewTest, AFieldChosenAgainShowsItsOwnValues)
{
    auto& page = graphPage();
    const Values cost = shownAfterChoosing(page, "Cost");
    const Values actual = shownAfterChoosing(page, "Actual Cost");
    ASSERT_FALSE(cost.empty());
    ASSERT_FALSE(actual.empty());
    ASSERT_NE(cost, actual) << "the plan's cost and actual cost must differ for this to show anything";
    EXPECT_EQ(shownAfterChoosing(page, "Cost"), cost);
    EXPECT_EQ(shownAfterChoosing(page, "Actual Cost"), actual);
}

TEST_F(GraphPreviewTest, ValuesKeptOfAnotherPlanAreNotShown)
{
    auto& page = graphPage();
    const Values cost = shownAfterChoosing(page, "Cost");
    ASSERT_FALSE(cost.empty());
    // The values kept as if a plan open before had shown them: the plan open now is asked again.
    auto other = std::make_shared<int>(0);
    page.previewplanvalues.plan = std::shared_ptr<platform::Project>(other, nullptr);
    page.previewplanvalues.weekly["Cost"] = std::vector<double>(cost.size(), 12345.0);
    shownAfterChoosing(page, "Actual Cost");
    EXPECT_EQ(shownAfterChoosing(page, "Cost"), cost);
}

} // namespace
