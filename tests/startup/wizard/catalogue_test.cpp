// The chart catalogue of the first page: each category's list and selection, the Custom category's
// templates, and the restore of the stored choice.
#include "common/text.h"
#include "front/catalogue.h"
#include "wizard/catalogue.h"
#include "wizardfixture.h"

#include <algorithm>

using wizardtest::WizardTest;
using Entries = std::vector<std::string>;

namespace {

// The full milestone list in the order shown. It serves both as the fallback for an unknown
// category and as a fixed reference for the command's listing.
const Entries milestone{"Finish Dates",      "Date Comparison",        "Zero Duration Tasks",
                        "Project Report",    "Finish Dates Rolled Up", "Finish Dates Plus Status",
                        "Finish Variance 2", "Scatter Chart"};
// The shorter list used when Custom has no templates. It is not a part of the milestone list: it
// adds Finish Dates Plus Cost, lacks Finish Variance 2 and Scatter Chart, and has its own order,
// which the vector comparison checks.
const Entries noTemplates{
    "Finish Dates",           "Date Comparison", "Zero Duration Tasks",   "Finish Dates Plus Status",
    "Finish Dates Plus Cost", "Project Report",  "Finish Dates Rolled Up"};

} // namespace

// Each row puts a category and a type straight into the wizard's state, has
// AddStringsToSubTypesList fill the page, and reads the result back from the controls.
TEST_F(WizardTest, EachCategoryListsItsTypesAndSelectsTheStoredTypeOrItsFirst)
{
    firstPage();
    struct Case {
        const char* category; // as majortypestring holds it: key or display text
        const char* type;     // minortypestring
        size_t entries;
        const char* shown;
        // Expected typelistrows, kept apart from the entry count because the two differ: stoplight
        // has 13 entries and 12 rows, earned value 11 and 12, status 9 and 6.
        int rows;
    };
    const std::vector<Case> cases{
        {"gantt", "ganttstepbystep", 9, "Gantt Step By Step", 9},
        {"Gantt", "nosuchtype", 9, "Basic Gantt", 9},
        // shown as the list spells the entry, though the display name reads "With"
        {"stoplight", "roadmapwithindicators", 13, "Roadmap with Indicators", 12},
        {"stoplightchart", "costvariance1", 13, "Cost Variance 1", 12},
        {"milestone", "datecomparison", 8, "Finish Dates", 8},
        {"summary", "spacesaver", 8, "Space Saver", 8},
        {"Earned Value", "cpispievfields", 11, "CPI SPI EV Fields", 12},
        {"earnedvalue", "evspipercentagebar", 11, "EV SPI Percentage Bar", 12},
        {"resource", "overallocated", 8, "Overallocated", 8},
        {"status", "costaccountplan", 9, "Status Stoplight", 6}, // no display name: the first entry
        {"dashboard", "dashboardchart5", 5, "Dashboard Chart 5", 5},
        {"Coded Summary", "codedsymbolswithslips", 4, "Coded Symbols with Slips", 4},
        {"special", "percentcompletebargraph", 3, "Percent Complete Bar Graph", 3},
    };
    for (const auto& c : cases) {
        p.wizard.majortypestring = c.category;
        p.wizard.minortypestring = c.type;
        auto& page = wizard::ChartTypes(p);
        // Disabled first, so that finding it enabled afterwards proves this call did it.
        page.Next.setEnabled(false);
        wizard::AddStringsToSubTypesList(p);
        EXPECT_EQ(page.MinorType.entries().size(), c.entries) << c.category;
        EXPECT_EQ(page.MinorType.text(), c.shown) << c.category;
        // The text is one of the entries, so the list keeps its place for the keys.
        ASSERT_GE(page.MinorType.listIndex(), 0) << c.category;
        EXPECT_EQ(page.MinorType.list(page.MinorType.listIndex()), c.shown) << c.category;
        EXPECT_EQ(page.typelistrows, c.rows) << c.category;
        EXPECT_EQ(page.Next.enabled(), true) << c.category;
        // The table names this category once by key and once by display text, so both spellings
        // must be tested for.
        const bool earnedValue =
            std::string(c.category) == "earnedvalue" || std::string(c.category) == "Earned Value";
        // Only the earned value rows check the alignment controls; the other rows say nothing
        // about whether these are visible.
        if (earnedValue) {
            EXPECT_TRUE(page.EV.visible());
            EXPECT_EQ(page.EV.entries(), (Entries{"Daily", "Weekly", "Monthly", "Quarterly"}));
            EXPECT_EQ(page.EV.text(), "Weekly");
            EXPECT_EQ(page.Evtext.caption(), "Alignment");
        }
    }
    // Falling back from an unknown type, as the nosuchtype row does, must stay silent.
    EXPECT_TRUE(desktop.messages.empty());
}

