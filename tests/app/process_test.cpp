// The program as a process: a settings file in a scratch folder, the program run in it.
#include "../common/testfiles.h"
#include "platform/planfile/factory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string program = std::string(PRW_BINARY_DIR) + "/src/app/projectrelaywizard";

struct ProcessResult {
    int exitCode = -1;
    std::string errors; // what the program wrote on standard error
};

struct ProcessTest : ::testing::Test {
    ProcessTest() { folder = testfiles::testFolder("prw-process"); }
    ~ProcessTest() override { fs::remove_all(folder); }

    void writeSettings(const std::string& text) { std::ofstream(folder / "zozuve.json") << text; }

    // `environment` goes before the program's own variables ("env -u TEMP TMPDIR=/x").
    ProcessResult runProgram(const std::string& environment = {})
    {
        const std::string command =
            "cd '" + folder.string() + "' && " + environment + " DRAYLINE_SETTINGS='" +
            (folder / "zozuve.json").string() + "' DRAYLINE_OUTPUT='" + (folder / "chart.dya").string() +
            "' DRAYLINE_DOCUMENTS='" + folder.string() + "' DRAYLINE_DESKTOP=scripted '" + program +
            "' 2> '" + (folder / "stderr.txt").string() + "' > /dev/null";
        ProcessResult result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(folder / "stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        result.errors = text.str();
        return result;
    }

    fs::path folder;
};

} // namespace

TEST_F(ProcessTest, ASettingsFileThatIsNotJsonIsNamedAndNothingIsOverwritten)
{
    const std::string broken = "{ \"drayline\": { \"zozuve\": ";
    writeSettings(broken);
    const ProcessResult r = runProgram();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find((folder / "zozuve.json").string()), std::string::npos) << r.errors;
    std::ifstream in(folder / "zozuve.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), broken);
}

// The example's unattended build, with one text of its settings replaced.
std::string exampleSettings(const std::string& from = {}, const std::string& to = {})
{
    std::ifstream in(std::string(PRW_SOURCE_DIR) + "/examples/settings/build-custom.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string settings = text.str();
    auto replace = [&settings](const std::string& what, const std::string& with) {
        for (size_t at = settings.find(what); at != std::string::npos;
             at = settings.find(what, at + with.size()))
            settings.replace(at, what.size(), with);
    };
    if (!from.empty()) replace(from, to);
    replace("@SYSFOLDER@", std::string(PRW_BINARY_DIR) + "/resources/drayline/");
    replace("@EXAMPLES@", std::string(PRW_SOURCE_DIR) + "/examples");
    return settings;
}

// Scripts rely on the exit code: 0 only when the road did its work, 4 for a run that ended on its
// message without doing its work.
TEST_F(ProcessTest, TheExitCodeSaysWhetherTheRoadDidItsWork)
{
    struct Case {
        const char* what;
        std::string settings;
        int exitCode;
        const char* message; // on standard error
        bool chartKept;
    };
    const Case cases[] = {
        // The wizard, the road of a store that names none, needs windows: said before anything is read.
        {"no settings at all: the wizard, without windows", "", 4, "needs windows", false},
        {"an empty settings file", "{}", 4, "needs windows", false},
        {"an export that names no chart",
         R"({ "drayline": { "zozuve": { "ProjectInterfaceType": "export" } } })", 4,
         "No chart to export was named", false},
        {"a refresh that names no chart",
         R"({ "drayline": { "zozuve": { "ProjectInterfaceType": "refresh" } } })", 4,
         "No chart to refresh was named", false},
        {"a mode the program does not know",
         R"({ "drayline": { "zozuve": { "ProjectInterfaceType": "sing" } } })", 4, "", false},
        {"the example", exampleSettings(), 0, "Import Complete", true},
        {"a finish-dates chart of the example", exampleSettings("basicgantt", "finishdates"), 0,
         "Import Complete", true},
        {"a plan that is not there", exampleSettings("office-move.xml", "no-such-plan.xml"), 4,
         "no-such-plan.xml", false},
        {"a template that is not there", exampleSettings("msp/basicgantt.dya", "msp/no-such-template.dya"), 4,
         "no-such-template.dya", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "zozuve.json");
        fs::remove(folder / "chart.dya");
        fs::remove(folder / "chart.pdf");
        if (!c.settings.empty()) writeSettings(c.settings);
        const ProcessResult r = runProgram();
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_EQ(fs::exists(folder / "chart.dya"), c.chartKept);
        EXPECT_EQ(fs::exists(folder / "chart.pdf"), c.chartKept);
    }
}

TEST_F(ProcessTest, TheExampleBuildKeepsItsChartAndPages)
{
    writeSettings(exampleSettings());
    const ProcessResult r = runProgram();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("Import Complete"), std::string::npos) << r.errors;
    EXPECT_TRUE(fs::exists(folder / "chart.dya"));
    EXPECT_TRUE(fs::exists(folder / "chart.pdf"));
}

