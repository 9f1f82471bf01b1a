/*
 * Checks a settings store kept in a JSON file, where a value is found by three names: two nested
 * levels and a key. Each test works in a fresh folder, lets one or more SettingsFile objects
 * write, and then reads the result through a newly opened store or straight from the file, so that
 * a value held only in memory cannot pass for a saved one. The main rules are that case is ignored
 * in names, that a write keeps what others wrote meanwhile, and that a file that cannot be
 * understood is refused and left as it was.
 */
#include "common/errors.h"
#include "platform/settingsfile/settingsfile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
        // The test's name is part of the folder's name, so tests running at the same time do not
        // share a store. What an earlier run may have left is removed first. The path is only
        // chosen here and no file is made, so a test starts without a store unless it writes one.
        folder = fs::temp_directory_path() /
                 ("prw-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "zozuve.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    // Reads the bytes on disk without going through SettingsFile. A file that does not exist gives
    // an empty string.
    std::string contents() const
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file; the temporary stream is closed at the end of the statement, so a
    // store opened next sees all of the text.
    void writeFile(const std::string& text) const { std::ofstream(path) << text; }
    static void writeText(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    fs::path folder;
    std::string path;
};

} // namespace

TEST_F(SettingsFileTest, ValuesSurviveAReopenAndKeysIgnoreCase)
{
    {
        SettingsFile store(path);
        // A missing key gives an empty optional, also when the file itself does not exist yet.
        EXPECT_FALSE(store.read("drayline", "zozuve", "bShowBaseline"));
        store.write("drayline", "zozuve", "bShowBaseline", " 1");
        store.write("drayline", "zozuve", "bshowbaseline", " 0"); // same key, first spelling kept
        store.write("drayline", "zozuve", "empty", "");
        store.write("drayline", "zozuve", "DynamicCodeNames", "A1 Design phase\r\nb2 Build");
    }
    // The first store is gone by now, so these values can only come from the file. The names are
    // spelled in other cases than when they were written.
    SettingsFile again(path);
    EXPECT_EQ(again.read("Drayline", "Zozuve", "BSHOWBASELINE"), " 0");
    EXPECT_EQ(again.read("drayline", "zozuve", "empty"), ""); // present but empty is not absent
    EXPECT_EQ(again.read("drayline", "zozuve", "DynamicCodeNames"), "A1 Design phase\r\nb2 Build");
    EXPECT_NE(contents().find("\"bShowBaseline\""), std::string::npos);
    // The second spelling must not appear at all: the write under "bshowbaseline" changed the
    // existing entry and did not add one beside it.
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
    // One text is cut off and is not JSON at all. The others are valid JSON of the wrong shape: a
    // list at the top, a number where a text value belongs, and a number where a section belongs.
    const char* broken[] = {"{ \"drayline\": ", "[1, 2]", R"({"drayline": {"zozuve": {"x": 5}}})",
                            R"({"drayline": 3})"};
    for (const char* text : broken) {
        writeFile(text);
        try {
            SettingsFile store(path);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const common::AppError& e) {
            // The message has to contain the path, so that the user knows which file to mend.
            EXPECT_NE(std::string(e.description).find(path), std::string::npos) << e.description;
        }
        EXPECT_EQ(contents(), text);
    }
}

// A write leaves the store alone beside it: no temporary and no lock file, beside the store or
// beside a link that leads to it.
TEST_F(SettingsFileTest, WritesLeaveNothingButTheStore)
{
    const auto filesIn = [](const fs::path& where) {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(where))
            if (!entry.is_directory()) files.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(files.begin(), files.end());
        return files;
    };
    // The folder "sub" does not exist yet; the store has to create it in order to write.
    SettingsFile store((folder / "sub" / "zozuve.json").string());
    store.write("drayline", "zozuve", "k", "v");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"zozuve.json"}));

    fs::create_directories(folder / "linked" / "stores");
    fs::create_directories(folder / "linked" / "links");
    writeText((folder / "linked" / "stores" / "real.json").string(), "{}");
    // A relative link is resolved from the folder it lies in, so from "links" this leads to
    // linked/stores/real.json.
    fs::create_symlink("../stores/real.json", folder / "linked" / "links" / "mine.json");
    SettingsFile linked((folder / "linked" / "links" / "mine.json").string());
    linked.write("drayline", "zozuve", "k", "v");
    EXPECT_EQ(filesIn(folder / "linked" / "links"), (std::vector<std::string>{"mine.json"}));
    EXPECT_EQ(filesIn(folder / "linked" / "stores"), (std::vector<std::string>{"real.json"}));
    // The write must go to the link's target. Putting a new file in place of the path it was given
    // would turn the link into an ordinary file and leave real.json with its old contents.
    EXPECT_TRUE(fs::is_symlink(folder / "linked" / "links" / "mine.json"));
    EXPECT_EQ(
        SettingsFile((folder / "linked" / "stores" / "real.json").string()).read("drayline", "zozuve", "k"),
        "v");
}

// Programs writing into one store at once take turns: every key each of them wrote is kept.
TEST_F(SettingsFileTest, WritersAtOnceLoseNothing)
{
    writeFile("{}");
    // Six processes write 15 keys each under names of their own, w0k0 to w5k14, so 90 keys must be
    // there at the end. One write that saved an outdated copy of the file would drop keys of
    // another process.
    constexpr int writers = 6, keys = 15;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t child = ::fork();
        // The child opens its own store after the fork, as a separate program would. It leaves
        // through _exit(), so it neither goes on with the remaining tests nor runs TearDown, which
        // would delete the folder under the others.
        if (child == 0) {
            SettingsFile store(path);
            for (int k = 0; k < keys; ++k)
                store.write("drayline", "zozuve", "w" + std::to_string(w) + "k" + std::to_string(k), "v");
            ::_exit(0);
        }
        children.push_back(child);
    }
    // All children must have ended before the store is read. Both parts of the status count: a
    // child killed by a signal has no valid exit code.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsFile reread(path);
    for (int w = 0; w < writers; ++w)
        for (int k = 0; k < keys; ++k)
            EXPECT_EQ(reread.read("drayline", "zozuve", "w" + std::to_string(w) + "k" + std::to_string(k)),
                      "v");
}

