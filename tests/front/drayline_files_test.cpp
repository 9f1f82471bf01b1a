// What a run does with the files it reads and writes: it never writes over a file it reads, however
// the names lead there (a link, the same name), it keeps the mode of each file it replaces and
// replaces none its user may not write, and it never waits on a file that is no regular file.
#include "bench/plangen.h"
#include "commandfiles.h"
#include "platform/drayline/lineindex.h"
#include "platform/drayline/render/pdfwriter.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The runs find no settings store of the user's: each names its own.
struct FilesTest : frontfiles::ScratchRunTest {
    FilesTest() : ScratchRunTest("prw-files", {.emptyStore = false}) {}
    // The command in `where`; ended (exit code 124) after `seconds`, when a test bounds it.
    Ran run(const std::string& arguments, const fs::path& where, int seconds = 0) const
    {
        const std::string script =
            "cd '" + where.string() + "' && " +
            (seconds > 0 ? "timeout " + std::to_string(seconds) + " " : std::string()) + drayline + " " +
            arguments + " > out.txt 2> err.txt";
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

namespace {

mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

const std::string changedPlan = std::string(PRW_TEST_DATA) + "/existingchart/office-move-changed.xml";

} // namespace

// A file a road replaces keeps its mode, whatever the user's umask gives new files: the chart and its
// pages on a refresh, a deck, a picture of each kind; a large chart's line index takes its chart's,
// written by the save or by the first page drawn.
TEST_F(FilesTest, AReplacedFileKeepsItsModeAndTheIndexTakesItsCharts)
{
    const fs::path at = charted("modes");
    fs::copy_file(changedPlan, at / "changed.xml");
    fs::permissions(at / "c.dya", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(at / "c.pdf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string chart = readText(at / "c.dya");
    Ran ran = run("refresh c.dya changed.xml --settings s.json", at);
    ASSERT_EQ(ran.exitCode, 0) << ran.errors;
    EXPECT_NE(readText(at / "c.dya"), chart); // replaced
    EXPECT_EQ(modeOf(at / "c.dya"), 0600u);
    EXPECT_EQ(modeOf(at / "c.pdf"), 0640u);

    for (const std::string out : {"d.pptx", "o.png", "o.svg", "o.pdf"}) {
        SCOPED_TRACE(out);
        const std::string command =
            out.ends_with(".pptx") ? "slides c.dya " + out + " --settings s.json" : "render c.dya " + out;
        ASSERT_EQ(run(command, at).exitCode, 0);
        fs::permissions(at / out, fs::perms::owner_read | fs::perms::owner_write);
        const auto before = fs::last_write_time(at / out);
        fs::last_write_time(at / out, before - std::chrono::hours(1));
        ran = run(command, at);
        EXPECT_EQ(ran.exitCode, 0) << ran.errors;
        EXPECT_GT(fs::last_write_time(at / out), before - std::chrono::hours(1)); // replaced
        EXPECT_EQ(modeOf(at / out), 0600u);
    }

    // Large enough to keep a line index.
    const fs::path plan = at / "big.xml";
    writeText(plan, bench::generatePlan(5000));
    ASSERT_EQ(run("new big.xml -o big.dya --settings s.json -q", at).exitCode, 0);
    ASSERT_TRUE(fs::is_regular_file(at / "big.dya.index"));
    EXPECT_EQ(modeOf(at / "big.dya.index"), modeOf(at / "big.dya"));
    fs::permissions(at / "big.dya", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(run("new big.xml -o big.dya --settings s.json -q", at).exitCode, 0);
    EXPECT_EQ(modeOf(at / "big.dya"), 0600u);
    EXPECT_EQ(modeOf(at / "big.dya.index"), 0600u);
    fs::remove(at / "big.dya.index");
    ASSERT_EQ(run("render big.dya page.png --page 2", at).exitCode, 0);
    ASSERT_TRUE(fs::is_regular_file(at / "big.dya.index"));
    EXPECT_EQ(modeOf(at / "big.dya.index"), 0600u);
}

// A file the run would replace that its user may not write is refused before anything is written,
// as an editor refuses a read-only file, for the superuser too: the chart of a refresh or a new
// build, the pages beside it, a deck, a picture. A road that only reads the chart (an export, a
// picture of it) still takes a read-only chart.
TEST_F(FilesTest, AReadOnlyFileIsNotReplaced)
{
    const fs::path base = charted("readonly");
    fs::copy_file(changedPlan, base / "changed.xml");
    ASSERT_EQ(run("slides c.dya d.pptx --settings s.json", base).exitCode, 0);
    ASSERT_EQ(run("render c.dya o.png", base).exitCode, 0);
    struct Case {
        std::string command, readOnly;
    };
    const std::vector<Case> cases{
        {"refresh c.dya changed.xml", "c.dya"}, {"refresh c.dya changed.xml", "c.pdf"},
        {"new p.xml -o c.dya", "c.dya"},        {"new p.xml -o c.dya", "c.pdf"},
        {"slides c.dya d.pptx", "d.pptx"},      {"render c.dya o.png", "o.png"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " with " + c.readOnly + " read-only");
        const fs::path at = folder / ("readonly" + std::to_string(n++));
        fs::copy(base, at);
        fs::permissions(at / c.readOnly,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const auto before = contentsOf(at);
        const Ran ran = run(c.command + (c.command.starts_with("render") ? "" : " --settings s.json"), at);
        EXPECT_EQ(ran.exitCode, 2) << ran.errors;
        EXPECT_NE(ran.errors.find("a file the run would replace, and it cannot be written (it is read-only); "
                                  "nothing was written"),
                  std::string::npos)
            << ran.errors;
        EXPECT_EQ(contentsOf(at), before);
    }
    const fs::path at = folder / "readonly-read";
    fs::copy(base, at);
    fs::permissions(at / "c.dya", fs::perms::owner_read);
    EXPECT_EQ(run("export c.dya --settings s.json", at).exitCode, 0);
    EXPECT_EQ(run("render c.dya page.svg", at).exitCode, 0);
    EXPECT_EQ(run("slides c.dya new.pptx --settings s.json", at).exitCode, 0);

    // Another user's chart in a folder anyone may write, where a rename would replace it.
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs the superuser and setpriv";
    const fs::path shared = folder / "shared";
    fs::copy(base, shared);
    fs::permissions(shared, fs::perms::all);
    ASSERT_EQ(::chown((shared / "s.json").c_str(), 65534, 65534), 0);
    const auto before = contentsOf(shared);
    const std::string asNobody =
        "cd '" + shared.string() + "' && /usr/bin/setpriv --reuid=65534 --regid=65534 " + "--clear-groups " +
        drayline + " refresh c.dya changed.xml --settings s.json > out.txt 2> err.txt";
    const int status = std::system(asNobody.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << readText(shared / "err.txt");
    EXPECT_NE(readText(shared / "err.txt").find("cannot be written (Permission denied)"), std::string::npos)
        << readText(shared / "err.txt");
    EXPECT_EQ(contentsOf(shared), before);
}

// A pipe where the program looks for a file of its own (a large chart's line index, the settings
// store) is never opened to wait on: the page is drawn from the chart and the pipe left as it was,
// and a store that is a pipe is said to be no file. Each run is bounded, so that a wait fails the
// test instead of hanging it.
TEST_F(FilesTest, APipeWhereTheProgramLooksForAFileIsNeverWaitedOn)
{
    const fs::path at = charted("pipes");
    writeText(at / "big.xml", bench::generatePlan(5000));
    ASSERT_EQ(run("new big.xml -o big.dya --settings s.json -q", at).exitCode, 0);
    fs::remove(at / "big.dya.index");
    ASSERT_EQ(::mkfifo((at / "big.dya.index").c_str(), 0644), 0);
    Ran ran = run("render big.dya page.svg --page 2", at, 60);
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;
    EXPECT_TRUE(fs::is_regular_file(at / "page.svg"));
    EXPECT_TRUE(fs::is_fifo(at / "big.dya.index"));

    const fs::path store = folder / "config" / "drayline" / "zozuve.json";
    ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
    ran = run("new p.xml -o fromapipe.dya", at, 60);
    EXPECT_NE(ran.exitCode, 0);
    EXPECT_NE(ran.exitCode, 124) << "the run waited on the pipe";
    EXPECT_NE(ran.errors.find("zozuve.json cannot be read: it is not a file."), std::string::npos)
        << ran.errors;
    EXPECT_FALSE(fs::exists(at / "fromapipe.dya"));
}

namespace {

// A disk of its own of `bytes` at `at`, for as long as it lives; mounted() is false where the test
// may not mount one (not the superuser).
class SmallDisk {
  public:
    SmallDisk(const fs::path& at, size_t bytes) : at_(at)
    {
        fs::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills the disk up to `left` bytes of room.
    void leave(size_t left) const
    {
        const size_t available = fs::space(at_).available;
        if (available > left) writeText(at_ / "filler", std::string(available - left, 'x'));
    }

  private:
    fs::path at_;
    bool mounted_ = false;
};

} // namespace

// Near a full disk the page a user asked for comes first: with room for the picture and less than
// the picture and the line index together, the picture is written and the index, which does not
// fit, is no failure, however often the page is drawn. A store that cannot be written names why.
TEST_F(FilesTest, ThePictureComesBeforeTheIndexAndAFullStoreSaysWhy)
{
    const fs::path at = charted("fulldisk");
    writeText(at / "big.xml", bench::generatePlan(5000));
    ASSERT_EQ(run("new big.xml -o big.dya --settings s.json -q", at).exitCode, 0);
    ASSERT_EQ(run("render big.dya page.png --page 2", at).exitCode, 0);
    const size_t index = fs::file_size(at / "big.dya.index"), picture = fs::file_size(at / "page.png");
    ASSERT_GT(index, 64u << 10);

    const SmallDisk disk(folder / "disk", fs::file_size(at / "big.dya") + (4 << 20));
    if (!disk.mounted()) GTEST_SKIP() << "no disk can be mounted here (not the superuser?)";
    fs::copy_file(at / "big.dya", folder / "disk" / "big.dya");
    // Room for the index and half the picture, as it is counted in pages of 4 KB.
    disk.leave(index + picture / 2 + (8 << 10));
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE("drawn " + std::to_string(time) + " times");
        const Ran ran = run("render big.dya page.png --page 2", folder / "disk");
        EXPECT_EQ(ran.exitCode, 0) << ran.errors;
        EXPECT_EQ(fs::file_size(folder / "disk" / "page.png"), picture);
        EXPECT_FALSE(fs::exists(folder / "disk" / "big.dya.index"));
        for (const auto& entry : fs::directory_iterator(folder / "disk"))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }

    fs::remove(folder / "disk" / "filler");
    writeText(folder / "disk" / "s.json", R"({ "drayline": { "zozuve": {} } })");
    disk.leave(0);
    const Ran ran = run("new p.xml -o full.dya --settings ../disk/s.json", at);
    EXPECT_NE(ran.exitCode, 0);
    EXPECT_NE(ran.errors.find("s.json cannot be written: No space left on device."), std::string::npos)
        << ran.errors;
}

// A text of a chart with half a surrogate pair escaped alone ("\uD800", as another program may
// write it) reads as the replacement character on every road, as other broken texts do, and the
// chart is no less a chart; a whole pair stays the character it is.
TEST_F(FilesTest, ALoneSurrogateInAChartTextReadsAsTheReplacementCharacter)
{
    const fs::path at = charted("surrogates");
    std::string chart = readText(at / "c.dya");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"text\":\"Office move\"", "\"text\":\"Office \\uD800move\""},
             {"\"text\":\"Pack", "\"text\":\"\\uDC00\\uD83D\\uDE00Pack"}}) {
        const size_t found = chart.find(from);
        ASSERT_NE(found, std::string::npos) << from;
        chart.replace(found, from.size(), to);
    }
    writeText(at / "c.dya", chart);
    fs::copy_file(changedPlan, at / "changed.xml");
    for (const std::string command :
         {"render c.dya page.svg --page 1", "render c.dya all.pdf", "slides c.dya d.pptx --settings s.json",
          "export c.dya --settings s.json"}) {
        SCOPED_TRACE(command);
        const Ran ran = run(command, at);
        EXPECT_EQ(ran.exitCode, 0) << ran.errors;
    }
    const std::string plan = readText(at / "c-export.xml");
    EXPECT_NE(plan.find("Office \xEF\xBF\xBDmove"), std::string::npos);
    EXPECT_NE(plan.find("\xEF\xBF\xBD\xF0\x9F\x98\x80Pack"), std::string::npos);
    const Ran ran = run("refresh c.dya changed.xml --settings s.json", at);
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;
}

// A chart reached through a link keeps its line index beside the chart itself, one index however
// many names lead to it; none is made beside the link.
TEST_F(FilesTest, AChartReachedThroughALinkHasItsIndexBesideIt)
{
    const fs::path at = charted("linked");
    writeText(at / "big.xml", bench::generatePlan(5000));
    ASSERT_EQ(run("new big.xml -o big.dya --settings s.json -q", at).exitCode, 0);
    fs::remove(at / "big.dya.index");
    fs::create_directories(at / "elsewhere");
    fs::create_symlink("../big.dya", at / "elsewhere" / "named.dya");
    const Ran ran = run("render elsewhere/named.dya page.png --page 3", at);
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;
    EXPECT_TRUE(fs::is_regular_file(at / "big.dya.index"));
    EXPECT_FALSE(fs::exists(at / "elsewhere" / "named.dya.index"));
    // A save through the link keeps it there too.
    fs::remove(at / "big.dya.index");
    EXPECT_EQ(run("new big.xml -o elsewhere/named.dya --settings s.json -q", at).exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(at / "big.dya.index"));
    EXPECT_FALSE(fs::exists(at / "elsewhere" / "named.dya.index"));
}

// The pages carry the digest of the chart they were drawn from: pages of another chart beside a
// chart (what a run killed between putting the pages and the chart in place leaves: the new pages
// beside the old chart) are drawn again by the next road that keeps the chart, while pages of their
// own chart, and pages that name no chart (an older version's), stay as they are.
TEST_F(FilesTest, PagesNotOfTheirChartAreDrawnAgain)
{
    const fs::path at = charted("pair");
    fs::copy_file(changedPlan, at / "changed.xml");
    const std::string oldChart = readText(at / "c.dya"), oldPages = readText(at / "c.pdf");
    ASSERT_EQ(run("refresh c.dya changed.xml --settings s.json", at).exitCode, 0);
    const std::string newPages = readText(at / "c.pdf");
    ASSERT_NE(newPages, oldPages);
    // Pages of their own chart are left alone.
    const auto written = fs::last_write_time(at / "c.pdf") - std::chrono::hours(1);
    fs::last_write_time(at / "c.pdf", written);
    ASSERT_EQ(run("export c.dya --settings s.json", at).exitCode, 0);
    EXPECT_EQ(fs::last_write_time(at / "c.pdf"), written);

    // Of the chart the file holds now, whether the road wrote the chart or not.
    const auto pagesOfTheChart = [&] {
        std::ifstream chart(at / "c.dya", std::ios::binary);
        const auto hash = platform::drayline::hashOfChart(chart);
        const auto drawnFrom = platform::drayline::render::chartOfPages((at / "c.pdf").string());
        return hash && drawnFrom && *drawnFrom == hash->text();
    };
    for (const std::string road : {"export c.dya", "refresh c.dya p.xml"}) {
        SCOPED_TRACE(road);
        writeText(at / "c.dya", oldChart);
        writeText(at / "c.pdf", newPages);
        ASSERT_FALSE(pagesOfTheChart());
        const Ran ran = run(road + " --settings s.json", at);
        EXPECT_EQ(ran.exitCode, 0) << ran.errors;
        EXPECT_TRUE(pagesOfTheChart());
        // An export keeps the chart: its pages are those the chart had.
        if (road.starts_with("export")) {
            EXPECT_TRUE(readText(at / "c.pdf") == oldPages);
        }
    }

    // Pages that name no chart are taken as they are.
    std::string unnamed = newPages;
    const size_t key = unnamed.find(" /DraylineChart (");
    ASSERT_NE(key, std::string::npos);
    unnamed.erase(key, unnamed.find(')', key) + 1 - key);
    writeText(at / "c.dya", oldChart);
    writeText(at / "c.pdf", unnamed);
    ASSERT_EQ(run("export c.dya --settings s.json", at).exitCode, 0);
    EXPECT_TRUE(readText(at / "c.pdf") == unnamed);
}
