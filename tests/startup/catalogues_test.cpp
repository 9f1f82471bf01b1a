/*
 * Checks the look-up tables that start-up fills and the functions that read them: chart type
 * names, field lists, code titles and the fields behind template column tags. The chart type tests
 * call free functions and need no program. The others share a fixture whose program keeps its
 * tables in p.startup, so a test first fills a table, from the set-up calls, a stored setting or a
 * text of its own, and then looks names up in it. Most cases are about spelling: letter case and
 * blanks must not matter to a look-up, while the stored display names keep theirs.
 */
#include "common/text.h"
#include "platform/scripted/memorysettings.h"
#include "program/program.h"
#include "startup/charttypenames.h"
#include "startup/codenames.h"
#include "startup/fieldlists.h"
#include "startup/registry.h"
#include "wizard/wizardservices.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Members are built in the order they are declared, so p is constructed on services before the
// constructor body puts the settings into it. The tests that store a code table rely on p reaching
// the settings that way. Destruction runs in reverse, so p goes first.
struct CataloguesTest : ::testing::Test {
    CataloguesTest() { services.settings = &settings; }
    void buildLists()
    {
        startup::setupenterprisefields(p);
        startup::setupnumberfields(p);
        startup::setupdatefields(p);
    }
    platform::scripted::MemorySettings settings;
    platform::Services services;
    Program p{services};
};

} // namespace

TEST(ChartTypeNames, EveryKeyGivesItsDisplayNameAndTheNameGivesTheKey)
{
    auto table = startup::charttypenames();
    EXPECT_EQ(table.size(), 99u);
    std::set<std::string> keys;
    for (const auto& row : table) {
        // A copy, because GetFullUpperCaseText rewrites its argument to the key form as well as
        // returning the display name.
        std::string key = row.key;
        EXPECT_EQ(startup::GetFullUpperCaseText(key).toText(), row.displayName) << row.key;
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
        std::string fromName = row.displayName;
        // The one key its display name does not lead back to: "Finish Dates Plus Cost" becomes
        // "finishdatespluscost", which is no key, so the result is empty although the argument has
        // still been rewritten.
        if (std::string(row.key) == "finishdates+cost") {
            EXPECT_EQ(startup::GetFullUpperCaseText(fromName).toText(), "");
            EXPECT_EQ(fromName, "finishdatespluscost");
        } else {
            EXPECT_EQ(startup::GetFullUpperCaseText(fromName).toText(), row.displayName) << row.displayName;
            EXPECT_EQ(fromName, row.key);
        }
    }
}

TEST(ChartTypeNames, KeysInAnyFormAreNormalisedInPlace)
{
    struct Case {
        std::string key;
        std::string display;
        std::string normalised;
    };
    // Normalising drops blanks and letter case but keeps the plus sign. An unknown key such as
    // "costaccountplan" gives an empty display name and stays as it was.
    for (const Case& c : std::vector<Case>{
             {"Gantt Step By Step", "Gantt Step By Step", "ganttstepbystep"},
             {"GANTT STEP BY STEP", "Gantt Step By Step", "ganttstepbystep"},
             {"ganttstepbystep", "Gantt Step By Step", "ganttstepbystep"},
             {"earned value", "Earned Value", "earnedvalue"},
             {"Multiple Projects To Do List", "Multiple Projects To Do List", "multipleprojectstodolist"},
             {"Finish Dates+Cost", "Finish Dates Plus Cost", "finishdates+cost"},
             {"costaccountplan", "", "costaccountplan"},
             {"", "", ""},
         }) {
        std::string key = c.key;
        EXPECT_EQ(startup::GetFullUpperCaseText(key).toText(), c.display) << c.key;
        EXPECT_EQ(key, c.normalised) << c.key;
    }
}

TEST_F(CataloguesTest, FieldListsHoldTheirNamesInTheirSlots)
{
    startup::setupenterprisefields(p);
    // Taken before the number and date lists are built, so that the comparison below would show a
    // key form written by either of them.
    const auto normalizedAfterFullList = p.startup.normalizedfields;
    startup::setupnumberfields(p);
    startup::setupdatefields(p);
    const auto& s = p.startup;

    EXPECT_EQ(s.enterprisefields[0], "none");
    // The doubled blank here and the trailing one in "Assignment " belong to the stored names;
    // only the key form loses them.
    EXPECT_EQ(s.enterprisefields[5], "Actual  Finish");
    EXPECT_EQ(s.normalizedfields[5], "actualfinish");
    EXPECT_EQ(s.enterprisefields[11], "Assignment ");
    EXPECT_EQ(s.enterprisefields[651], "special");
    EXPECT_EQ(s.enterprisefields[652], "");
    EXPECT_EQ(s.datefields[88], "Start 9");
    EXPECT_EQ(s.datefields[89], "");
    EXPECT_EQ(s.numberfields[3], "Actual overtimeWork");
    EXPECT_EQ(s.numberfields[56], "VAC");
    EXPECT_EQ(s.numberfields[57], "");
    // Only the full list writes key forms.
    EXPECT_EQ(s.normalizedfields, normalizedAfterFullList);

    std::set<std::string> names;
    // Slots 0 to 651 are in use, 652 names in all. Uniqueness is tested on the exact spelling, not
    // on the key form.
    for (int i = 0; i <= 651; ++i) {
        EXPECT_TRUE(names.insert(s.enterprisefields[i]).second) << "twice: " << s.enterprisefields[i];
        EXPECT_EQ(s.normalizedfields[i], common::keyOf(s.enterprisefields[i])) << i;
    }
    EXPECT_NE(s.normalizedfields[1], common::keyOf("Percent Complete"));
}

