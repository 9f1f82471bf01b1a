/*
 * Exercises the error routine, the end-of-run cleanup, the stored settings and the palette lookup.
 * The fixture tests drive a Program over an in-memory settings store and a scripted desktop, so a
 * reported error is read back from desktop.messages. An end of the program shows up as a thrown
 * ProgramEnd, while an error that lets the run go on simply returns. The palette test needs no
 * Program.
 */
#include "builder/state.h"
#include "platform/drayline.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/palette.h"
#include "startup/registry.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

namespace {

struct ErrorRoutineTest : ::testing::Test {
    ErrorRoutineTest()
    {
        services.settings = &settings;
        services.desktop = &desktop;
    }
    platform::scripted::MemorySettings settings;
    platform::scripted::ScriptedDesktop desktop;
    platform::Services services;
    // Built from services before the constructor body sets the two pointers, so the tests depend
    // on p seeing those later assignments. Keep services declared ahead of it.
    Program p{services};
};

} // namespace

TEST_F(ErrorRoutineTest, MessageNamesTheErrorAndWhereTheBuildWas)
{
    p.builder.currentline = 7;
    p.startup.statustext = "start";
    p.startup.toplevelfunction = "FileOpenProjectObject";
    startup::handleerror(p, common::AppError(91, "D", "S"));
    ASSERT_EQ(desktop.messages.size(), 1u);
    // The blanks are fixed separators: with errorcontext empty the text still ends in two spaces
    // after "start".
    EXPECT_EQ(desktop.messages[0].text,
              "Error #:  91 Desc: D Source: S  Task: 7 Function: FileOpenProjectObject start  ");
    EXPECT_EQ(desktop.messages[0].buttons, platform::MessageButtons::OK);
}

TEST_F(ErrorRoutineTest, RegistrationErrorsEndTheProgramOthersReturn)
{
    p.startup.statustext = "finish";
    p.startup.errorcontext = "ctx";
    for (long number : {429L, 438L}) {
        EXPECT_THROW(startup::handleerror(p, common::AppError(number, "gone", "drayline")),
                     common::ProgramEnd);
        // Messages pile up over both passes, so the newest one is checked.
        EXPECT_EQ(
            desktop.messages.back().text,
            "Possible registration error.  Choose Tools-Files and Automation.  Then run Bindmend.exe to "
            "correct problem. Source: drayline  Task: 0 Function:  finish  ctx");
    }
    EXPECT_NO_THROW(startup::handleerror(p, common::AppError(440, "x", "y")));
    EXPECT_EQ(desktop.messages.back().text,
              "Error #:  440 Desc: x Source: y  Task: 0 Function:  finish  ctx");
}

// A Program made without the top has its upward calls unfilled: a call through one stops the run
// and names the entry, so that a test that needed it says which, and never goes on half done.
TEST_F(ErrorRoutineTest, AnUpwardCallLeftUnfilledStopsTheRunNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    p.startup.tempfilesmade = true;
    // The dying statement runs in a child process, so p in this process keeps its state for the
    // steps below.
    EXPECT_DEATH(startup::cleanup(p, common::EndReason::done),
                 "Program::up\\.KillTempFiles was called but never filled in");
    p.startup.projectinterfacetype = "refresh";
    EXPECT_DEATH(startup::handleerror(p, common::AppError(440, "x", "y")),
                 "Program::up\\.logrefresherror was called but never filled in");
    // Filled as the program fills it, the same end goes through.
    startup::fillupward(p);
    // Leaves the refresh case, while tempfilesmade is still true, so this cleanup goes through the
    // KillTempFiles entry just filled.
    p.startup.projectinterfacetype.clear();
    EXPECT_THROW(startup::cleanup(p, common::EndReason::done), common::ProgramEnd);
}

TEST_F(ErrorRoutineTest, SettingsReadTheirDefaultOnlyWhenAbsent)
{
    EXPECT_EQ(startup::getregistrysetting(p, "bestfit", "7").toText(), "7");
    startup::saveregistrysetting(p, "BestFit", "");
    // A stored empty string counts as present, so the default "7" is not used; the key also
    // matches in another case.
    EXPECT_EQ(startup::getregistrysetting(p, "bestfit", "7").toText(), "");
    startup::saveregistrysetting(p, "DynamicCodeNames", "A1 x\r\n");
    EXPECT_EQ(startup::readrawsetting(p, "dynamiccodenames"), "A1 x\r\n");
}

TEST(Palette, IndexIsClampedAndWrittenBack)
{
    struct Case {
        // Colours hold red in the low byte and blue in the third, so 255 is red and 255 * 65536
        // blue. Index -5 clamps to 0 (white) and 40 to 18 (black).
        long index, clamped, rgb;
    } cases[] = {{6, 6, 255},       {3, 3, 255L * 65536}, {18, 18, 0},
                 {-5, 0, 0xFFFFFF}, {40, 18, 0},          {11, 11, 128L * 65536}};
    for (auto c : cases) {
        // A copy, because the call overwrites its argument with the clamped index.
        long index = c.index;
        EXPECT_EQ(startup::colorfromindex(index).toLong(), c.rgb) << c.index;
        EXPECT_EQ(index, c.clamped);
    }
}
