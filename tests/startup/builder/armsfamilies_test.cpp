// The chart types of the task chart families and the resource charts: each key reaches its arm,
// the arm leaves its settings for its builder.
#include "armsbuild.h"

#include "builder/dispatch.h"
#include "builder/dispatchrows.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using buildtest::Harness;

struct SettingsCase {
    const char* key;
    bool customTemplate;
    std::string wizardpath;
    int maxoutlinelevel;
    int autodateheadings;
    bool chartrefreshable;
};

// What each arm leaves set for its builder, on the program's template and on the user's own.
TEST(FamilyAndResourceArms, ArmsLeaveTheirSettingsForTheBuilder)
{
    const SettingsCase cases[] = {
        {"compactgantt", false, "short", 20, 1, true},
        {"percentcompletebargraph", false, "standard", 20, 0, true},
        {"dynamicrollup", false, "standard", 20, 1, false},
        // The rollups' builder sets the outline limit 2 whatever the arm left (1 on a custom template).
        {"colorcodedrollup1", false, "standard", 2, 1, true},
        {"colorcodedrollup2", true, "standard", 2, 0, true},
        {"combination", true, "standard", 1, 0, true},
        {"resourcesummary", false, "nocolumns", 20, 1, true},
        {"singleresource", false, "nocolumns", 20, 1, true},
        {"tasksbyresource", false, "nocolumns", 20, 1, true},
        {"tasksbyresource2", false, "nocolumns", 20, 1, true},
        {"tasksbyresourcedetailed", false, "standard", 20, 1, true},
        {"workvariance", false, "standard", 20, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, c.key, c.customTemplate));
        EXPECT_EQ(h.p.wizard.wizardpath, c.wizardpath);
        EXPECT_EQ(h.p.wizard.maxoutlinelevel, c.maxoutlinelevel);
        EXPECT_EQ(h.p.builder.autodateheadings, c.autodateheadings);
        EXPECT_EQ(h.p.builder.chartrefreshable, c.chartrefreshable);
    }
}

// The custom finish-date arms adapt the template's toolbox before the builder runs.
TEST(FamilyAndResourceArms, CustomFinishDatesPlusStatusAdaptsTheTemplate)
{
    Harness h;
    ASSERT_TRUE(armstest::buildtype(h, "finishdatesplusstatus", true));
    EXPECT_EQ(h.document().toolboxSymbols.at(27).shape, 70);
    EXPECT_EQ(h.document().columns[1].heading1, "Status");
    EXPECT_FALSE(h.document().automaticDependencies);
}

// The code-name table is read before the coded timeline's builder runs.
TEST(FamilyAndResourceArms, CodedTimelineReadsTheCodeNamesFirst)
{
    Harness h;
    h.settings.set("DynamicCodeNames", "A1 Design phase\r\nb2 Build");
    ASSERT_TRUE(armstest::buildtype(h, "codedpresentationtimeline"));
    EXPECT_EQ(h.p.startup.codenamecount, 1);
}

// The table is assembled from the row groups: a key named by two groups would lose one arm.
TEST(DispatchRows, NoKeyIsNamedByTwoGroups)
{
    std::map<std::string, int> groupsOfKey;
    for (const auto& group : {builder::ganttrows(), builder::tasklooprows(), builder::earnedvaluerows(),
                              builder::familyrows(), builder::resourcerows()})
        for (const auto& row : group)
            ++groupsOfKey[std::string(row.key)];
    for (const auto& [key, groups] : groupsOfKey)
        EXPECT_EQ(groups, 1) << key;
}

} // namespace
