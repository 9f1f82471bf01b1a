#include "common/errors.h"
#include "platform/settingsfile/settingsfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::settingsfile::SettingsFile;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("prw-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "zozuve.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string contents() const
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& text) const { std::ofstream(path) << text; }
    fs::path folder;
    std::string path;
};

} // namespace

TEST_F(SettingsFileTest, ValuesSurviveAReopenAndKeysIgnoreCase)
{
    {
        SettingsFile store(path);
        EXPECT_FALSE(store.read("drayline", "zozuve", "bShowBaseline"));
        store.write("drayline", "zozuve", "bShowBaseline", " 1");
        store.write("drayline", "zozuve", "bshowbaseline", " 0"); // same key, first spelling kept
        store.write("drayline", "zozuve", "empty", "");
        store.write("drayline", "zozuve", "DynamicCodeNames", "A1 Design phase\r\nb2 Build");
    }
    SettingsFile again(path);
    EXPECT_EQ(again.read("Drayline", "Zozuve", "BSHOWBASELINE"), " 0");
    EXPECT_EQ(again.read("drayline", "zozuve", "empty"), ""); // present but empty is not absent
    EXPECT_EQ(again.read("drayline", "zozuve", "DynamicCodeNames"), "A1 Design phase\r\nb2 Build");
    EXPECT_NE(contents().find("\"bShowBaseline\""), std::string::npos);
    EXPECT_EQ(contents().find("bshowbaseline"), std::string::npos);
}

TEST_F(SettingsFileTest, CallersCanLeaveInvocationValuesInTheFile)
{
    writeFile(R"({ "drayline": { "zozuve": { "ProjectInterfaceType": "msprojectcustom" } } })");
    SettingsFile store(path);
    EXPECT_EQ(store.read("drayline", "zozuve", "projectinterfacetype"), "msprojectcustom");
}

TEST_F(SettingsFileTest, ABrokenFileIsNamedAndLeftAlone)
{
    const char* broken[] = {"{ \"drayline\": ", "[1, 2]", R"({"drayline": {"zozuve": {"x": 5}}})",
                            R"({"drayline": 3})"};
    for (const char* text : broken) {
        writeFile(text);
        try {
            SettingsFile store(path);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const common::AppError& e) {
            EXPECT_NE(std::string(e.description).find(path), std::string::npos) << e.description;
        }
        EXPECT_EQ(contents(), text);
    }
}

TEST_F(SettingsFileTest, WritesLeaveNoTemporaryFileBehind)
{
    SettingsFile store((folder / "sub" / "zozuve.json").string());
    store.write("drayline", "zozuve", "k", "v");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}
