// Opening plan files: what a broken or foreign file gives, and how the reader fills what a file
// leaves out.
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace platform::planfile;
using planfiletest::fixture;

namespace {

std::shared_ptr<platform::ProjectApplication> openedApplication(PlanFileFactory& factory,
                                                                const std::string& path)
{
    auto app = factory.create("MSProject.Application");
    app->fileopen(path, true);
    return app;
}

} // namespace

TEST(PlanReader, BadFilesRaiseAClearErrorAndOpenNothing)
{
    struct Case {
        std::string file;
        std::string problem; // part of the description
    };
    std::string empty = (std::filesystem::temp_directory_path() / "prw-planfile-empty.xml").string();
    std::ofstream(empty).close();
    const Case cases[] = {
        {fixture("missing.xml"), "does not exist"},
        {fixture("broken.xml"), "not a readable XML file"},
        {fixture("not-a-plan.xml"), "not a Microsoft Project plan"},
        {fixture("dangling-link.xml"), "predecessor with unique id 99"},
        {fixture("duplicate-uid.xml"), "two tasks have the unique id 1"},
        {empty, "empty"},
    };
    for (const Case& c : cases) {
        PlanFileFactory factory;
        auto app = factory.create("MSProject.Application");
        try {
            app->fileopen(c.file, true);
            ADD_FAILURE() << c.file << " opened";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile) << c.file;
            EXPECT_NE(error.description.find(c.file), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(c.problem), std::string::npos) << error.description;
        }
        EXPECT_EQ(app->activeproject(), nullptr) << c.file;
    }
    std::filesystem::remove(empty);
}

// A path that names no plan file is said to be what it is; a pipe is not opened, since that would
// wait for a writer for ever.
TEST(PlanReader, APathThatIsNoFileSaysWhatItIs)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "prw-planfile-not-files";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "plan.xml");
    const std::filesystem::path pipe = folder / "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {(folder / "plan.xml").string(), "it is a folder, not a plan file"},
        {pipe.string(), "it is a pipe, not a plan file"},
    };
    for (const auto& [path, problem] : cases) {
        PlanFileFactory factory;
        auto app = factory.create("MSProject.Application");
        try {
            app->fileopen(path, true);
            ADD_FAILURE() << path << " opened";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile);
            EXPECT_NE(error.description.find(path), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(problem), std::string::npos) << error.description;
        }
        EXPECT_THROW(factory.bindDocument(path), common::AppError);
    }
    std::filesystem::remove_all(folder);
}

// A number no whole-number field can hold is refused naming the element, never cast; the
// inputs that once did so are kept in the fuzz corpus.
TEST(PlanReader, NumbersAFieldCannotHoldAreRefusedNamingTheElement)
{
    const std::string corpus = std::string(PRW_SOURCE_DIR) + "/tests/fuzz/corpus/plan/";
    const std::pair<const char*, const char*> cases[] = {
        {"uid-1e308.xml", "\"1e308\" of <UID>"},
        {"uid-nan.xml", "\"nan\" of <UID>"},
        {"id-inf.xml", "\"-inf\" of <ID>"},
        {"durationformat-1e308.xml", "\"1e308\" of <DurationFormat>"},
        {"outlinelevel-9.3e18.xml", "\"-9.3e18\" of <OutlineLevel>"},
        {"minutesperday-inf.xml", "\"inf\" of <MinutesPerDay>"},
    };
    for (const auto& [name, problem] : cases) {
        PlanFileFactory factory;
        auto app = factory.create("MSProject.Application");
        try {
            app->fileopen(corpus + name, true);
            ADD_FAILURE() << name << " opened";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile);
            EXPECT_NE(error.description.find(name), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(problem), std::string::npos) << error.description;
        }
    }
}

