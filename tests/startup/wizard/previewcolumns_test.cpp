// The column page's preview shows the columns picked there as Finish builds them: the field's
// heading in the column the build puts it in, and nothing left of a field taken back.
#include "common/text.h"
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizardfixture.h"

#include <algorithm>

using wizardtest::WizardTest;

namespace {

const platform::drayline::ChartDocument& documentOf(Program& p)
{
    return dynamic_cast<platform::drayline::ChartEngine&>(*p.startup.objdraywizard).document();
}

} // namespace

TEST_F(WizardTest, TheColumnPagesPreviewShowsThePickedColumnsAsFinishBuildsThem)
{
    settings.set("msprojectfilename", wizardtest::examplePlan);
    settings.set("powerpoint", "no");
    settings.set("majortypestring", "gantt");
    settings.set("ptemplatename", "basicgantt");
    ASSERT_FALSE(ends([&] { startup::main(p); }));
    user.click(wizard::ChartTypes(p).Next);
    auto& page = wizard::choosecolumns(p);
    ASSERT_TRUE(page.visible());
    // The Basic Gantt sets up columns 1 to 3 and 11 itself; the second right box is free.
    auto& box = page.columnright2;
    ASSERT_TRUE(box.enabled());
    ASSERT_FALSE(page.columnright1.enabled());
    const std::string before = page.picture1.picture()->bytes;
    auto pick = [&](const std::string& entry) {
        user.dropDown(box);
        const auto& entries = box.entries();
        // As the list spells it ("Baseline  Cost").
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const std::string& e) {
            return common::keyOf(e) == common::keyOf(entry);
        });
        ASSERT_NE(at, entries.end()) << entry;
        user.choose(box, static_cast<int>(at - entries.begin()));
    };
    pick("Baseline Cost");
    const auto& column = documentOf(p).columns[11]; // chart column 12, beside the template's 11
    EXPECT_EQ(column.heading1 + "|" + column.heading2, "Baseline|Cost");
    EXPECT_EQ(column.width, 1.0);
    EXPECT_FALSE(column.hidden);
    EXPECT_TRUE(page.picture1.picture()->bytes != before) << "the preview was not drawn again";

    // Taken back, the column is gone from the preview again.
    pick("none");
    EXPECT_EQ(documentOf(p).columns[11].width, 0.0);
    EXPECT_TRUE(page.picture1.picture()->bytes == before) << "the preview keeps the column";

    // Picked again and built: the chart heads the column as its preview did.
    pick("Baseline Cost");
    user.click(page.Next);
    for (int step = 0; step < 4; ++step) {
        const auto shown = shownPages();
        ASSERT_EQ(shown.size(), 1u);
        auto* shownPage = dynamic_cast<wizard::WizardPage*>(wizard::pageNamed(p, shown.front()));
        ASSERT_NE(shownPage, nullptr);
        if (shown.front() == "FinalOptions2") {
            ends([&] { user.click(shownPage->Finish); });
            break;
        }
        user.click(shownPage->Next);
    }
    const auto& built = documentOf(p).columns[11];
    EXPECT_EQ(built.heading1 + "|" + built.heading2, "Baseline|Cost");
    EXPECT_EQ(built.width, 1.0);
}
