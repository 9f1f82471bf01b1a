// How a run of the drayline command ends, as a script or a shell sees it: the exit code of each
// way it can end (a signal included), what it says of the files it wrote, and the refusals it
// makes before anything is written (links, stores, folders, pages, programs, values).
#include "../common/testfiles.h"
#include "bench/plangen.h"
#include "commandfiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::countOf;
using frontfiles::drayline;
using frontfiles::examplePlan;
using frontfiles::readText;
using frontfiles::writeText;

struct Ended {
    int exitCode = -1;
    std::string out, errors;
};

// Every line the command wrote on standard error starts as its own lines do.
void expectOwnLines(const std::string& errors)
{
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("drayline: ", 0), 0u) << line;
}

// Whether this machine lets a test mount a small file system of its own (a private mount
// namespace, as root or through a user namespace).
bool canMountScratch()
{
    return std::system("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") == 0;
}

struct EndsTest : ::testing::Test {
    EndsTest()
    {
        folder = testfiles::testFolder("prw-ends");
        fs::copy_file(examplePlan, folder / "plan.xml");
    }
    ~EndsTest() override { fs::remove_all(folder); }

    // A shell command line run in the scratch folder, the store in it unless one is named.
    Ended run(const std::string& commandLine, const std::string& environment = {})
    {
        const std::string command = "cd '" + folder.string() +
                                    "' && env -u DRAYLINE_SETTINGS XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' DRAYLINE_DESKTOP=scripted " +
                                    environment + " " + commandLine + " > out.txt 2> err.txt";
        Ended e;
        const int status = std::system(command.c_str());
        e.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        e.out = readText(folder / "out.txt");
        e.errors = readText(folder / "err.txt");
        return e;
    }

    // The command started in a process group of its own, as a shell starts a job; `signal` goes to
    // the whole group (as Ctrl-C on a terminal does) once `ready` holds.
    Ended signalled(const std::vector<std::string>& arguments, int signal, const std::function<bool()>& ready)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setpgid(0, 0);
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            if (::chdir(folder.c_str()) != 0) std::_Exit(126);
            const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
            ::setenv("DRAYLINE_DESKTOP", "scripted", 1);
            ::unsetenv("DRAYLINE_SETTINGS");
            std::vector<char*> argv{const_cast<char*>(drayline.c_str())};
            for (const auto& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(drayline.c_str(), argv.data());
            std::_Exit(127);
        }
        ::setpgid(child, child);
        Ended e;
        int status = 0;
        bool sent = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            if (::waitpid(child, &status, WNOHANG) == child) break;
            if (!sent && (ready() || std::chrono::steady_clock::now() > giveUp)) {
                ::kill(-child, signal);
                sent = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(sent ? 10 : 1));
        }
        e.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        e.out = readText(folder / "out.txt");
        e.errors = readText(folder / "err.txt");
        return e;
    }

    // Names of the files in the scratch folder that a run left as temporaries.
    std::vector<std::string> temporaries() const
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                left.push_back(entry.path().filename().string());
        return left;
    }

    fs::path folder;
};

