// The backup of a file a save replaces: whole or not made, on a full disk, in a killed run and
// after Ctrl-C, and once per run however often the run saves the file.
#include "../../common/testfiles.h"
#include "platform/files/backup.h"
#include "platform/files/replacingfile.h"

#include "common/errors.h"
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::files::Backups;
using platform::files::copyBackupOf;
using platform::files::FileWriter;
using platform::files::keepBackupOf;
using platform::files::ReplacingFile;

using testfiles::readAll;

// A new file in the path's place, as every save makes one (never written into in place).
void writeAll(const fs::path& path, const std::string& bytes)
{
    fs::remove(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that no two calls share, so that one file is never mistaken for another.
std::string bytesOf(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// What a save does to the file: a new file renamed over it.
void replace(const fs::path& path, const std::string& bytes)
{
    ReplacingFile file(path.string());
    file.write(bytes.data(), bytes.size());
    file.commit();
}

std::vector<std::string> leftBeside(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

using testfiles::diskWithRoomFor;

struct BackupTest : ::testing::Test {
    BackupTest() { folder = testfiles::testFolder("prw-backup"); }
    ~BackupTest() override
    {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // The folder becomes a disk of its own of `bytes`; false where the run may not mount one.
    bool smallDisk(size_t bytes)
    {
        const std::string options = "size=" + std::to_string(bytes);
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted;
    }
    fs::path folder;
    bool mounted = false;
};

// The copy of the file, made where the file system has no second names for a file: wherever
// the disk fills, the old backup stays whole, the cause is named, and nothing is left beside it.
TEST_F(BackupTest, ACopyThatDoesNotFitLeavesTheOldBackup)
{
    const fs::path chart = folder / "chart.dya";
    const std::string found = bytesOf(300 * 1024, 1), older = bytesOf(40 * 1024, 2);
    struct Case {
        const char* what;
        size_t room;
        bool fits;
    };
    const Case cases[] = {
        {"no room", 0, false},
        {"room for the first write", 64 * 1024, false},
        {"room for all but the last byte", found.size() - 1, false},
        {"room for all of it", found.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(chart, found);
        writeAll(folder / "chart.dya.bak", older);
        try {
            copyBackupOf(chart.string(), diskWithRoomFor(c.room));
            EXPECT_TRUE(c.fits) << "the full disk was not reported";
        } catch (const common::AppError& error) {
            EXPECT_FALSE(c.fits) << error.description;
            EXPECT_NE(error.description.find("chart.dya.bak: " + std::string(std::strerror(ENOSPC))),
                      std::string::npos)
                << error.description;
        }
        EXPECT_TRUE(readAll(folder / "chart.dya.bak") == (c.fits ? found : older));
        EXPECT_TRUE(readAll(chart) == found);
        EXPECT_TRUE(leftBeside(folder).empty());
    }
}

// On a real disk with less room left than the file takes, the backup is made all the same (it
// takes no room), and a save that then replaces the file leaves the backup as it was found.
TEST_F(BackupTest, AFullDiskStillKeepsTheFileFound)
{
    if (!smallDisk(2 * 1024 * 1024)) GTEST_SKIP() << "no disk of 2 MB can be mounted here (not root?)";
    const fs::path chart = folder / "chart.dya";
    const std::string found = bytesOf(1200 * 1024, 3), older = bytesOf(200 * 1024, 4);
    writeAll(chart, found);
    writeAll(folder / "chart.dya.bak", older);
    // What is left of the disk cannot hold a copy of the chart.
    writeAll(folder / "filler", bytesOf(400 * 1024, 5));
    ASSERT_LT(fs::space(folder).available, found.size());

    try {
        copyBackupOf(chart.string());
        ADD_FAILURE() << "the copy fitted";
    } catch (const common::AppError& error) {
        EXPECT_NE(error.description.find(std::strerror(ENOSPC)), std::string::npos) << error.description;
    }
    EXPECT_TRUE(readAll(folder / "chart.dya.bak") == older);
    EXPECT_TRUE(leftBeside(folder).empty());

    keepBackupOf(chart.string());
    EXPECT_TRUE(readAll(folder / "chart.dya.bak") == found);
    const std::string saved = "the chart the save wrote";
    replace(chart, saved);
    EXPECT_EQ(readAll(chart), saved);
    EXPECT_TRUE(readAll(folder / "chart.dya.bak") == found);
    EXPECT_TRUE(leftBeside(folder).empty());
}

// A run killed (kill -9) or stopped with Ctrl-C while it makes backups, at any moment: the
// backup is the old one or the new one, whole, and the next run leaves no temporary behind.
TEST_F(BackupTest, AKilledRunLeavesAWholeBackup)
{
    const fs::path chart = folder / "deck.pptx";
    const std::string found = bytesOf(4 * 1024 * 1024, 6), older = bytesOf(3 * 1024 * 1024 + 7, 7);
    std::mt19937 random(8);
    for (const int signal : {SIGKILL, SIGINT}) {
        for (int run = 0; run < 12; ++run) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", run " + std::to_string(run));
            writeAll(chart, found);
            writeAll(folder / "deck.pptx.bak", older);
            const pid_t child = ::fork();
            if (child == 0) {
                // Copies and second names by turns, as long as it lives.
                for (int n = 0;; ++n)
                    try {
                        if (n % 2)
                            keepBackupOf(chart.string());
                        else
                            copyBackupOf(chart.string());
                    } catch (...) {
                        ::_exit(3);
                    }
            }
            ::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
            ::kill(child, signal);
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;
            const std::string backup = readAll(folder / "deck.pptx.bak");
            EXPECT_TRUE(backup == older || backup == found) << "a backup of " << backup.size() << " bytes";
            EXPECT_TRUE(readAll(chart) == found);
            // The next run clears what the killed one left.
            keepBackupOf(chart.string());
            EXPECT_TRUE(readAll(folder / "deck.pptx.bak") == found);
            EXPECT_TRUE(leftBeside(folder).empty()) << leftBeside(folder).front();
        }
    }
}

// Names as long as a name may be with ".bak" after it: the temporaries fit the folder, cut at a
// whole character, and stay apart for two names that start alike (a chart and its pages, written
// at once); a temporary a killed run left under such a name is cleared by the next save.
TEST_F(BackupTest, TheLongestNamesAreReplacedAndKeptThroughTemporariesThatFit)
{
    const size_t longest = platform::files::longestName(folder.string());
    std::string stem = "x";
    while (stem.size() + 2 <= longest - 8)
        stem += "Ü";
    stem.resize(longest - 8, 'y');
    const fs::path chart = folder / (stem + ".dya"), pages = folder / (stem + ".pdf");
    writeAll(chart, "the chart found");
    writeAll(pages, "the pages found");
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    std::string left = platform::files::temporaryPath(chart.string());
    left = left.substr(0, left.rfind('-') + 1) + std::to_string(ended);
    writeAll(left, "left by a killed run");
    for (const fs::path& target : {chart, pages, fs::path(chart.string() + ".bak")}) {
        const std::string name =
            fs::path(platform::files::temporaryPath(target.string())).filename().string();
        EXPECT_LE(name.size(), longest) << name;
        EXPECT_TRUE(common::isUtf8(name)) << name;
    }
    EXPECT_NE(platform::files::temporaryPath(chart.string()), platform::files::temporaryPath(pages.string()));
    ReplacingFile newChart(chart.string()), newPages(pages.string());
    newChart.write("the new chart", 13);
    newPages.write("the new pages", 13);
    newChart.finishWriting();
    newPages.finishWriting();
    keepBackupOf(chart.string());
    keepBackupOf(pages.string());
    newPages.commit();
    newChart.commit();
    EXPECT_EQ(readAll(chart), "the new chart");
    EXPECT_EQ(readAll(pages), "the new pages");
    EXPECT_EQ(readAll(chart.string() + ".bak"), "the chart found");
    EXPECT_EQ(readAll(pages.string() + ".bak"), "the pages found");
    EXPECT_EQ(leftBeside(folder), std::vector<std::string>{});
}

// A run keeps the file it found once: its own later saves of that file do not become the backup.
TEST_F(BackupTest, ARunKeepsTheFileItFoundOnce)
{
    const fs::path chart = folder / "chart.dya", pages = folder / "chart.pdf";
    writeAll(chart, "the chart found");
    writeAll(folder / "chart.dya.bak", "an older chart");

    Backups run;
    for (const char* save : {"the first save", "the second save", "the third save"}) {
        run.keep(chart.string());
        run.keep(pages.string()); // no pages were there: none are kept
        replace(chart, save);
        replace(pages, save);
    }
    EXPECT_EQ(readAll(chart), "the third save");
    EXPECT_EQ(readAll(folder / "chart.dya.bak"), "the chart found");
    EXPECT_FALSE(fs::exists(folder / "chart.pdf.bak"));

    // A run stopped between its backup and its save left the backup as the file itself.
    fs::remove(folder / "chart.dya.bak");
    fs::create_hard_link(chart, folder / "chart.dya.bak");
    Backups stopped;
    stopped.keep(chart.string());
    EXPECT_TRUE(leftBeside(folder).empty());
    replace(chart, "the save after it");
    EXPECT_EQ(readAll(folder / "chart.dya.bak"), "the third save");
    replace(chart, "the third save");
    writeAll(folder / "chart.dya.bak", "the chart found");

    // The same file under another name is the same file.
    fs::create_symlink("chart.dya", folder / "link.dya");
    run.keep((folder / "link.dya").string());
    run.keep((folder / "." / "chart.dya").string());
    EXPECT_EQ(readAll(folder / "chart.dya.bak"), "the chart found");

    // The next run keeps what this one left.
    Backups next;
    next.keep((folder / "link.dya").string());
    EXPECT_EQ(readAll(folder / "chart.dya.bak"), "the third save");
    EXPECT_FALSE(fs::exists(folder / "link.dya.bak"));
}

// A backup that cannot be made is named with its cause, and the next save of the run tries again.
TEST_F(BackupTest, ABackupThatCannotBeMadeIsToldAndTriedAgain)
{
    const fs::path chart = folder / "chart.dya";
    writeAll(chart, "the chart found");
    fs::create_directories(folder / "chart.dya.bak" / "inside");
    Backups run;
    try {
        run.keep(chart.string());
        ADD_FAILURE() << "a folder took the backup's place";
    } catch (const common::AppError& error) {
        EXPECT_NE(error.description.find("chart.dya cannot be kept as"), std::string::npos)
            << error.description;
        EXPECT_NE(error.description.find(std::strerror(EISDIR)), std::string::npos) << error.description;
    }
    EXPECT_TRUE(leftBeside(folder).empty());
    fs::remove_all(folder / "chart.dya.bak");
    run.keep(chart.string());
    EXPECT_EQ(readAll(folder / "chart.dya.bak"), "the chart found");

    // A folder where the file would be is nothing a backup can keep.
    fs::create_directories(folder / "pages.pdf");
    EXPECT_THROW(keepBackupOf((folder / "pages.pdf").string()), common::AppError);
    EXPECT_FALSE(fs::exists(folder / "pages.pdf.bak"));
}

} // namespace

// A replaced file keeps its mode; one its user may not write is not replaced (read-only for the
// superuser too, and another's file for a user who may write the folder it stands in), while the
// program's own copy of a file (its backup) is, and takes the mode of the file it copies.
TEST_F(BackupTest, AReplacedFileKeepsItsModeAndOneTheUserMayNotWriteStays)
{
    const fs::path chart = folder / "chart.dya";
    const auto modeOf = [](const fs::path& path) { return fs::status(path).permissions(); };
    using fs::perms;
    writeAll(chart, "old");
    fs::permissions(chart, perms::owner_read | perms::owner_write | perms::group_read);
    replace(chart, "new");
    EXPECT_EQ(readAll(chart), "new");
    EXPECT_EQ(modeOf(chart), perms::owner_read | perms::owner_write | perms::group_read);

    writeAll(folder / "chart.dya.bak", "older");
    fs::permissions(folder / "chart.dya.bak", perms::owner_read);
    copyBackupOf(chart.string());
    EXPECT_EQ(readAll(folder / "chart.dya.bak"), "new");
    EXPECT_EQ(modeOf(folder / "chart.dya.bak"), modeOf(chart));

    fs::permissions(chart, perms::owner_read | perms::group_read | perms::others_read);
    try {
        replace(chart, "newer");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const common::AppError& error) {
        EXPECT_NE(error.description.find("chart.dya cannot be written: it is read-only"), std::string::npos)
            << error.description;
    }
    EXPECT_EQ(readAll(chart), "new");
    EXPECT_TRUE(leftBeside(folder).empty());

    // Another user's file in a folder anyone may write: a rename would replace it.
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be another user";
    const fs::path shared = folder / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, perms::all);
    writeAll(shared / "theirs.dya", "theirs");
    fs::permissions(shared / "theirs.dya",
                    perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
        try {
            replace(shared / "theirs.dya", "mine");
        } catch (const common::AppError& error) {
            std::_Exit(error.description.find(std::strerror(EACCES)) != std::string::npos ? 0 : 2);
        }
        std::_Exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readAll(shared / "theirs.dya"), "theirs");
}