// Only the list falls back here. The unknown category stays in majortypestring, whereas the
// fallback from an empty Custom category rewrites it to milestone.
TEST_F(WizardTest, AnUnknownCategoryListsMilestoneAndLeavesNextAlone)
{
    auto& page = wizard::ChartTypes(p);
    page.Next.setEnabled(false);
    p.wizard.majortypestring = "nosuchcategory";
    p.wizard.minortypestring = "basicgantt";
    wizard::AddStringsToSubTypesList(p);
    EXPECT_EQ(page.MinorType.entries(), milestone);
    EXPECT_EQ(page.MinorType.text(), "Finish Dates");
    EXPECT_FALSE(page.Next.enabled());
    EXPECT_EQ(p.wizard.majortypestring, "nosuchcategory");
}

// The condition is on the type alone. While minortypestring equals savedminortypestring
// ("roadmap"), the category list follows majortypestring, even when that changes to codedsummary;
// once the type is compactgantt, the list keeps its text.
TEST_F(WizardTest, TheCategoryListShowsTheStoredCategoryOnlyForTheStoredType)
{
    firstPage();
    auto& page = wizard::ChartTypes(p);
    p.startup.savedminortypestring = "roadmap";
    p.wizard.majortypestring = "gantt";
    p.wizard.minortypestring = "roadmap";
    wizard::AddStringsToSubTypesList(p);
    EXPECT_EQ(page.MajorType.text(), "Gantt"); // as the list shows it
    p.wizard.majortypestring = "codedsummary";
    wizard::AddStringsToSubTypesList(p);
    EXPECT_EQ(page.MajorType.text(), "Coded Summary");
    p.wizard.majortypestring = "gantt";
    // A text that differs from the stored gantt, so that a list left alone can be told from one
    // set again.
    page.MajorType.setText("Summary");
    p.wizard.minortypestring = "compactgantt";
    wizard::AddStringsToSubTypesList(p);
    EXPECT_EQ(page.MajorType.text(), "Summary");
}

