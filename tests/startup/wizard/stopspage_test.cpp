// The stoplight column page keeps the fields picked under each comparison mode: switching to
// another mode and back shows them again, and the page's save stores them.
#include "wizard/stopspage.h"
#include "wizardfixture.h"

#include <string>

using wizardtest::WizardTest;

TEST_F(WizardTest, EachModeShowsTheFieldsPickedUnderItAfterASwitch)
{
    firstPage();
    auto& page = wizard::stops(p);
    page.show();
    ASSERT_TRUE(user.click(page.Stoplight));
    ASSERT_TRUE(user.click(page.CompareTwoNumberColumns));
    ASSERT_GT(page.stoplightA.listCount(), 6);
    ASSERT_TRUE(user.choose(page.stoplightA, 3));
    ASSERT_TRUE(user.choose(page.stoplightB, 6));
    const std::string numberA = page.stoplightA.text(), numberB = page.stoplightB.text();
    ASSERT_NE(numberA, numberB);

    ASSERT_TRUE(user.click(page.CompareTwoDateColumns));
    ASSERT_GT(page.stoplightA.listCount(), 6);
    ASSERT_TRUE(user.choose(page.stoplightA, 2));
    ASSERT_TRUE(user.choose(page.stoplightB, 5));
    const std::string dateA = page.stoplightA.text(), dateB = page.stoplightB.text();
    EXPECT_NE(dateA, numberA);

    ASSERT_TRUE(user.click(page.CompareTwoNumberColumns));
    EXPECT_EQ(page.stoplightA.text(), numberA);
    EXPECT_EQ(page.stoplightB.text(), numberB);
    ASSERT_TRUE(user.click(page.CompareTwoDateColumns));
    EXPECT_EQ(page.stoplightA.text(), dateA);
    EXPECT_EQ(page.stoplightB.text(), dateB);

    // The single number mode shows the first number field picked under the two-number mode.
    ASSERT_TRUE(user.click(page.SingleNumber));
    EXPECT_EQ(page.stoplightA.text(), numberA);
    // What the page stores: both modes' picks.
    ASSERT_TRUE(user.click(page.CompareTwoDateColumns));
    page.savestoplightsettings();
    EXPECT_EQ(settings.get("stoplightnumberfieldA"), numberA);
    EXPECT_EQ(settings.get("stoplightnumberfieldB"), numberB);
    EXPECT_EQ(settings.get("stoplightdatefieldA"), dateA);
    EXPECT_EQ(settings.get("stoplightdatefieldB"), dateB);
}
