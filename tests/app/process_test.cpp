// The program as a process: a settings file in a scratch folder, the program run in it.
#include <gtest/gtest.h>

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
    ProcessTest()
    {
        folder =
            fs::temp_directory_path() / ("prw-process-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ProcessTest() override { fs::remove_all(folder); }

    void writeSettings(const std::string& text) { std::ofstream(folder / "zozuve.json") << text; }

    ProcessResult runProgram()
    {
        const std::string command = "cd '" + folder.string() + "' && DRAYLINE_SETTINGS='" +
                                    (folder / "zozuve.json").string() + "' DRAYLINE_OUTPUT='" +
                                    (folder / "chart.dya").string() + "' DRAYLINE_DESKTOP=scripted '" +
                                    program + "' 2> '" + (folder / "stderr.txt").string() + "' > /dev/null";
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

TEST_F(ProcessTest, AnEmptySettingsFileEndsCleanly)
{
    writeSettings("{}");
    const ProcessResult r = runProgram();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

TEST_F(ProcessTest, NoSettingsFileAtAllEndsCleanly)
{
    const ProcessResult r = runProgram();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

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

TEST_F(ProcessTest, ARoadThatIsNotBuiltYetSaysSoAndEndsCleanly)
{
    writeSettings(R"({ "drayline": { "zozuve": { "ProjectInterfaceType": "refresh" } } })");
    const ProcessResult r = runProgram();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("not available yet"), std::string::npos) << r.errors;
}

TEST_F(ProcessTest, TheExampleBuildKeepsItsChartAndPages)
{
    std::ifstream in(std::string(PRW_SOURCE_DIR) + "/examples/settings/build-custom.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string settings = text.str();
    auto replace = [&settings](const std::string& from, const std::string& to) {
        for (size_t at = settings.find(from); at != std::string::npos;
             at = settings.find(from, at + to.size()))
            settings.replace(at, from.size(), to);
    };
    replace("@SYSFOLDER@", std::string(PRW_BINARY_DIR) + "/resources/drayline/");
    replace("@EXAMPLES@", std::string(PRW_SOURCE_DIR) + "/examples");
    writeSettings(settings);
    const ProcessResult r = runProgram();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("Import Complete"), std::string::npos) << r.errors;
    EXPECT_TRUE(fs::exists(folder / "chart.dya"));
    EXPECT_TRUE(fs::exists(folder / "chart.pdf"));
}