// Another program writing into the store while this one runs keeps what it wrote; the file keeps
// its permissions.
TEST_F(SettingsFileTest, AWriteKeepsWhatAnotherProgramWroteMeanwhile)
{
    SettingsFile mine(path);
    mine.write("drayline", "zozuve", "first", "1");
    // Narrows the file to its owner. A write that replaces the file with a new one has to carry
    // these permissions over, which the check further down compares.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    SettingsFile theirs(path);
    theirs.write("drayline", "menus", "ProjectInterfaceType", "refresh");
    // This store was opened before the other one wrote, so its own copy lacks the "menus" entry.
    // The write has to take in the file's present state first, or it would erase that entry.
    mine.write("drayline", "zozuve", "second", "2");

    SettingsFile reread(path);
    EXPECT_EQ(reread.read("drayline", "menus", "ProjectInterfaceType"), "refresh");
    EXPECT_EQ(reread.read("drayline", "zozuve", "first"), "1");
    // After the write the older object also knows the other program's value, without being opened
    // again.
    EXPECT_EQ(mine.read("drayline", "menus", "ProjectInterfaceType"), "refresh");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A store broken meanwhile is named and left as it is.
    writeFile("{ broken");
    // A write reads the file again, so it notices the damage, although the object still holds good
    // values from before.
    EXPECT_THROW(mine.write("drayline", "zozuve", "third", "3"), common::AppError);
    EXPECT_EQ(contents(), "{ broken");
}

// A run's own keys are read before the file's, written to the run alone, and never reach the file;
// the program's other keys still go into it.
TEST_F(SettingsFileTest, ARunsOwnKeysLayerOverTheFileAndNeverReachIt)
{
    writeFile(
        R"({ "drayline": { "zozuve": { "MSProjectFileName2": "/theirs.xml", "chartfontsize": "12" } } })");
    const std::string before = contents();
    // The second argument holds the run's own keys in the same JSON shape as the file.
    // MSProjectFileName2 is in both, and the run's value wins; chartfontsize is only in the file
    // and shows through.
    SettingsFile store(
        path,
        R"({ "drayline": { "zozuve": { "MSProjectFileName2": "/mine.xml", "minortypestring": "basicgantt" } } })");
    EXPECT_EQ(store.read("drayline", "zozuve", "msprojectfilename2"), "/mine.xml");
    EXPECT_EQ(store.read("drayline", "zozuve", "chartfontsize"), "12");
    // The run gave this key as "minortypestring", and the match ignores case. The new value
    // therefore stays with the run, and the file is byte for byte what it was.
    store.write("drayline", "zozuve", "MinorTypeString", "criticaltasks");
    EXPECT_EQ(store.read("drayline", "zozuve", "minortypestring"), "criticaltasks");
    EXPECT_EQ(contents(), before);
    store.write("drayline", "zozuve", "GanttOptionalSymbols1", "none"); // kept between runs
    SettingsFile reread(path);
    EXPECT_EQ(reread.read("drayline", "zozuve", "GanttOptionalSymbols1"), "none");
    // The file keeps its own value for a key the run had covered, even though the write just
    // before saved the file anew.
    EXPECT_EQ(reread.read("drayline", "zozuve", "MSProjectFileName2"), "/theirs.xml");
    EXPECT_FALSE(reread.read("drayline", "zozuve", "minortypestring"));

    // The run's own keys are held to the same rules as the file: text that is cut off, a list at
    // the top or a number as a value is refused when the store is opened.
    for (const char* broken : {"{ \"drayline\": ", "[1]", R"({"drayline": {"zozuve": {"x": 5}}})"})
        EXPECT_THROW(SettingsFile(path, broken), common::AppError) << broken;
}

// A text that is not UTF-8 (a file name in another encoding) is refused with the key named, before
// anything is written; no temporary is left, and one a killed run left is cleared by the next write.
TEST_F(SettingsFileTest, ATextThatIsNotUtf8IsRefusedAndNoTemporaryIsLeft)
{
    writeFile(R"({ "drayline": { "zozuve": { "chartfontsize": "12" } } })");
    const std::string before = contents();
    // Stands for the temporary file of a run that was killed; the last check expects it to be
    // gone.
    writeText(path + ".tmp999999999", "");
    SettingsFile store(path);
    try {
        // The byte 0xFC never occurs in UTF-8, so this text cannot be stored as JSON. The refusal
        // must leave the file unchanged.
        store.write("drayline", "zozuve", "MSProjectFileName2", "/plans/plan-\xfc.xml");
        ADD_FAILURE() << "accepted";
    } catch (const common::AppError& e) {
        EXPECT_NE(e.description.find("MSProjectFileName2"), std::string::npos) << e.description;
        EXPECT_NE(e.description.find("UTF-8"), std::string::npos) << e.description;
    }
    EXPECT_EQ(contents(), before);
    // A good write after the refused one shows that the store is still usable, and it is this
    // write that clears the old temporary.
    store.write("drayline", "zozuve", "k", "v");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"zozuve.json"}));
}
