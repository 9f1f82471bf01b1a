// What a run does with the files it reads and writes: it never writes over a file it reads, however
// the names lead there (a link, the same name), it keeps the mode of each file it replaces and
// replaces none its user may not write, and it never waits on a file that is no regular file.
#include "../common/testfiles.h"
#include "commandfiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::drayline;
using frontfiles::examplePlan;
using frontfiles::readText;
using frontfiles::writeText;

struct Ran {
    int exitCode = -1;
    std::string out, errors;
};

// What a folder holds: each regular file's bytes and mode, each link's target.
std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (name == "out.txt" || name == "err.txt") continue;
        if (entry.is_symlink())
            found[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) {
            struct stat status {};
            ::stat(entry.path().c_str(), &status);
            found[name] = std::to_string(status.st_mode & 07777) + " " + readText(entry.path());
        }
    }
    return found;
}

struct FilesTest : ::testing::Test {
    FilesTest()
    {
        folder = testfiles::testFolder("prw-files");
        fs::create_directories(folder / "config" / "drayline");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::unsetenv("DRAYLINE_SETTINGS");
        ::setenv("DRAYLINE_DESKTOP", "scripted", 1);
    }
    ~FilesTest() override
    {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("DRAYLINE_DESKTOP");
        fs::remove_all(folder);
    }
    Ran run(const std::string& arguments, const fs::path& where) const
    {
        const std::string script =
            "cd '" + where.string() + "' && " + drayline + " " + arguments + " > out.txt 2> err.txt";
        Ran ran;
        const int status = std::system(script.c_str());
        ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ran.out = readText(where / "out.txt");
        ran.errors = readText(where / "err.txt");
        return ran;
    }
    // A folder of its own holding the plan p.xml, its chart c.dya with c.pdf, and a store s.json.
    fs::path charted(const std::string& name) const
    {
        const fs::path at = folder / name;
        fs::create_directories(at);
        fs::copy_file(examplePlan, at / "p.xml");
        writeText(at / "s.json", R"({ "drayline": { "zozuve": {} } })");
        const Ran made = run("new p.xml -o c.dya --settings s.json", at);
        EXPECT_EQ(made.exitCode, 0) << made.errors;
        return at;
    }
    fs::path folder;
};

} // namespace

// Every road, and every file it writes (its chart, the pages beside it, their backups, the line
// index, a deck and its backup, a picture, the settings store) named so that it leads to a file the
// run reads (through a link, under the same name, as a second name of it): refused before anything
// is written, in the command's words, and every file of the folder stays as it was.
TEST_F(FilesTest, NoRoadWritesOverAFileItReads)
{
    struct Case {
        std::string command;
        std::vector<std::pair<std::string, std::string>> links; // name -> what it leads to
        std::vector<std::string> copies{};                      // c.dya copied to these names
        std::string hardLink{};                                 // a second name of c.dya
    };
    const std::vector<Case> cases{
        {"new p.xml -o o.dya", {{"o.dya", "p.xml"}}},
        {"new p.xml -o o.dya", {{"o.pdf", "p.xml"}}},
        {"new p.xml -o o.dya", {{"o.dya.bak", "p.xml"}}, {"o.dya"}},
        {"new p.xml -o o.dya", {{"o.pdf.bak", "p.xml"}}, {"o.dya", "o.pdf"}},
        {"new p.xml -o o.dya --settings s.json", {{"o.dya", "s.json"}}},
        {"new p.xml -o o.dya --settings p.xml", {}},
        {"new p.xml -o 計画.dya", {{"計画.pdf", "p.xml"}}},
        {"wizard p.xml -o o.dya", {{"o.dya", "p.xml"}}},
        {"wizard p.xml -o o.dya", {{"o.pdf", "p.xml"}}},
        {"refresh c.dya p.xml", {{"c.pdf", "p.xml"}}},
        {"refresh c.dya p.xml", {{"c.pdf", "c.dya"}}},
        {"refresh c.dya p.xml", {{"c.dya.bak", "p.xml"}}},
        {"refresh c.dya p.xml", {{"c.pdf.bak", "c.dya"}}},
        {"refresh c.dya p.xml", {{"c.dya.index", "p.xml"}}, {}, "c.dya.index"},
        {"refresh cx.xml cx.xml", {}, {"cx.xml"}},
        {"export c.dya", {{"c.pdf", "c.dya"}}},
        {"export c.dya", {{"c.pdf.bak", "c.dya"}}},
        {"slides c.dya k.pptx", {{"k.pptx", "c.dya"}}},
        {"slides c.dya k.pptx", {{"k.pptx.bak", "c.dya"}}, {"k.pptx"}},
        {"slides c.dya k.pptx --settings s.json", {{"k.pptx", "s.json"}}},
        {"slides k.pptx k.pptx", {}, {"k.pptx"}},
        {"render c.dya o.pdf", {{"o.pdf", "c.dya"}}},
        {"render c.dya o.png", {{"o.png", "c.dya"}}},
        {"render c.dya o.svg --page 2", {{"o.svg", "c.dya"}}},
        {"render c.dya o.PNG", {{"o.PNG", "c.dya"}}},
        {"render c.png c.png", {}, {"c.png"}},
        {"render c.dya o.png --page 1", {}, {}, "c.dya.index"},
    };
    const fs::path base = charted("base");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + (c.links.empty() ? "" : " with " + c.links.front().first));
        const fs::path at = folder / ("case" + std::to_string(n++));
        fs::copy(base, at);
        for (const auto& copy : c.copies)
            fs::copy_file(at / "c.dya", at / copy, fs::copy_options::overwrite_existing);
        for (const auto& [name, to] : c.links) {
            fs::remove(at / name);
            if (c.hardLink == name)
                fs::create_hard_link(at / to, at / name);
            else
                fs::create_symlink(to, at / name);
        }
        if (!c.hardLink.empty() && c.links.empty()) fs::create_hard_link(at / "c.dya", at / c.hardLink);
        const auto before = contentsOf(at);
        const Ran ran = run(c.command, at);
        EXPECT_EQ(ran.exitCode, 2) << ran.errors;
        EXPECT_NE(ran.errors.find("drayline: this run reads the "), std::string::npos) << ran.errors;
        EXPECT_NE(ran.errors.find(" and would write over it: "), std::string::npos) << ran.errors;
        EXPECT_NE(ran.errors.find("; nothing was written"), std::string::npos) << ran.errors;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(contentsOf(at), before);
    }
}

// What only looks like writing over an input is no such thing, and the run does its work: a backup
// that is a second name of its chart (a run stopped between the backup and the save), a backup's
// name leading to the plan while there is no file to back up, a chart reached through a link.
TEST_F(FilesTest, ARunWritesWhatOnlyLooksLikeItsInput)
{
    const fs::path at = charted("controls");
    fs::create_hard_link(at / "c.dya", at / "c.dya.bak");
    Ran ran = run("refresh c.dya p.xml --settings s.json", at);
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;

    fs::create_symlink("p.xml", at / "n.dya.bak");
    const std::string plan = readText(at / "p.xml");
    ran = run("new p.xml -o n.dya --settings s.json", at);
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;
    EXPECT_EQ(readText(at / "p.xml"), plan);

    fs::create_directories(at / "charts");
    fs::create_symlink("../c.dya", at / "charts" / "l.dya");
    ran = run("render charts/l.dya charts/l.png", at);
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;
    EXPECT_TRUE(fs::is_regular_file(at / "charts" / "l.png"));
}
