// The task list file through the start-up: the records byte for byte, the fixed name in the
// temporary folder, a planted link under that name, and a plan that cannot be opened.
#include "../../common/testfiles.h"
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/memorysettings.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The name every run writes: the generator starts from the same state each time.
const std::string listName = "75633808.txt";

// One complete program run, made in the constructor: once a TaskListRun exists, the start-up has
// ended and a test only reads what it left behind. Members are built in the order they are
// declared, so the desktop must stay above the factories that take it, and the services above the
// Program made from them.
struct TaskListRun {
    platform::scripted::MemorySettings settings;
    platform::scripted::ScriptedDesktop desktop;
    platform::drayline::EngineFactory charts{desktop, std::string(PRW_BINARY_DIR) + "/resources/drayline/"};
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services{&settings, &desktop, &charts, &plans, nullptr};
    Program p{services};
    // Begins as failed, so a start-up that returns without throwing ProgramEnd cannot pass for
    // done in a test that checks only the reason.
    common::EndReason reason = common::EndReason::failed;
    bool ended = false;

    TaskListRun(const fs::path& temp, const std::string& plan)
    {
        startup::fillupward(p);
        desktop.temp = temp.string();
        settings.set("ProjectInterfaceType", "GenerateTaskFile");
        // An empty plan leaves the setting absent instead of storing an empty name; that is the
        // case whose message calls the plan "none".
        if (!plan.empty()) settings.set("msprojectfilename", plan);
        try {
            startup::main(p);
        } catch (const common::ProgramEnd& end) {
            ended = true;
            reason = end.reason;
        }
    }
};

struct TaskListFile : ::testing::Test {
    TaskListFile() { folder = testfiles::testFolder("prw-tasklist"); }
    // gtest makes a new fixture object for each test, so the folder goes with its contents even
    // after a failed assertion.
    ~TaskListFile() override { fs::remove_all(folder); }

    // Read in binary so that the comparison is byte for byte. A file that cannot be opened gives
    // an empty string, which then fails against the expected records.
    std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The iteration order of a directory is unspecified, so compare the result only with an empty
    // list or a single name, or sort it first. Links and leftover working files show up here too.
    std::vector<std::string> files()
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        return out;
    }

    fs::path folder;
};

std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/timephased/" + name;
}

} // namespace

// Each record is a space, the task's number, a comma and its name. In " 1,Design, phase 2 3,Build
// 4,Test" the 2 therefore ends the first name and " 3," begins the next record.
TEST_F(TaskListFile, RecordsFollowEachOtherWithoutSeparatorOrLineBreak)
{
    TaskListRun run(folder, fixture("resources.xml"));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.reason, common::EndReason::done);
    EXPECT_TRUE(run.desktop.messages.empty());
    // The blank row is left out; the comma in a name is written as it is.
    EXPECT_EQ(contents(folder / listName), " 1,Design, phase 2 3,Build 4,Test");
    EXPECT_EQ(files(), std::vector<std::string>{listName});
    // The setting receives the full path, not just the file name.
    EXPECT_EQ(run.settings.get("tasklistfile"), (folder / listName).string());
}

TEST_F(TaskListFile, TheExamplesListAndASecondRunReplacingIt)
{
    const std::string example = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
    TaskListRun first(folder, example);
    ASSERT_EQ(first.reason, common::EndReason::done);
    // The records as the plan holds its tasks, read on its own.
    std::string expected;
    auto application = first.plans.create("MSProject.Application");
    application->fileopen(example, true);
    // A blank row of the plan comes back as a null task and must be skipped before its fields are
    // read.
    for (auto task : application->activeproject()->tasks())
        if (task) expected += " " + task->get("UniqueID").toText() + "," + task->get("Name").toText();
    EXPECT_EQ(contents(folder / listName), expected);

    // The second run uses another plan in the same folder, so an exact match shows that the first
    // list was replaced and not appended to.
    TaskListRun second(folder, fixture("resources.xml"));
    EXPECT_EQ(second.reason, common::EndReason::done);
    EXPECT_EQ(contents(folder / listName), " 1,Design, phase 2 3,Build 4,Test");
    EXPECT_EQ(files(), std::vector<std::string>{listName});
}

// The list is a file of the user's like any other: the umask decides its mode.
TEST_F(TaskListFile, TheListHasTheModeTheUmaskLeaves)
{
    // Each mode is 0666 with the mask's bits cleared: 027 leaves 0640, and 002 leaves 0664.
    const std::pair<mode_t, mode_t> cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}};
    for (const auto& [mask, mode] : cases) {
        // The umask belongs to the whole process, so it is put back straight after the run, before
        // an assertion can leave the loop.
        const mode_t before = ::umask(mask);
        TaskListRun run(folder, fixture("resources.xml"));
        ::umask(before);
        EXPECT_EQ(run.reason, common::EndReason::done);
        struct stat status {};
        ASSERT_EQ(::stat((folder / listName).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode) << std::oct << mask;
    }
}

TEST_F(TaskListFile, ALinkPlantedUnderTheNameIsReplacedNotFollowed)
{
    // The target has known text, so a write that went through the link would show as a change in
    // it.
    const fs::path target = folder / "elsewhere.txt";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, folder / listName);
    TaskListRun run(folder, fixture("resources.xml"));
    EXPECT_EQ(run.reason, common::EndReason::done);
    // is_symlink looks at the name itself. Reading the contents would follow a link, so that check
    // alone could not tell a replaced link from a followed one.
    EXPECT_FALSE(fs::is_symlink(folder / listName));
    EXPECT_EQ(contents(folder / listName), " 1,Design, phase 2 3,Build 4,Test");
    EXPECT_EQ(contents(target), "keep me");
}

TEST_F(TaskListFile, APlanThatCannotBeOpenedWritesNothing)
{
    // Three ways to fail: no plan set, a path with no file behind it, and the fixture folder
    // itself, since an empty name leaves only the directory's path.
    for (const std::string& plan : {std::string(), (folder / "missing.xml").string(), fixture("")}) {
        SCOPED_TRACE(plan);
        TaskListRun run(folder, plan);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.reason, common::EndReason::failed);
        const std::string shown = plan.empty() ? "none" : plan;
        ASSERT_EQ(run.desktop.messages.size(), 1u);
        EXPECT_EQ(run.desktop.messages[0].text,
                  "The plan file " + shown + " could not be opened; no task list was written.");
        EXPECT_TRUE(files().empty());
    }
}

TEST_F(TaskListFile, AFolderThatCannotBeWrittenIsReportedOnce)
{
    // The temporary folder is a subfolder that was never made. The last check, on its parent,
    // shows that the list was not written there instead.
    TaskListRun run(folder / "no-such-folder", fixture("resources.xml"));
    EXPECT_EQ(run.reason, common::EndReason::failed);
    ASSERT_EQ(run.desktop.messages.size(), 1u);
    EXPECT_NE(run.desktop.messages[0].text.find("no-such-folder"), std::string::npos);
    EXPECT_TRUE(files().empty());
}