// The program started alone, unattended, says what stops it where its words reach: Ctrl-C, not the
// Esc that only its windows watch; the task loop's text and a chart family's alike.
TEST_F(ProcessTest, AnUnattendedRunNamesCtrlCToCancel)
{
    for (const char* type : {"basicgantt", "finishdates", "presentationtimeline"}) {
        SCOPED_TRACE(type);
        writeSettings(exampleSettings("basicgantt", type));
        const ProcessResult r = runProgram();
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_NE(r.errors.find("Ctrl-C to "), std::string::npos) << r.errors;
        EXPECT_EQ(r.errors.find("ESC"), std::string::npos) << r.errors;
    }
}

// The task list road of examples/run.sh: without TEMP the list goes into TMPDIR.
TEST_F(ProcessTest, TheTaskListGoesIntoTheTemporaryFolder)
{
    std::ifstream in(std::string(PRW_SOURCE_DIR) + "/examples/settings/task-list-file.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string settings = text.str();
    const std::string examples = "@EXAMPLES@";
    settings.replace(settings.find(examples), examples.size(), std::string(PRW_SOURCE_DIR) + "/examples");
    writeSettings(settings);
    const fs::path temp = folder / "temp";
    fs::create_directories(temp);
    const ProcessResult r = runProgram("env -u TEMP TMPDIR='" + temp.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::ifstream list(temp / "75633808.txt", std::ios::binary);
    std::stringstream records;
    records << list.rdbuf();
    EXPECT_EQ(records.str().rfind(" 1,Office move 2,Planning 3,Agree budget", 0), 0u) << records.str();

    // The list needs no dates: a plan without any, which no chart takes, still gives its tasks.
    std::ofstream(folder / "nodates.xml")
        << R"(<Project xmlns="http://schemas.microsoft.com/project"><Tasks>)"
        << "<Task><UID>1</UID><ID>1</ID><Name>A</Name></Task>"
        << "<Task><UID>2</UID><ID>2</ID><Name>B</Name></Task></Tasks></Project>";
    settings.replace(settings.find(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml"),
                     std::string(PRW_SOURCE_DIR).size() + std::string("/examples/office-move.xml").size(),
                     (folder / "nodates.xml").string());
    writeSettings(settings);
    EXPECT_EQ(runProgram("env -u TEMP TMPDIR='" + temp.string() + "'").exitCode, 0);
    std::ifstream dateless(temp / "75633808.txt", std::ios::binary);
    std::stringstream listed;
    listed << dateless.rdbuf();
    EXPECT_EQ(listed.str().rfind(" 1,A 2,B", 0), 0u) << listed.str();
}

// The example's roads one after the other, as examples/run.sh runs them: the chart, its pages on
// slides beside it, then the presentation opened at a slide. A second copy never replaces the
// first presentation.
TEST_F(ProcessTest, TheExampleChartGoesOnSlidesBesideItAndThePresentationOpens)
{
    auto road = [&](const std::string& name) {
        std::ifstream in(std::string(PRW_SOURCE_DIR) + "/examples/settings/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        std::string settings = text.str();
        const std::string sysfolder = "@SYSFOLDER@";
        if (auto at = settings.find(sysfolder); at != std::string::npos)
            settings.replace(at, sysfolder.size(), std::string(PRW_BINARY_DIR) + "/resources/drayline/");
        // The presentation program's own section of the store is kept from run to run.
        std::ifstream old(folder / "zozuve.json");
        const auto kept = nlohmann::json::parse(old, nullptr, false);
        auto merged = nlohmann::json::parse(settings);
        if (kept.is_object() && kept.contains("PowerPoint")) merged["PowerPoint"] = kept["PowerPoint"];
        settings = merged.dump();
        writeSettings(settings);
        return runProgram();
    };
    writeSettings(exampleSettings());
    ASSERT_EQ(runProgram().exitCode, 0);
    ProcessResult r = road("copy-to-powerpoint");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("Written for the presentation program: " + (folder / "chart.pptx").string()),
              std::string::npos)
        << r.errors;
    // The question is told with the answer it took, not with the buttons nobody here presses.
    EXPECT_NE(r.errors.find("Create a new PowerPoint Presentation? Yes (answered so, unattended)\n"),
              std::string::npos)
        << r.errors;
    EXPECT_EQ(r.errors.find("Press YES"), std::string::npos) << r.errors;
    auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string deckBefore = bytesOf(folder / "chart.pptx");
    r = road("open-presentation");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // Opening writes nothing, and says so.
    EXPECT_NE(r.errors.find("Opened in the presentation program at slide 2, unchanged: " +
                            (folder / "chart.pptx").string()),
              std::string::npos)
        << r.errors;
    EXPECT_EQ(r.errors.find("Written for the presentation program"), std::string::npos) << r.errors;
    EXPECT_EQ(bytesOf(folder / "chart.pptx"), deckBefore);
    std::ifstream store(folder / "zozuve.json");
    std::stringstream text;
    text << store.rdbuf();
    EXPECT_NE(text.str().find("\"SelectedSlide\": \"2\""), std::string::npos) << text.str();
    r = road("copy-to-powerpoint");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(fs::exists(folder / "chart-2.pptx")) << r.errors;
}

// The example's pages as pdftotext reads them: every task's name, start and finish stands whole.
TEST_F(ProcessTest, TheExamplePagesShowEveryTaskNameStartAndFinishWhole)
{
    writeSettings(exampleSettings());
    ASSERT_EQ(runProgram().exitCode, 0);
    const std::string command = "pdftotext '" + (folder / "chart.pdf").string() + "' - 2>/dev/null";
    std::string pages;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            pages.append(buffer, got);
        pclose(pipe);
    }
    if (pages.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";

    std::ifstream in(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string plan = text.str();
    const auto field = [](const std::string& task, const std::string& name) {
        const size_t from = task.find("<" + name + ">");
        if (from == std::string::npos) return std::string();
        const size_t start = from + name.size() + 2;
        return task.substr(start, task.find("</" + name + ">", start) - start);
    };
    const auto asShown = [](const std::string& when) { // 2027-03-01T08:00:00 -> 03/01/2027
        return when.substr(5, 2) + "/" + when.substr(8, 2) + "/" + when.substr(0, 4);
    };
    int tasks = 0;
    for (size_t at = plan.find("<Task>"); at != std::string::npos; at = plan.find("<Task>", at + 1)) {
        const std::string task = plan.substr(at, plan.find("</Task>", at) - at);
        if (field(task, "UID") == "0") continue; // the plan's own summary
        ++tasks;
        const std::string name = field(task, "Name");
        SCOPED_TRACE(name);
        EXPECT_NE(pages.find(name), std::string::npos);
        EXPECT_NE(pages.find(asShown(field(task, "Start"))), std::string::npos);
        EXPECT_NE(pages.find(asShown(field(task, "Finish"))), std::string::npos);
    }
    EXPECT_GT(tasks, 10);
}

// The example's chart refreshed against the changed example plan, unattended: the dialog is taken
// as it loads from the stored settings.
TEST_F(ProcessTest, TheRefreshRoadKeepsTheRefreshedChartWithItsBackupAndReport)
{
    writeSettings(exampleSettings());
    ASSERT_EQ(runProgram().exitCode, 0);
    fs::copy_file(folder / "chart.dya", folder / "built.dya");
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto settingsOf = [](const std::string& road) {
        std::ifstream in(std::string(PRW_SOURCE_DIR) + "/examples/settings/" + road + ".json");
        std::stringstream text;
        text << in.rdbuf();
        std::string settings = text.str();
        for (const auto& [what, with] :
             {std::pair<std::string, std::string>{"@SYSFOLDER@",
                                                  std::string(PRW_BINARY_DIR) + "/resources/drayline/"},
              {"@EXAMPLES@", std::string(PRW_SOURCE_DIR) + "/examples"}})
            for (size_t at = settings.find(what); at != std::string::npos; at = settings.find(what))
                settings.replace(at, what.size(), with);
        return settings;
    };
    writeSettings(settingsOf("refresh"));
    const ProcessResult r = runProgram();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("Refresh Complete. Date Changes:  1 Added:  0"), std::string::npos) << r.errors;
    EXPECT_EQ(read(folder / "chart.dya.bak"), read(folder / "built.dya"));
    EXPECT_NE(read(folder / "chart.dya"), read(folder / "built.dya"));
    EXPECT_EQ(read(folder / "drayrefreshfile.txt").rfind("\"Beginning Refresh\"\r\n", 0), 0u);
    EXPECT_NE(read(folder / "zozuve.json").find("\"refreshwith\": \"uniqueid\""), std::string::npos);
}

// The example's chart exported unattended: the dialog is taken as it opens (no box ticked, the
// chart's first column names the tasks). The plan beside the chart reads back with the example
// plan's tasks, outline and dates; the chart itself is not written again.
TEST_F(ProcessTest, TheExportRoadWritesAPlanBesideTheChartThatReadsBackAsTheExamplePlan)
{
    writeSettings(exampleSettings());
    ASSERT_EQ(runProgram().exitCode, 0);
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string chart = read(folder / "chart.dya");
    writeSettings(R"({ "drayline": { "zozuve": { "ProjectInterfaceType": "export", "sysfolder": ")" +
                  std::string(PRW_BINARY_DIR) + R"(/resources/drayline/", "ExportdraylineFileName": ")" +
                  (folder / "chart.dya").string() + R"(" } } })");
    const ProcessResult r = runProgram();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // Its last words name the plan, with no bare "done" after them.
    EXPECT_EQ(("\n" + r.errors).find("\ndone\n"), std::string::npos) << r.errors;
    const fs::path planFile = folder / "chart-export.xml";
    EXPECT_NE(r.errors.find("The new plan: " + planFile.string()), std::string::npos) << r.errors;
    EXPECT_EQ(read(folder / "chart.dya"), chart);
    EXPECT_FALSE(fs::exists(folder / "chart.dya.bak"));

    platform::planfile::PlanFileFactory made, example;
    auto plan = made.bindDocument(planFile.string());
    auto source = example.bindDocument(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml");
    EXPECT_EQ(plan->Comments(), (folder / "chart.dya").string());
    // The weekend is the plan's: a chart of weekly periods marks it working for its weeks only.
    EXPECT_EQ(plan->Calendar()->weekdays()(1).working(), source->Calendar()->weekdays()(1).working());
    EXPECT_EQ(plan->Calendar()->weekdays()(7).working(), source->Calendar()->weekdays()(7).working());
    EXPECT_TRUE(plan->Calendar()->weekdays()(2).working());
    ASSERT_EQ(plan->tasks()->count(), source->tasks()->count());
    for (long n = 1; n <= source->tasks()->count(); ++n) {
        auto task = plan->tasks()->Item(n), original = source->tasks()->Item(n);
        const std::string name = original->get("Name").text();
        EXPECT_EQ(task->get("Name").text(), name);
        EXPECT_EQ(task->get("Text1").text(), name);
        for (const char* field : {"OutlineLevel", "Milestone", "PercentComplete", "Summary"})
            EXPECT_EQ(task->get(field).toText(), original->get(field).toText()) << name << " " << field;
        for (const char* field : {"Start", "Finish"})
            EXPECT_EQ(task->get(field).toText(), original->get(field).toText()) << name << " " << field;
    }
}