TEST_F(CataloguesTest, BuildingAListAgainChangesNothing)
{
    buildLists();
    const auto full = p.startup.enterprisefields;
    const auto normalized = p.startup.normalizedfields;
    const auto numbers = p.startup.numberfields;
    // Only the number list is built a second time; the other two comparisons show that this leaves
    // the full list and its key forms alone.
    startup::setupnumberfields(p);
    EXPECT_EQ(p.startup.numberfields, numbers);
    EXPECT_EQ(p.startup.enterprisefields, full);
    EXPECT_EQ(p.startup.normalizedfields, normalized);
}

TEST_F(CataloguesTest, DateFieldsAreRecognisedInKeyForm)
{
    buildLists();
    struct Case {
        const char* name;
        bool isDate;
    };
    // "Start 9" sits in the last used slot, 88, so "Start 10" must fail. The empty name must fail
    // too, although the slot after the last one holds an empty string.
    for (const Case& c : {Case{"Early Start", true},
                          {"earlystart", true},
                          {"EARLY START", true},
                          {" Early   Start ", true},
                          {"Start 9", true},
                          {"Baseline Deliverable Finish", true},
                          {"Actual Finish", true},
                          {"Start 10", false},
                          {"Stop", false},
                          {"none", false},
                          {"ID", false},
                          {"Cost", false},
                          {"", false}}) {
        EXPECT_EQ(startup::isavaliddatefield(p, c.name), c.isDate) << c.name;
    }
}

// The dialog writes CR LF; a settings file edited by hand holds bare line feeds, or both.
TEST_F(CataloguesTest, CodeNamesAreSplitAtLineBreaksAndTheFirstBlank)
{
    for (const char* table : {"A1 Design phase\r\nb2 Build\r\nA1 Second title\r\nlonely\r\n",
                              "A1 Design phase\nb2 Build\nA1 Second title\nlonely\n",
                              "A1 Design phase\nb2 Build\r\nA1 Second title\nlonely\r\n"}) {
        SCOPED_TRACE(table);
        settings.set("DynamicCodeNames", table);
        startup::readdynamiccodenames2(p);
        EXPECT_EQ(p.startup.codenamecount, 4);
        struct Case {
            const char* code;
            const char* title;
        };
        // Look-ups ignore letter case, and of the two A1 lines the first gives the title. "lonely"
        // has no blank to split at, so its line is stored with an empty code and finds no title.
        for (const Case& c : {Case{"a1", "Design phase"}, {"B2", "Build"}, {"c3", ""}, {"lonely", ""}}) {
            EXPECT_EQ(startup::getcodetitle(p, c.code), c.title) << c.code;
        }
        EXPECT_EQ(p.startup.codenamecodes[3], "");
        EXPECT_EQ(p.startup.codenametitles[4], ""); // the line after the final line break
    }
}

TEST_F(CataloguesTest, CodeNamesWithoutAStoredTableGiveNoTitles)
{
    startup::readdynamiccodenames2(p);
    EXPECT_EQ(p.startup.codenamecount, 0);
    EXPECT_EQ(startup::getcodetitle(p, "A1"), "");
}

TEST_F(CataloguesTest, CodeNamesBeyondThreeHundredLinesKeepTheirTitles)
{
    std::string text;
    // The break goes before each line but the first, so nothing follows the last one: 401 lines,
    // numbered 0 to 400, and a count of 400.
    for (int i = 0; i <= 400; ++i)
        text += (i ? "\r\n" : "") + ("C" + std::to_string(i)) + " Title " + std::to_string(i);
    startup::gettitles2(p, text);
    EXPECT_EQ(p.startup.codenamecount, 400);
    EXPECT_EQ(startup::getcodetitle(p, "c300"), "Title 300");
    EXPECT_EQ(startup::getcodetitle(p, "c400"), "Title 400");
}

TEST_F(CataloguesTest, TemplateColumnTagsGiveTheFieldsDisplayName)
{
    buildLists();
    struct Case {
        const char* tag;
        const char* field;
    };
    // The answer is the stored spelling, so "actualfinish" comes back with its doubled blank. An
    // empty tag and an unknown one both give "none", the name in slot 0.
    for (const Case& c : {Case{"", "none"},
                          {"actualfinish", "Actual  Finish"},
                          {"Baseline 1 Cost", "Baseline 1 Cost"},
                          {"%complete", "% Complete"},
                          {"special", "special"},
                          {"nosuchfield", "none"}}) {
        EXPECT_EQ(wizard::getprojectfield(p, c.tag), c.field) << c.tag;
    }
}