TEST(PlanReader, AFailedOpenKeepsThePlanThatWasActive)
{
    PlanFileFactory factory;
    auto app = openedApplication(factory, fixture("office-move.xml"));
    EXPECT_THROW(app->fileopen(fixture("broken.xml"), true), common::AppError);
    ASSERT_NE(app->activeproject(), nullptr);
    EXPECT_EQ(app->activeproject()->Title(), "Office move");
}

TEST(PlanReader, ExternalEntitiesAreNeverExpanded)
{
    PlanFileFactory factory;
    auto app = openedApplication(factory, fixture("external-entity.xml"));
    std::string title = app->activeproject()->Title();
    EXPECT_EQ(title.find("root"), std::string::npos) << title;
    EXPECT_EQ(app->activeproject()->tasks()->count(), 1);
}

TEST(PlanReader, FillsWhatABareFileLeavesOut)
{
    PlanFileFactory factory;
    auto plan = openedApplication(factory, fixture("no-ids.xml"))->activeproject();
    auto tasks = plan->tasks();
    ASSERT_EQ(tasks->count(), 4);
    // IDs from the position, outline numbers and WBS from the outline, summary from having children;
    // a level that skips one (4 after 2) joins the deepest level that can hold it.
    const char* numbers[] = {"1", "1.1", "1.1.1", "2"};
    const bool summaries[] = {true, true, false, false};
    const long levels[] = {1, 2, 3, 1};
    for (long i = 1; i <= 4; ++i) {
        auto task = tasks->Item(i);
        EXPECT_EQ(task->get("ID").integer(), i);
        EXPECT_EQ(task->get("OutlineNumber").text(), numbers[i - 1]);
        EXPECT_EQ(task->get("WBS").text(), numbers[i - 1]);
        EXPECT_EQ(task->get("Summary").boolean(), summaries[i - 1]) << i;
        EXPECT_EQ(task->get("OutlineLevel").integer(), levels[i - 1]);
    }
    EXPECT_EQ(tasks->Item(1)->outlinechildren()->count(), 1);
    EXPECT_EQ(tasks->Item(1)->outlinechildren()->Item(1)->get("Name").text(), "Step A");
    // Without task 0 the summary task stands for the plan: its dates and the top level's totals.
    auto summary = plan->projectsummarytask();
    EXPECT_EQ(summary->get("Cost").toDouble(), 150);
    EXPECT_EQ(summary->get("Start").date(), common::makeDate(2025, 5, 5, 8, 0));
    EXPECT_EQ(summary->get("OutlineLevel").integer(), 0);
    EXPECT_EQ(summary->outlinechildren()->count(), 2);
    EXPECT_EQ(plan->COST(), 150);
    // No calendar in the file: Monday to Friday.
    EXPECT_FALSE(plan->Calendar()->weekdays()(1).working());
    EXPECT_TRUE(plan->Calendar()->weekdays()(2).working());
}

TEST(PlanReader, WindowsPathsAndPlansSavedAsXml)
{
    // The program knows a plan by its Windows path and its .mpp name; the file on disk is the XML.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "prw-planfile-drive";
    std::filesystem::create_directories(folder / "plans");
    std::filesystem::copy_file(fixture("office-move.xml"), folder / "plans" / "office-move.xml",
                               std::filesystem::copy_options::overwrite_existing);
    PlanFileFactory factory;
    factory.mapDrive("P:", folder.string());
    auto plan = factory.bindDocument("P:\\plans\\office-move.mpp");
    EXPECT_EQ(plan->fullname(), "P:\\plans\\office-move.mpp");
    EXPECT_EQ(plan->Path(), "P:\\plans");
    EXPECT_EQ(plan->project(), "office-move");
    // Opening it again only activates it: the wizard and the builder open the same file.
    auto app = factory.create("msproject.application");
    EXPECT_TRUE(app->fileopen("p:\\PLANS\\office-move.mpp", true));
    EXPECT_EQ(app->activeproject(), plan);
    std::filesystem::remove_all(folder);
}
