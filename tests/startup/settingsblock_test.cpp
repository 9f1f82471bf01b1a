/*
 * Exercises startup::getsetregistrysettings, which moves settings between a store of texts and the
 * fields of a Program: mode 1 loads and mode 2 saves. The tests put texts in an in-memory store,
 * load, and compare the wizard, builder and startup fields; one saves first and then loads into a
 * second Program on the same store. The table tests build a new store and Program for each row, so
 * no row sees what another left behind.
 */
#include "platform/scripted/memorysettings.h"
#include "program/program.h"
#include "startup/settingsblock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Members are initialised in declaration order and before the constructor body, so p is built from
// services while its settings pointer is still to be assigned. The tests therefore depend on
// Program finding the store at load time, and services must stay declared above p.
struct SettingsBlockTest : ::testing::Test {
    SettingsBlockTest() { services.settings = &settings; }
    void load(Program& program) { startup::getsetregistrysettings(program, 1); }
    platform::scripted::MemorySettings settings;
    platform::Services services;
    Program p{services};
};

} // namespace

TEST_F(SettingsBlockTest, AFreshStoreGivesTheDefaults)
{
    load(p);
    EXPECT_EQ(p.builder.pagesizex, 11);
    EXPECT_EQ(p.builder.pagesizey, 8.5);
    EXPECT_EQ(p.wizard.papersizestring, "Letter Size(11 by 8.5 in)");
    EXPECT_EQ(p.wizard.whichsymbology, 1);
    EXPECT_EQ(p.wizard.graph1type, "line");
    EXPECT_EQ(p.wizard.graph2type, "line");
    // The position is the stored number plus 100, times 15: nothing stored gives 1500, and a
    // stored 20 gives 1800.
    EXPECT_EQ(p.startup.wizardleft, 100 * 15);
    EXPECT_EQ(p.startup.wizardtop, 100 * 15);
    EXPECT_EQ(p.wizard.majortypestring, "gantt");
    EXPECT_EQ(p.wizard.minortypestring, "ganttstepbystep");
    EXPECT_EQ(p.startup.savedminortypestring, "ganttstepbystep");
    EXPECT_EQ(p.wizard.verticalconnectorcolor, 16776960);
    EXPECT_EQ(p.wizard.bshowsummary, 1);
    EXPECT_EQ(p.wizard.bestfit, 0);
    EXPECT_FALSE(p.wizard.powerpointoption);
}

TEST_F(SettingsBlockTest, StoredTextsAreReadByTheirLeadingNumber)
{
    struct Case {
        const char* key;
        const char* stored;
        double expected;
        // Returning double lets one table cover numbers, flags and a text comparison, which
        // becomes 1 or 0.
        std::function<double(Program&)> read;
    };
    // Leading blanks are skipped and trailing letters ignored, so "3abc" gives 3. "abc" gives 0
    // here, not the default of 1. Case matters for powerpoint, while majortypestring is lowercased
    // on loading.
    const std::vector<Case> cases{
        {"pagesizex", " 8.5", 8.5, [](Program& q) { return q.builder.pagesizex; }},
        {"whichsymbology", "3abc", 3, [](Program& q) { return q.wizard.whichsymbology; }},
        {"whichsymbology", "abc", 0, [](Program& q) { return q.wizard.whichsymbology; }},
        {"Drayxpos", " 20", 120 * 15, [](Program& q) { return q.startup.wizardleft; }},
        {"powerpoint", "Yes", 0, [](Program& q) { return q.wizard.powerpointoption; }},
        {"powerpoint", "yes", 1, [](Program& q) { return q.wizard.powerpointoption; }},
        {"majortypestring", "Milestone", 0,
         [](Program& q) { return q.wizard.majortypestring == "milestone"; }},
    };
    for (const auto& c : cases) {
        platform::scripted::MemorySettings store;
        platform::Services os;
        os.settings = &store;
        Program program(os);
        store.set(c.key, c.stored);
        load(program);
        // This key's reader has already compared the text, so its result is checked as true and
        // the row's expected number is not used.
        if (std::string(c.key) == "majortypestring")
            EXPECT_TRUE(c.read(program)) << c.key;
        else
            EXPECT_EQ(c.read(program), c.expected) << c.key << " = " << c.stored;
    }
}