TEST_F(WizardTest, TheCustomCategoryListsTheTemplatesFileNames)
{
    firstPage();
    struct Case {
        const char* templates;
        int count;
        Entries listed;
    };
    // The templates are one string with a bar between paths, and the count decides how many are
    // listed: "C:\charts\One.dya|D:\Two.dya" with a count of 1 gives only One.dya. The file name
    // is what follows the last backslash or slash, and an empty field still takes up an entry.
    const std::vector<Case> cases{
        {"C:\\charts\\Board Review.dya|", 1, {"Board Review.dya"}},
        {"C:\\charts\\One.dya|D:\\Two.dya", 1, {"One.dya"}},
        {"C:\\charts\\One.dya|/home/planner/Two.dya|", 2, {"One.dya", "Two.dya"}},
        {"plain.dya|", 1, {"plain.dya"}},
        {"|C:\\x\\Next.dya|", 2, {"", "Next.dya"}},
    };
    for (const auto& c : cases) {
        auto& page = wizard::ChartTypes(p);
        p.startup.customtemplates = c.templates;
        p.startup.customtemplatecount = c.count;
        p.wizard.majortypestring = "custom";
        // The last listed name is the stored type, so in the rows with two entries the selection
        // must follow the stored type and not simply take the first.
        p.wizard.minortypestring = c.listed.back();
        wizard::AddStringsToSubTypesList(p);
        EXPECT_EQ(page.MinorType.entries(), c.listed) << c.templates;
        EXPECT_EQ(page.MinorType.text(), c.listed.back()) << c.templates;
        // Unlike the built-in categories above, listing templates does not leave Next enabled.
        EXPECT_FALSE(page.Next.enabled()) << c.templates;
        EXPECT_EQ(page.typelistrows, c.count) << c.templates;
        // The list shows file names only, so the full path is kept beside it in
        // customtemplatepaths under the same index.
        EXPECT_EQ(page.customtemplatepaths[0], common::split(c.templates, "|")[0]);
    }
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(WizardTest, NoCustomTemplatesFallsBackToMilestoneWithTheMessageOnlyOutsideTheStart)
{
    firstPage();
    for (bool startingUp : {true, false}) {
        // Cleared on each pass, since the second one counts exactly one message.
        desktop.messages.clear();
        auto& page = wizard::ChartTypes(p);
        p.startup.startingup = startingUp;
        p.startup.customtemplates = "none";
        p.startup.customtemplatecount = 0;
        // Set again on each pass because the call overwrites both strings with milestone and
        // finishdates.
        p.wizard.majortypestring = "Custom";
        p.wizard.minortypestring = "whatever.dya";
        page.Next.setEnabled(false);
        wizard::AddStringsToSubTypesList(p);
        EXPECT_EQ(page.MinorType.entries(), noTemplates);
        EXPECT_EQ(page.MinorType.text(), "Finish Dates");
        EXPECT_EQ(page.MajorType.text(), "Milestone");
        EXPECT_EQ(p.wizard.majortypestring, "milestone");
        EXPECT_EQ(p.wizard.minortypestring, "finishdates");
        EXPECT_TRUE(page.Next.enabled());
        // The row count is 9 although this list has only seven entries.
        EXPECT_EQ(page.typelistrows, 9);
        if (startingUp) {
            EXPECT_TRUE(desktop.messages.empty());
        } else {
            ASSERT_EQ(desktop.messages.size(), 1u);
            EXPECT_EQ(desktop.messages[0].text, "No Custom Templates Are Defined Yet");
            EXPECT_EQ(desktop.messages[0].title, "Drayline Project Interface");
        }
    }
}

// Outside the start, setcomboboxes takes the category from the majortypestring setting and the
// type from ptemplatename, then sets the texts of the two lists.
TEST_F(WizardTest, TheStoredChoiceIsRestoredByTheRestoreTable)
{
    struct Case {
        const char* major;
        const char* minor;
        const char* majorShown; // nullptr: the category list is left as it was
        const char* minorShown;
    };
    // An unknown type falls back within its category: gantt with nosuchtype shows Basic Gantt. The
    // pairs with status, special and codedsummary end at Milestone and Finish Dates. The spellings
    // are the restore's own: coded is matched where codedsummary is not, and Roadmap With
    // Indicators has a capital W that the first page's list lacks.
    const std::vector<Case> cases{
        {"resource", "overallocated", "Resource", "Overallocated"},
        {"stoplight", "roadmapwithindicators", nullptr, "Roadmap With Indicators"},
        {"stoplight", "nosuchtype", nullptr, "Stoplight Indicators"},
        {"gantt", "colorcodedrollup2", "Gantt", "Color Coded Rollup 2"},
        {"gantt", "nosuchtype", "Gantt", "Basic Gantt"},
        {"milestone", "finishdates+cost", "Milestone", "Finish Dates Plus Cost"},
        {"performance", "workremaining", "Performance", "Work Remaining"},
        {"coded", "codedpresentationtimeline", "Coded Summary", "Coded Presentation Timeline"},
        {"dashboard", "dashboardchart8", nullptr, "Dashboard Chart 8"},
        {"status", "statusline", "Milestone", "Finish Dates"},
        {"special", "finishvariance", "Milestone", "Finish Dates"},
        {"codedsummary", "dynamicrollup", "Milestone", "Finish Dates"},
        {"Gantt", "basicgantt", "Gantt", "Basic Gantt"}, // the stored category is lower-cased first
    };
    // With startingup false the stored settings are read; the test after this one covers the other
    // branch.
    p.startup.startingup = false;
    for (const auto& c : cases) {
        settings.set("majortypestring", c.major);
        settings.set("ptemplatename", c.minor);
        auto& page = wizard::ChartTypes(p);
        // A marker that no category uses, so that a row with a null majorShown can prove the
        // category list was not touched.
        page.MajorType.setText("(before)");
        wizard::setcomboboxes(p);
        EXPECT_EQ(page.MajorType.text(), c.majorShown ? c.majorShown : "(before)")
            << c.major << " " << c.minor;
        EXPECT_EQ(page.MinorType.text(), c.minorShown) << c.major << " " << c.minor;
        // The state keeps the key of the stored type even when the page shows a fallback: for
        // gantt with nosuchtype it stays nosuchtype while Basic Gantt is displayed.
        EXPECT_EQ(p.wizard.minortypestring, common::keyOf(c.minor)) << c.major << " " << c.minor;
    }
    // For Custom the text comes from customptemplatename, as a full path; the ptemplatename left
    // by the last row plays no part.
    settings.set("majortypestring", "Custom");
    p.wizard.customptemplatename = "C:\\charts\\Board Review.dya";
    wizard::setcomboboxes(p);
    EXPECT_EQ(wizard::ChartTypes(p).MinorType.text(), "C:\\charts\\Board Review.dya");
}

TEST_F(WizardTest, DuringTheStartTheLoadedChoiceIsRestoredWithoutReadingTheStore)
{
    // The store is given a category that conflicts with the loaded one, so showing Compact Gantt
    // proves that the loaded values were used.
    settings.set("majortypestring", "resource");
    p.startup.startingup = true;
    p.wizard.majortypestring = "summary";
    p.wizard.minortypestring = "compactgantt";
    wizard::setcomboboxes(p);
    EXPECT_EQ(wizard::ChartTypes(p).MinorType.text(), "Compact Gantt");
}

// A plain name becomes its key by lower-casing and dropping the spaces, as Gantt Step By Step
// gives ganttstepbystep. Finish Dates Plus Cost is the exception: its key has a plus sign in place
// of the word.
TEST(Catalogue, FinishDatesPlusCostIsHandedOnUnderTheKeyTheProgramKnows)
{
    EXPECT_EQ(wizard::typeKeyOf("Finish Dates Plus Cost"), "finishdates+cost");
    EXPECT_EQ(wizard::typeKeyOf("Gantt Step By Step"), "ganttstepbystep");
}

// `drayline types` lists what the first page lists: each category's entries, in order and as
// spelt there, a type that two lists offer under both.
TEST_F(WizardTest, TheCommandListsEachCategoryAsTheFirstPageListsIt)
{
    auto& page = firstPage();
    page.show();
    const auto listed = front::listedTypes(wizardtest::systemFolder, false);
    size_t categoriesSeen = 0;
    const Entries categories = page.MajorType.entries();
    for (size_t at = 0; at < categories.size(); ++at) {
        const std::string& category = categories[at];
        // Custom lists the user's own templates, so it is left out of the comparison with the
        // command.
        if (category == "Custom") continue;
        // Choosing the entry as a user would makes the page refill its type list, which is then
        // compared with the command's list for that category.
        ASSERT_TRUE(user.choose(page.MajorType, static_cast<int>(at))) << category;
        Entries names;
        for (const auto& type : listed)
            if (type.category == common::keyOf(category)) names.push_back(type.name);
        EXPECT_EQ(names, page.MinorType.entries()) << category;
        ++categoriesSeen;
    }
    // Guards the loop itself: with fewer categories on the page, the comparisons above would pass
    // without having covered them all.
    EXPECT_EQ(categoriesSeen, 10u);
    // Compared with the fixed list as well, since the page and the command could otherwise change
    // together unnoticed.
    Entries milestoneListed;
    for (const auto& type : listed)
        if (type.category == "milestone") milestoneListed.push_back(type.name);
    EXPECT_EQ(milestoneListed, milestone);
    // Finish Dates Plus Status is also in the milestone list, so finding its key under stoplight
    // shows that a type offered by two lists is reported under both.
    const auto stoplightHasIt = std::any_of(listed.begin(), listed.end(), [](const front::ListedType& type) {
        return type.category == "stoplight" && type.key == "finishdatesplusstatus";
    });
    EXPECT_TRUE(stoplightHasIt);
}

// Two keys of one name are most often two keys of one chart (the same arm from the same template):
// the later line says which key it is the chart of, and neither calls the other a chart of the same
// name only.
TEST(Catalogue, KeysThatShareANameSayWhichOtherKeyHasIt)
{
    const auto listed = front::listedTypes(wizardtest::systemFolder, true);
    // Returns a copy of the first entry with that key. The key must be in the list, because the
    // result of the search is dereferenced without a check.
    const auto line = [&](const std::string& key) {
        return *std::find_if(listed.begin(), listed.end(), [&](const auto& type) { return type.key == key; });
    };
    EXPECT_EQ(line("datecomparison1").name, "Date Comparison");
    // The reference runs one way: datecomparison1 names datecomparison, while datecomparison
    // itself names none.
    EXPECT_EQ(line("datecomparison1").sameChartAs, "datecomparison");
    EXPECT_EQ(line("datecomparison").sameChartAs, "");
    EXPECT_EQ(line("projectdashboard0").sameChartAs, "dashboardchart6");
    EXPECT_EQ(line("cdsywslps").sameChartAs, "codedsymbolswithslips");
    // sameName must stay empty for both keys of such a pair, and for basicgantt too, so that a
    // shared chart is reported only through sameChartAs.
    for (const char* key :
         {"datecomparison", "datecomparison1", "dashboardchart6", "cdsywslps", "basicgantt"})
        EXPECT_TRUE(line(key).sameName.empty()) << key;
}
