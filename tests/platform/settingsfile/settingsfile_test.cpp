#include "common/errors.h"
#include "platform/settingsfile/settingsfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // The store and the lock file that writers take turns on.
    EXPECT_EQ(files, (std::vector<std::string>{"zozuve.json", "zozuve.json.lock"}));
}

// Another program writing into the store while this one runs keeps what it wrote; the file keeps
// its permissions.
TEST_F(SettingsFileTest, AWriteKeepsWhatAnotherProgramWroteMeanwhile)
{
    SettingsFile mine(path);
    mine.write("drayline", "zozuve", "first", "1");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    SettingsFile theirs(path);
    theirs.write("drayline", "menus", "ProjectInterfaceType", "refresh");
    mine.write("drayline", "zozuve", "second", "2");

    SettingsFile reread(path);
    EXPECT_EQ(reread.read("drayline", "menus", "ProjectInterfaceType"), "refresh");
    EXPECT_EQ(reread.read("drayline", "zozuve", "first"), "1");
    EXPECT_EQ(mine.read("drayline", "menus", "ProjectInterfaceType"), "refresh");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A store broken meanwhile is named and left as it is.
    writeFile("{ broken");
    EXPECT_THROW(mine.write("drayline", "zozuve", "third", "3"), common::AppError);
    EXPECT_EQ(contents(), "{ broken");
}