TEST_F(SettingsBlockTest, AValueThatIsNotANumberGivesItsDefaultAndTheRestStillLoads)
{
    struct Case {
        const char* key;
        const char* stored;
        std::function<double(Program&)> read;
        double expected;
    };
    // 40000, 99999 and -40000 lie outside the signed 16-bit range and give the defaults, whereas a
    // position may be larger: 5000 becomes 76500. For 1e9 it is the result, (1e9 + 100) * 15, that
    // no longer fits.
    const std::vector<Case> cases{
        {"Drayxpos", "left", [](Program& q) { return q.startup.wizardleft; }, 100 * 15},
        {"Drayypos", "", [](Program& q) { return q.startup.wizardtop; }, 100 * 15},
        {"Drayxpos", "5000", [](Program& q) { return q.startup.wizardleft; }, 5100 * 15}, // a second monitor
        {"Drayxpos", "1e9", [](Program& q) { return q.startup.wizardleft; }, 100 * 15},   // past 32 bits
        {"whichsymbology", "40000", [](Program& q) { return q.wizard.whichsymbology; }, 1},
        {"bestfit", "1e10", [](Program& q) { return q.wizard.bestfit; }, 0},
        {"shrink", "99999", [](Program& q) { return q.wizard.shrink; }, 0},
        {"bshowsummarybars", "-40000", [](Program& q) { return q.wizard.bshowsummary; }, 1},
        {"verticalConnectorColor", "red", [](Program& q) { return q.wizard.verticalconnectorcolor; },
         16776960},
        {"showdependencies", "yes", [](Program& q) { return q.wizard.showdependencies; }, 0},
    };
    for (const auto& c : cases) {
        platform::scripted::MemorySettings store;
        platform::Services os;
        os.settings = &store;
        Program program(os);
        store.set(c.key, c.stored);
        // These three keys are unrelated to the row's bad value and show that it does not end the
        // load early. The text under ptemplatename arrives in minortypestring.
        store.set("papersizestring", "A4");
        store.set("ptemplatename", "basicgantt");
        store.set("graphcum2", "1");
        ASSERT_NO_THROW(load(program)) << c.key;
        EXPECT_EQ(c.read(program), c.expected) << c.key << " = " << c.stored;
        EXPECT_EQ(program.wizard.papersizestring, "A4");
        EXPECT_EQ(program.wizard.minortypestring, "basicgantt");
        EXPECT_EQ(program.builder.graphcumulative2, 1);
    }
}

TEST_F(SettingsBlockTest, WhatASaveWritesComesBackOnTheNextLoad)
{
    p.wizard.shrink = 0;
    p.wizard.bshowsummary = 0;
    p.wizard.bestfit = 1;
    p.wizard.minortypestring = "detailedgantt";
    p.builder.pagesizex = 14;
    startup::getsetregistrysettings(p, 2);
    // Numbers are saved with a leading blank and texts without one; the load has to accept that
    // form.
    EXPECT_EQ(settings.get("bestfit"), " 1");
    EXPECT_EQ(settings.get("shrink"), " 0");
    EXPECT_EQ(settings.get("bshowsummarybars"), " 0");
    EXPECT_EQ(settings.get("minortypestring"), "detailedgantt");
    EXPECT_EQ(settings.get("pagesizex"), " 14");
    EXPECT_EQ(settings.get("orientation"), "");

    Program next(services);
    // Starting from 1 proves that the zeros checked below come from the store and not from the new
    // Program's initial values.
    next.wizard.shrink = 1;
    next.wizard.bshowsummary = 1;
    load(next);
    EXPECT_EQ(next.wizard.shrink, 0);
    EXPECT_EQ(next.wizard.bshowsummary, 0);
    EXPECT_EQ(next.wizard.bestfit, 1);
    EXPECT_EQ(next.builder.pagesizex, 14);
}

// reducerows stands in for shrink, and bshowsummary for bshowsummarybars, as long as the newer key
// has no value.
TEST_F(SettingsBlockTest, TheOldKeysServeUntilASaveHasWrittenTheNewOnes)
{
    settings.set("reducerows", "1");
    settings.set("bshowsummary", "0");
    load(p);
    EXPECT_EQ(p.wizard.shrink, 1);
    EXPECT_EQ(p.wizard.bshowsummary, 0);

    // The old keys stay in the store with opposite values, so the second load shows that the new
    // keys take precedence.
    settings.set("shrink", " 0");
    settings.set("bshowsummarybars", " 1");
    load(p);
    EXPECT_EQ(p.wizard.shrink, 0);
    EXPECT_EQ(p.wizard.bshowsummary, 1);
}