// An executable shell script in the scratch folder, to stand in for the program through --program.
fs::path script(const fs::path& folder, const std::string& name, const std::string& body)
{
    const fs::path path = folder / name;
    writeText(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

bool wholeZip(const std::string& bytes)
{
    // The end of a zip's central directory closes the file once it is written whole.
    return bytes.size() > 22 && bytes.rfind(std::string("PK\x05\x06", 4)) != std::string::npos &&
           bytes.rfind(std::string("PK\x05\x06", 4)) >= bytes.size() - 22 - 65535;
}

} // namespace

// A program ended by a signal: the command exits 128 + the signal, as the shell reports such a
// command, and says of each file of the road whether it was written, kept as it was or not made.
TEST_F(EndsTest, ARunEndedByASignalExits128PlusItAndSaysWhatItWrote)
{
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    struct Case {
        std::string body; // the stand-in program
        std::string road; // the command line's road
        int exitCode;
        std::vector<std::string> said; // in the one line on standard error
    };
    const std::vector<Case> cases{
        {"kill -s INT $$", "slides chart.dya deck.pptx", 130, {"(Interrupt)", "deck.pptx not made"}},
        {"printf deck > \"$DRAYLINE_PRESENTATION\"; kill -s INT $$",
         "slides chart.dya deck.pptx",
         130,
         {"deck.pptx written"}},
        {"kill -s TERM $$",
         "refresh chart.dya plan.xml",
         143,
         {"(Terminated)", "chart.dya as it was before the run", "chart.pdf as it was before the run"}},
        // Killed between putting the new pages in place and the new chart.
        {"printf pages > chart.pdf; kill -s KILL $$",
         "refresh chart.dya plan.xml",
         137,
         {"(Killed)", "chart.pdf written", "chart.dya as it was before the run",
          "the pages are of the new chart but the chart is the old one"}},
        // Killed while it wrote: its temporaries go with it, and what it did not make is not made.
        {"printf part > chart.pdf.tmp-$$; printf part > chart.dya.bak.tmp-$$; kill -s KILL $$",
         "refresh chart.dya plan.xml",
         137,
         {"chart.pdf as it was before the run", "chart.dya as it was before the run"}},
        {"printf part > first.pdf.tmp-$$; kill -s SEGV $$",
         "new plan.xml -o first.dya",
         139,
         {"first.dya not made", "first.pdf not made"}},
        {"printf part > chart-export.xml.tmp-$$; kill -s KILL $$",
         "export chart.dya",
         137,
         {"chart.dya as it was before the run"}},
        {"printf part > deck.pptx.tmp-$$; kill -s KILL $$",
         "slides chart.dya deck.pptx",
         137,
         {"deck.pptx not made"}},
    };
    fs::create_directories(folder / "store");
    writeText(folder / "store" / "s.json", "{}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        fs::remove(folder / "deck.pptx");
        const fs::path program = script(folder, "program.sh", c.body);
        const Ended e =
            run(drayline + " " + c.road + " --settings store/s.json --program '" + program.string() + "'");
        EXPECT_EQ(e.exitCode, c.exitCode) << e.errors;
        EXPECT_EQ(countOf(e.errors, "\n"), 1) << e.errors;
        EXPECT_NE(e.errors.find("drayline: stopped by a signal"), std::string::npos) << e.errors;
        for (const auto& part : c.said)
            EXPECT_NE(e.errors.find(part), std::string::npos) << part << "\n" << e.errors;
        EXPECT_EQ(e.out, ""); // nothing is printed as done
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
}

// The real program killed (kill -9, the command left running) while it writes the pages: the
// command removes what it left and says that neither file was made.
TEST_F(EndsTest, AKilledProgramLeavesNoTemporaryAndTheCommandSaysSo)
{
    writeText(folder / "big.xml", bench::generatePlan(3000));
    const Ended e = signalled({"new", "big.xml", "-o", "big.dya"}, 0, [&] {
        // The temporary names the process that writes it.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("big.pdf.tmp-", 0) == 0) return ::kill(std::stoi(name.substr(12)), SIGKILL) == 0;
        }
        return false;
    });
    EXPECT_EQ(e.exitCode, 137) << e.errors;
    EXPECT_NE(e.errors.find("big.dya not made, "), std::string::npos) << e.errors;
    EXPECT_NE(e.errors.find("big.pdf not made"), std::string::npos) << e.errors;
    EXPECT_FALSE(fs::exists(folder / "big.pdf"));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// Ctrl-C on a real run, early and late: early, nothing of the road is made and no temporary is
// left; late, what the command says matches the deck on the disk (whole, when it says written).
TEST_F(EndsTest, CtrlCOnARealRunLeavesWhatItSays)
{
    writeText(folder / "big.xml", bench::generatePlan(3000));
    ASSERT_EQ(run(drayline + " new big.xml -o big.dya -q").exitCode, 0);
    const Ended early = signalled({"slides", "big.dya", "deck.pptx"}, SIGINT, [&] {
        return readText(folder / "err.txt").find('\n') != std::string::npos;
    });
    EXPECT_EQ(early.exitCode, 130) << early.errors;
    EXPECT_NE(early.errors.find("deck.pptx not made"), std::string::npos) << early.errors;
    EXPECT_FALSE(fs::exists(folder / "deck.pptx"));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    expectOwnLines(early.errors.substr(early.errors.find("drayline: stopped")));

    // Late: as soon as the deck is there. The run may have ended by then; either way the deck is
    // whole, and a run the signal ended says it wrote it.
    const Ended late = signalled({"slides", "big.dya", "deck.pptx", "-q"}, SIGINT,
                                 [&] { return fs::exists(folder / "deck.pptx"); });
    ASSERT_TRUE(late.exitCode == 0 || late.exitCode == 130) << late.errors;
    EXPECT_TRUE(wholeZip(readText(folder / "deck.pptx")));
    if (late.exitCode == 130)
        EXPECT_NE(late.errors.find("deck.pptx written"), std::string::npos) << late.errors;
    else
        EXPECT_NE(late.out.find("deck.pptx"), std::string::npos) << late.out;
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// Ctrl-C typed on the terminal the run shows its progress on: the terminal's own interrupt reaches
// the command and the program, and the command's last line says what it left.
TEST_F(EndsTest, CtrlCTypedOnATerminal)
{
    writeText(folder / "big.xml", bench::generatePlan(3000));
    ASSERT_EQ(run(drayline + " new big.xml -o big.dya -q").exitCode, 0);
    int terminal = -1;
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child < 0) GTEST_SKIP() << "no pseudo-terminal can be opened here: Ctrl-C on a terminal is not tried";
    if (child == 0) {
        ::signal(SIGINT, SIG_DFL);
        if (::chdir(folder.c_str()) != 0) std::_Exit(126);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("DRAYLINE_DESKTOP", "scripted", 1);
        ::unsetenv("DRAYLINE_SETTINGS");
        const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        const char* argv[] = {drayline.c_str(), "slides", "big.dya", "deck.pptx", nullptr};
        ::execv(drayline.c_str(), const_cast<char* const*>(argv));
        std::_Exit(127);
    }
    std::string shown;
    bool typed = false;
    char buffer[4096];
    for (;;) {
        pollfd watched{terminal, POLLIN, 0};
        if (::poll(&watched, 1, 20000) <= 0) break;
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // EIO once the run has closed the terminal
        shown.append(buffer, static_cast<size_t>(got));
        // Once the run has said its first word, as a user sees it start and changes their mind.
        if (!typed) {
            const char interrupt = '\x03';
            typed = ::write(terminal, &interrupt, 1) == 1;
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    ASSERT_TRUE(typed) << shown;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status << shown;
    EXPECT_NE(shown.find("drayline: stopped by a signal (Interrupt)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("deck.pptx not made"), std::string::npos) << shown;
    EXPECT_FALSE(fs::exists(folder / "deck.pptx"));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// Links, stores and folders that a road would fail on after its work are refused at the start,
// with exit code 2, in one line, and nothing is made: a self-link, a link to a missing folder, a
// named store in a missing folder, an unknown program, a page that is not digits.
TEST_F(EndsTest, WhatWouldFailLateIsRefusedAtTheStart)
{
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    // Folders where a save puts the pages or a backup.
    fs::create_directories(folder / "blocked.pdf");
    for (const std::string name : {"held", "paged"})
        fs::copy_file(folder / "chart.dya", folder / (name + ".dya"));
    fs::create_directories(folder / "held.dya.bak");
    fs::create_directories(folder / "paged.pdf.bak");
    fs::create_directories(folder / "deck.pptx.bak");
    fs::create_symlink("loop.dya", folder / "loop.dya");
    fs::create_symlink("nowhere/c.dya", folder / "dangling.dya");
    fs::create_symlink("nowhere/s.json", folder / "store-link.json");
    writeText(folder / "not-a-program", "text");
    const std::string d = drayline;
    struct Case {
        std::string arguments, message;
    };
    const std::vector<Case> cases{
        {"new plan.xml -o loop.dya", "loop.dya is a symbolic link that leads back to itself"},
        {"new plan.xml -o blocked.dya", "the pages of the chart blocked.dya go to " +
                                            (folder / "blocked.pdf").string() +
                                            ", which is a folder, not a file"},
        {"refresh held.dya plan.xml", "the backup of the chart held.dya goes to " +
                                          (folder / "held.dya.bak").string() + ", which is a folder"},
        {"export held.dya", "the backup of the chart held.dya goes to"},
        {"refresh paged.dya plan.xml", "the backup of the pages of the chart paged.dya goes to"},
        {"slides chart.dya deck.pptx", "the backup of the presentation deck.pptx goes to"},
        {"new plan.xml -o dangling.dya", "nowhere of the chart dangling.dya (a link to"},
        {"new plan.xml --settings typo/s.json",
         "the folder " + (folder / "typo").string() + " of the settings"},
        {"--settings typo/s.json new plan.xml",
         "the folder " + (folder / "typo").string() + " of the settings"},
        {"new plan.xml --settings store-link.json", "nowhere of the settings file"},
        {"new plan.xml --program no-such-program", "the program no-such-program does not exist"},
        {"new plan.xml --program not-a-program", "not-a-program cannot be run"},
        {"render chart.dya p.png --page 1e3", "digits only"},
        {"render chart.dya p.png --page 0x2", "digits only"},
        {"render chart.dya p.png --page ' 2'", "digits only"},
        {"render chart.dya p.png --page 0", "from 1"},
        {"render chart.dya p.png --page 99999999999999999999",
         "there is no page 99999999999999999999: no chart has that many pages"},
        {"new plan.xml --type basicgantt --resource 'Facilities team'", "--resource is for singleresource"},
        {"new plan.xml --set evalignment=Fortnightly",
         "\"Daily\", \"Weekly\", \"Monthly\", \"Quarterly\" or \"Yearly\""},
        {"new plan.xml --set GRAPH1TYPE=pie", "\"line\" or \"bar\""},
        {"new plan.xml --set graphcum4=yes", "\"0\" or \"1\""},
        {"new plan.xml --set DG1Overlay=2", "\"0\" or \"1\""},
        {"new plan.xml --set costtype1=Text1", "time-phased values"},
        {"-x new plan.xml", "cannot stand before the command"},
        {"--settings", "--settings needs a value"},
        {"-q", "a command is needed"},
    };
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "out.txt" && entry.path().filename() != "err.txt")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Ended e = run(d + " " + c.arguments);
        EXPECT_EQ(e.exitCode, 2) << e.errors;
        EXPECT_NE(e.errors.find(c.message), std::string::npos) << e.errors;
        EXPECT_EQ(countOf(e.errors, "\n"), 1) << e.errors;
        expectOwnLines(e.errors);
        EXPECT_EQ(listing(), before);
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "loop.dya")));
}

// The values the program reads from a list of its own pass; a store named but new is said to be
// new, in one line, unless -q; options may stand before the command, a short one with its value.
TEST_F(EndsTest, OptionsBeforeTheCommandAndANewNamedStore)
{
    struct Case {
        std::string arguments;
        std::vector<std::string> made;
        bool saysNew;
    };
    const std::vector<Case> cases{
        {"-q new plan.xml -o quiet.dya --settings new1.json", {"quiet.dya"}, false},
        {"--settings new2.json new plan.xml -oattached.dya", {"attached.dya"}, true},
        {"--settings=new3.json -v new plan.xml -o verbose.dya", {"verbose.dya"}, true},
        {"--set evalignment=monthly --set graph1type=BAR new plan.xml -o set.dya --set costtype1='Baseline "
         "Cost' "
         "--set graphcum1=1 --set DG1Overlay=0",
         {"set.dya"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Ended e = run(drayline + " " + c.arguments);
        EXPECT_EQ(e.exitCode, 0) << e.errors;
        for (const auto& made : c.made) {
            EXPECT_TRUE(fs::exists(folder / made)) << made;
            if (c.arguments.rfind("-q", 0) == 0)
                EXPECT_EQ(e.out, "");
            else
                EXPECT_NE(e.out.find((folder / made).string()), std::string::npos) << e.out;
        }
        EXPECT_EQ(countOf(e.errors, "does not exist yet"), c.saysNew ? 1 : 0) << e.errors;
    }
    // The default store is the program's own: no word of it, its folders made as needed.
    const Ended first = run(drayline + " new plan.xml -o default.dya");
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.errors.find("does not exist yet"), std::string::npos) << first.errors;
}

// A store reached through a symbolic link is written where the link points, and the link stays.
TEST_F(EndsTest, AStoreThroughALinkIsWrittenThroughIt)
{
    fs::create_directories(folder / "real");
    writeText(folder / "real" / "store.json", R"({ "drayline": { "zozuve": { "chartfontsize": "12" } } })");
    fs::create_symlink("real/store.json", folder / "link.json");
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya --settings link.json -q").exitCode, 0);
    const Ended slides = run(drayline + " slides chart.dya deck.pptx --settings link.json -q");
    EXPECT_EQ(slides.exitCode, 0) << slides.errors;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link.json")));
    // The slides road keeps the active presentation in the store.
    EXPECT_NE(readText(folder / "real" / "store.json").find("deck.pptx"), std::string::npos)
        << readText(folder / "real" / "store.json");
    EXPECT_NE(readText(folder / "real" / "store.json").find("chartfontsize"), std::string::npos);
}

// `render OUT.pdf --page N` draws page N alone; a file that is no chart is called so; a picture
// that cannot be written (a full disk) exits 4, as on every road.
TEST_F(EndsTest, RenderDrawsOnePageIntoAPdfAndKeepsTheExitCodeRule)
{
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    ASSERT_EQ(run(drayline + " render chart.dya all.pdf").exitCode, 0);
    const Ended one = run(drayline + " render chart.dya two.pdf --page 2");
    ASSERT_EQ(one.exitCode, 0) << one.errors;
    auto pdfText = [&](const std::string& file, const std::string& pages) {
        const std::string command = "pdftotext " + pages + " '" + (folder / file).string() + "' '" +
                                    (folder / (file + ".txt")).string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return std::string("(no pdftotext)");
        return readText(folder / (file + ".txt"));
    };
    const std::string secondPage = pdfText("all.pdf", "-f 2 -l 2");
    EXPECT_EQ(pdfText("two.pdf", ""), secondPage);
    EXPECT_NE(secondPage, pdfText("all.pdf", "-f 1 -l 1"));
    const std::string info = "pdfinfo '" + (folder / "two.pdf").string() + "' | grep -q '^Pages: *1$'";
    EXPECT_EQ(std::system(info.c_str()), 0);

    writeText(folder / "notes.dya", "meeting notes, not a chart");
    const Ended notChart = run(drayline + " render notes.dya notes.pdf");
    EXPECT_EQ(notChart.exitCode, 2);
    EXPECT_NE(notChart.errors.find("notes.dya is not a chart"), std::string::npos) << notChart.errors;
    EXPECT_EQ(notChart.errors.find("JSON"), std::string::npos) << notChart.errors;
    EXPECT_FALSE(fs::exists(folder / "notes.pdf"));

    if (!canMountScratch()) GTEST_SKIP() << "no private mount namespace here: the full disk is not tried";
    const std::string full = "unshare -rm sh -c \"mount -t tmpfs -o size=16k tmpfs '" + folder.string() +
                             "/disk' && " + drayline +
                             " render chart.dya disk/all.pdf; echo \\$? > code.txt\"";
    fs::create_directories(folder / "disk");
    const Ended fullDisk = run(full);
    EXPECT_EQ(readText(folder / "code.txt"), "4\n") << fullDisk.errors;
    EXPECT_NE(fullDisk.errors.find("No space left on device"), std::string::npos) << fullDisk.errors;
    expectOwnLines(fullDisk.errors);
}

// In a log the lines come in the order the run went: a chart that cannot be written (a full disk)
// is said after the phases that led to it, the last of them the writing of its pages.
TEST_F(EndsTest, AWriteErrorComesAfterThePhasesBeforeIt)
{
    if (!canMountScratch()) GTEST_SKIP() << "no private mount namespace here: the full disk is not tried";
    fs::create_directories(folder / "disk");
    const Ended e = run("unshare -rm sh -c \"mount -t tmpfs -o size=16k tmpfs '" + folder.string() +
                        "/disk' && " + drayline + " new plan.xml -o disk/chart.dya; echo \\$? > code.txt\"");
    EXPECT_EQ(readText(folder / "code.txt"), "4\n") << e.errors;
    std::vector<std::string> lines;
    std::istringstream said(e.errors);
    for (std::string line; std::getline(said, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u) << e.errors;
    EXPECT_NE(lines.back().find("No space left on device"), std::string::npos) << e.errors;
    EXPECT_EQ(lines[lines.size() - 2].rfind("Writing the pages: ", 0), 0u) << e.errors;
    EXPECT_EQ(countOf(e.errors, "drayline: "), 1) << e.errors;
}

// An export beside a chart in a folder that takes no files is refused at the start with exit
// code 2, as `new` refuses such a folder, and says so in the command's own line.
TEST_F(EndsTest, AnExportToAFolderThatTakesNoFilesIsRefusedAtTheStart)
{
    if (!canMountScratch())
        GTEST_SKIP() << "no private mount namespace here: a read-only folder is not tried";
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    fs::create_directories(folder / "ro");
    const std::string inReadOnly = "unshare -rm sh -c \"mount -t tmpfs tmpfs ro && cp chart.dya ro/ && "
                                   "mount -o remount,ro ro && for road in 'export ro/chart.dya' "
                                   "'refresh ro/chart.dya plan.xml' 'new plan.xml -o ro/new.dya'; do " +
                                   drayline + " \\$road; echo \\$?; done > codes.txt\"";
    const Ended e = run(inReadOnly);
    EXPECT_EQ(readText(folder / "codes.txt"), "2\n2\n2\n") << e.errors;
    EXPECT_EQ(countOf(e.errors, "cannot be written"), 3) << e.errors;
    EXPECT_EQ(e.errors.find("Scanning Row"), std::string::npos) << e.errors;
    expectOwnLines(e.errors);
}

// Windows asked for where there is no display: one line and exit code 4, before Qt starts; the
// wizard without windows names the command that builds a chart without it.
TEST_F(EndsTest, NoDisplayForWindowsIsOneLine)
{
    const Ended qt = run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DRAYLINE_DESKTOP=qt " +
                         drayline + " wizard plan.xml");
    EXPECT_EQ(qt.exitCode, 4) << qt.errors;
    EXPECT_EQ(countOf(qt.errors, "\n"), 1) << qt.errors;
    EXPECT_NE(qt.errors.find("no display"), std::string::npos) << qt.errors;
    expectOwnLines(qt.errors);
    // Quiet: only the messages, which are the command's own lines (the progress lines are not).
    const Ended scripted = run(drayline + " wizard plan.xml -q");
    EXPECT_EQ(scripted.exitCode, 4) << scripted.errors;
    EXPECT_NE(scripted.errors.find("drayline new"), std::string::npos) << scripted.errors;
    expectOwnLines(scripted.errors);
}

// QT_QPA_PLATFORM=offscreen or minimal, the usual way to run Qt programs headless, shows windows on
// no screen: every road ends as on a machine without a display, a refresh and an export with their
// files written, the wizard with its refusal, and none waits on a window. `timeout` makes a run
// that waits for ever fail instead of holding the suite.
TEST_F(EndsTest, AHeadlessPlatformIsNoDisplayForTheRoadsWindows)
{
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    const std::string changed = std::string(PRW_SOURCE_DIR) + "/examples/office-move-changed.xml";
    for (const char* platform : {"offscreen", "minimal", "offscreen:fontengine=freetype"}) {
        SCOPED_TRACE(platform);
        const std::string headless = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u DRAYLINE_DESKTOP "
                                                 "QT_QPA_PLATFORM=") +
                                     platform + " timeout -k 5 120 " + drayline;
        const Ended refreshed = run(headless + " refresh chart.dya '" + changed + "'");
        EXPECT_EQ(refreshed.exitCode, 0) << refreshed.errors;
        EXPECT_EQ(refreshed.out,
                  (folder / "chart.dya").string() + "\n" + (folder / "chart.pdf").string() + "\n");
        EXPECT_NE(refreshed.errors.find("Refresh Complete"), std::string::npos) << refreshed.errors;
        EXPECT_EQ(refreshed.errors.find("waiting"), std::string::npos) << refreshed.errors;

        fs::remove(folder / "chart-export.xml");
        const Ended exported = run(headless + " export chart.dya");
        EXPECT_EQ(exported.exitCode, 0) << exported.errors;
        EXPECT_EQ(exported.out, (folder / "chart-export.xml").string() + "\n");
        EXPECT_EQ(exported.errors.find("waiting"), std::string::npos) << exported.errors;

        const Ended wizard = run(headless + " wizard plan.xml -o w.dya");
        EXPECT_EQ(wizard.exitCode, 4) << wizard.errors;
        EXPECT_NE(wizard.errors.find("needs windows"), std::string::npos) << wizard.errors;
        EXPECT_FALSE(fs::exists(folder / "w.dya"));
    }
}

// Windows asked for (DRAYLINE_DESKTOP=qt) open where Qt puts them; every road that waits on one
// (refresh, export, the wizard) says so in one line, quiet or not, naming the window, before anything
// else of its own: here on a platform that shows it nowhere, so the run waits until it is stopped,
// the chart as it was.
TEST_F(EndsTest, ARoadWaitingOnAWindowSaysSo)
{
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    const std::string before = readText(folder / "chart.dya");
    struct Case {
        const char* arguments;
        const char* window;
    };
    for (const Case& c : {Case{"refresh chart.dya plan.xml -q", "Drayline Refresh Options"},
                          Case{"export chart.dya", "Drayline to Project Export Options"},
                          Case{"wizard plan.xml -o wizard.dya", "Project to Drayline Wizard"}}) {
        SCOPED_TRACE(c.arguments);
        const std::string waiting = std::string("drayline: waiting for the ") + c.window +
                                    " window, which QT_QPA_PLATFORM=offscreen shows on no screen (Ctrl-C "
                                    "ends the run)\n";
        // The command in the background, stopped once it said it waits (or after a minute); one
        // that ended of itself is not waited for.
        const Ended e =
            run("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen DRAYLINE_DESKTOP=qt sh -c '" +
                drayline + " " + c.arguments + " 2> said.txt & pid=$!; for i in $(seq 600); do " +
                "grep -q \"waiting for\" said.txt && break; kill -0 $pid || break; sleep 0.1; done; " +
                "kill $pid; wait $pid'");
        const std::string said = readText(folder / "said.txt");
        EXPECT_EQ(e.exitCode, 128 + SIGTERM) << said << e.errors;
        EXPECT_EQ(said.substr(0, said.find('\n') + 1), waiting) << said;
        EXPECT_EQ(countOf(said, "waiting for"), 1) << said;
        EXPECT_EQ(readText(folder / "chart.dya"), before);
        EXPECT_FALSE(fs::exists(folder / "chart-export.xml"));
    }
}

// A chart named as long as a name may be with ".bak" after it (in two scripts) is built, built
// again, refreshed, exported and put on slides of a deck named as long, each time with its backups
// and no temporary left; a name a byte longer, which could not keep a backup, is refused at the
// start.
TEST_F(EndsTest, AChartWithTheLongestNameABackupAllowsIsBuiltAgainAndAgain)
{
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 40);
    std::string stem;
    while (stem.size() + 40 < static_cast<size_t>(longest))
        stem += "Büro-Umzug-Πλάνο-";
    stem.resize(static_cast<size_t>(longest) - 40);
    stem += std::string(32, 'x'); // the longest - 8 bytes: with ".dya.bak", the longest
    const std::string chart = stem + ".dya";
    const std::string pages = stem + ".pdf";
    const std::string deck = stem.substr(0, stem.size() - 1) + ".pptx";
    const auto quoted = [](const std::string& name) { return "'" + name + "'"; };
    struct Step {
        std::string arguments;
        std::vector<std::string> made; // whole afterwards
    };
    const std::vector<Step> steps{
        {"new plan.xml -o " + quoted(chart), {chart, pages}},
        {"new plan.xml -o " + quoted(chart), {chart, pages, chart + ".bak", pages + ".bak"}},
        {"refresh " + quoted(chart) + " plan.xml", {chart, pages, chart + ".bak", pages + ".bak"}},
        {"export " + quoted(chart), {chart, pages}},
        {"slides " + quoted(chart) + " " + quoted(deck), {deck}},
        {"slides " + quoted(chart) + " " + quoted(deck), {deck, deck + ".bak"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.arguments);
        const Ended e = run(drayline + " " + step.arguments);
        EXPECT_EQ(e.exitCode, 0) << e.errors;
        for (const auto& made : step.made)
            EXPECT_TRUE(fs::exists(folder / made)) << made;
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
    EXPECT_EQ(readText(folder / pages).rfind("%PDF-", 0), 0u);
    EXPECT_NE(readText(folder / chart).find("\"drayline-chart\""), std::string::npos);

    const std::string longer = stem + "y.dya";
    fs::copy_file(folder / chart, folder / longer);
    const std::string before = readText(folder / longer);
    const std::vector<std::string> refused{
        "new plan.xml -o " + quoted(longer),
        "refresh " + quoted(longer) + " plan.xml",
        "export " + quoted(longer),
        "slides " + quoted(chart) + " " + quoted(stem + ".pptx"),
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments);
        const Ended e = run(drayline + " " + arguments);
        EXPECT_EQ(e.exitCode, 2) << e.errors;
        EXPECT_NE(e.errors.find("has too long a name: its backup (.bak) would have " +
                                std::to_string(longest + 1) + " bytes"),
                  std::string::npos)
            << e.errors;
        EXPECT_EQ(countOf(e.errors, "\n"), 1) << e.errors;
    }
    EXPECT_EQ(readText(folder / longer), before);
    EXPECT_FALSE(fs::exists(folder / (stem + "y.pdf")));
    EXPECT_FALSE(fs::exists(folder / (stem + ".pptx")));
}

// What the command prints and cannot write (a full output, one the shell closed) fails the run in
// one line that names what was written all the same; a quiet run prints nothing and does not fail.
TEST_F(EndsTest, AnOutputThatCannotBeWrittenFailsTheCommand)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    struct Case {
        std::string arguments;
        std::string written; // the file named in the message
    };
    const std::vector<Case> cases{
        {"new plan.xml -o made.dya", "made.dya"},
        {"render chart.dya page.png", "page.png"},
        {"types --all", ""},
        {"help new", ""},
        {"--version", ""},
    };
    const std::pair<std::string, std::string> outputs[] = {{">/dev/full", std::strerror(ENOSPC)},
                                                           {">&-", "it is closed"}};
    for (const auto& c : cases)
        for (const auto& [output, cause] : outputs) {
            SCOPED_TRACE(c.arguments + " " + output);
            if (!c.written.empty()) fs::remove(folder / c.written);
            const Ended e = run("sh -c 'exec " + drayline + " " + c.arguments + " " + output + "'");
            EXPECT_EQ(e.exitCode, 1) << e.errors;
            // After the phases of the run, one line.
            EXPECT_EQ(countOf(e.errors, "standard output"), 1) << e.errors;
            const std::string last = e.errors.substr(e.errors.rfind('\n', e.errors.size() - 2) + 1);
            EXPECT_EQ(last.rfind("drayline: standard output cannot be written (" + cause + ")", 0), 0u)
                << e.errors;
            if (!c.written.empty()) {
                EXPECT_NE(e.errors.find((folder / c.written).string()), std::string::npos) << e.errors;
                EXPECT_TRUE(fs::exists(folder / c.written));
            }
        }
    const Ended quiet = run("sh -c 'exec " + drayline + " new plan.xml -o quiet.dya -q >&-'");
    EXPECT_EQ(quiet.exitCode, 0) << quiet.errors;
    EXPECT_EQ(quiet.errors, "");
}

// Every road that takes a chart, and `render`, refuses a file that is no chart in the same words,
// with exit code 2, before the program starts: a plan given in its place, an empty file, another
// program's JSON; a chart of a later version says so.
TEST_F(EndsTest, EveryRoadRefusesAFileThatIsNoChartAlike)
{
    writeText(folder / "empty.dya", "");
    writeText(folder / "other.dya", R"({"tasks": [{"name": "Pack the boxes"}]})");
    writeText(folder / "later.dya", R"({"document": {}, "format": "drayline-chart", "version": 99})");
    const fs::path program = script(folder, "program.sh", "touch started");
    const std::string starts = " --program '" + program.string() + "'";
    const std::pair<std::string, std::string> files[] = {
        {"plan.xml", "the file plan.xml is not a chart (a .dya document)"},
        {"empty.dya", "the file empty.dya is not a chart (a .dya document)"},
        {"other.dya", "the file other.dya is not a chart (a .dya document)"},
        {"later.dya", "the chart later.dya cannot be read: format version 99 is not supported"},
    };
    for (const auto& [file, message] : files) {
        const std::string roads[] = {"refresh " + file + " plan.xml" + starts, "export " + file + starts,
                                     "slides " + file + " deck.pptx" + starts,
                                     "render " + file + " page.pdf"};
        for (const auto& road : roads) {
            SCOPED_TRACE(road);
            const Ended e = run(drayline + " " + road);
            EXPECT_EQ(e.exitCode, 2) << e.errors;
            EXPECT_EQ(e.errors, "drayline: " + message + "\n");
            EXPECT_FALSE(fs::exists(folder / "started"));
            EXPECT_FALSE(fs::exists(folder / "deck.pptx"));
            EXPECT_FALSE(fs::exists(folder / "page.pdf"));
        }
    }
}

// A road started in a working folder that was deleted under the shell names the folder and says
// it is gone, before anything starts.
TEST_F(EndsTest, AWorkingFolderThatWasDeletedIsNamed)
{
    ASSERT_EQ(run(drayline + " new plan.xml -o chart.dya -q").exitCode, 0);
    const std::string plan = "\"" + (folder / "plan.xml").string() + "\"";
    const std::string chart = "\"" + (folder / "chart.dya").string() + "\"";
    const std::string roads[] = {"new " + plan, "new " + plan + " -o x.dya", "refresh x.dya " + plan,
                                 "slides " + chart + " deck.pptx", "render " + chart + " page.png"};
    for (const auto& road : roads) {
        SCOPED_TRACE(road);
        fs::create_directories(folder / "gone");
        const Ended e = run("sh -c 'cd gone && rmdir ../gone && exec " + drayline + " " + road + "'");
        EXPECT_EQ(e.exitCode, 2) << e.errors;
        EXPECT_EQ(countOf(e.errors, "\n"), 1) << e.errors;
        EXPECT_NE(e.errors.find("drayline: the working folder " + (folder / "gone").string() +
                                " no longer exists (it was deleted or moved)"),
                  std::string::npos)
            << e.errors;
    }
}
