// What the drayline command says, as a planner reads it on a terminal or in a log: the program's
// words are said in the command's voice, the window system's notices are not the program's, and
// nothing is left beside the files the command was given.
#include "../common/testfiles.h"
#include "commandfiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::drayline;
using frontfiles::examplePlan;
using frontfiles::readText;
using frontfiles::writeText;

struct Said {
    int exitCode = -1;
    std::string out, errors;
};

// The lines a terminal shows once it has been written `written`: a carriage return goes back to
// the start of the line, ESC [ K clears the rest of it, a line feed starts the next.
std::vector<std::string> screenOf(const std::string& written)
{
    std::vector<std::string> lines{""};
    size_t column = 0;
    for (size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        std::string& line = lines.back();
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (c == '\033' && written.compare(i, 3, "\033[K") == 0) {
            line.resize(std::min(line.size(), column));
            i += 2;
        } else {
            if (column < line.size())
                line[column] = c;
            else
                line += c;
            ++column;
        }
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

struct VoiceTest : ::testing::Test {
    VoiceTest()
    {
        folder = testfiles::testFolder("prw-voice");
        fs::copy_file(examplePlan, folder / "plan.xml");
    }
    ~VoiceTest() override { fs::remove_all(folder); }

    // A command line in the scratch folder, its output into files (as a log or a script gets it).
    Said run(const std::string& commandLine, const std::string& environment = "DRAYLINE_DESKTOP=scripted")
    {
        const std::string command = "cd '" + folder.string() +
                                    "' && env -u DRAYLINE_SETTINGS XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' " + environment + " " + drayline + " " +
                                    commandLine + " > out.txt 2> err.txt";
        Said s;
        const int status = std::system(command.c_str());
        s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        s.out = readText(folder / "out.txt");
        s.errors = readText(folder / "err.txt");
        return s;
    }

    // The command on a terminal of its own, both its outputs there: what the terminal shows.
    Said onTerminal(const std::vector<std::string>& arguments)
    {
        const frontfiles::TerminalRun run = frontfiles::onTerminal(folder, arguments, {}, [this] {
            ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
            ::setenv("DRAYLINE_DESKTOP", "scripted", 1);
            ::unsetenv("DRAYLINE_SETTINGS");
        });
        return {run.exitCode, {}, run.shown};
    }

    fs::path folder;
};

} // namespace

// In a log: a build says what stops it at the command (Ctrl-C, not the Esc of the program's own
// window); an export ends with the plan it wrote, not a bare "done"; the slides road asks no
// question, since the command line named the deck.
TEST_F(VoiceTest, TheRoadsSayWhatTheCommandDoes)
{
    const Said built = run("new plan.xml -o chart.dya");
    ASSERT_EQ(built.exitCode, 0) << built.errors;
    EXPECT_NE(built.errors.find("Ctrl-C to cancel"), std::string::npos) << built.errors;
    EXPECT_EQ(built.errors.find("ESC"), std::string::npos) << built.errors;

    const Said exported = run("export chart.dya");
    EXPECT_EQ(exported.exitCode, 0) << exported.errors;
    EXPECT_EQ(exported.out, (folder / "chart-export.xml").string() + "\n");
    EXPECT_EQ(("\n" + exported.errors).find("\ndone\n"), std::string::npos) << exported.errors;

    const Said slides = run("slides chart.dya deck.pptx");
    EXPECT_EQ(slides.exitCode, 0) << slides.errors;
    EXPECT_EQ(slides.out, (folder / "deck.pptx").string() + "\n");
    for (const char* asked : {"Create a new PowerPoint Presentation?", "Press YES", "Press NO"})
        EXPECT_EQ(slides.errors.find(asked), std::string::npos) << slides.errors;
}

// Every status text of every chart type (-v shows them all) names what stops the run at the
// command, Ctrl-C, never the Esc that only the program's windows watch: the task loop's and each
// chart family's own ("(ESC to Cancel) Task: 5").
TEST_F(VoiceTest, EveryTypesStatusNamesWhatCancelsAtTheCommand)
{
    const Said listed = run("types --all");
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    std::string keys;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) keys += line.substr(0, line.find(' ')) + "\n";
    writeText(folder / "keys.txt", keys);
    // A type that shows one resource is built for one of the plan's; three builds at once.
    writeText(folder / "build.sh",
              "k=$1; d=\"$2\"; \"$d\" -v new plan.xml --type \"$k\" -o \"$k.dya\" 2> \"$k.txt\" || "
              "{ grep -q 'needs --resource' \"$k.txt\" && \"$d\" -v new plan.xml --type \"$k\" "
              "-o \"$k.dya\" --resource 'IT team' 2> \"$k.txt\"; }; true\n");
    const std::string command =
        "cd '" + folder.string() + "' && sort -u keys.txt | env -u DRAYLINE_SETTINGS XDG_CONFIG_HOME='" +
        (folder / "config").string() + "' DRAYLINE_DESKTOP=scripted xargs -P 3 -I{} sh build.sh {} '" +
        drayline + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    long named = 0, types = 0;
    std::istringstream listedKeys(keys);
    for (std::string key; std::getline(listedKeys, key);) {
        const std::string said = readText(folder / (key + ".txt"));
        if (said.empty()) continue; // built already under the same key
        ++types;
        std::string lower = said;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lower.find("esc to"), std::string::npos) << key << ":\n" << said;
        if (said.find("Ctrl-C to ") != std::string::npos) ++named;
    }
    EXPECT_GT(types, 90);
    // Every type that builds lines says it (the task loop's memory line or its family's count).
    EXPECT_GT(named, types * 3 / 4) << named << " of " << types;
}

// On a terminal a build that did its work leaves the paths it wrote, not its last status text
// ("Import Complete"); every road alike.
TEST_F(VoiceTest, ATerminalKeepsThePathsNotTheProgressLine)
{
    const Said built = onTerminal({"new", "plan.xml", "-o", "chart.dya"});
    if (built.exitCode == -1) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    EXPECT_EQ(built.exitCode, 0) << built.errors;
    EXPECT_EQ(screenOf(built.errors),
              (std::vector<std::string>{(folder / "chart.dya").string(), (folder / "chart.pdf").string()}))
        << built.errors;
    EXPECT_NE(built.errors.find("Ctrl-C to cancel"), std::string::npos) << built.errors;

    const Said exported = onTerminal({"export", "chart.dya"});
    EXPECT_EQ(exported.exitCode, 0) << exported.errors;
    const std::vector<std::string> screen = screenOf(exported.errors);
    ASSERT_FALSE(screen.empty()) << exported.errors;
    EXPECT_EQ(screen.back(), (folder / "chart-export.xml").string()) << exported.errors;
    for (const auto& line : screen)
        EXPECT_NE(line, "done") << exported.errors;

    // A failed run keeps its last status text: where it stopped.
    writeText(folder / "broken.xml", readText(folder / "plan.xml").substr(0, 4000));
    const Said failed = onTerminal({"new", "broken.xml", "-o", "broken.dya"});
    EXPECT_EQ(failed.exitCode, 4) << failed.errors;
    EXPECT_FALSE(screenOf(failed.errors).empty()) << failed.errors;
}

// Windows asked for on a display that cannot be reached: one line of the command's, exit code 4,
// not Qt's notices behind the command's name and an abort; the notices show with --verbose.
TEST_F(VoiceTest, QtsNoticesAreNotTheCommandsWords)
{
    const std::string unreachable =
        "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711 DRAYLINE_DESKTOP=qt";
    const Said wizard = run("wizard plan.xml -o w.dya", unreachable);
    EXPECT_EQ(wizard.exitCode, 4) << wizard.errors;
    EXPECT_EQ(
        wizard.errors,
        "drayline: the windows cannot be opened on this display (could not connect to display :4711)\n");
    EXPECT_FALSE(fs::exists(folder / "w.dya"));
    const Said verbose = run("wizard plan.xml -o w.dya -v", unreachable);
    EXPECT_EQ(verbose.exitCode, 4) << verbose.errors;
    EXPECT_NE(verbose.errors.find("drayline: Qt: qt.qpa.xcb: could not connect to display :4711"),
              std::string::npos)
        << verbose.errors;
}

// The wizard without windows says so before it reads the plan: a plan that cannot be read is not
// even opened (a plan of 20,000 tasks was read whole before the refusal).
TEST_F(VoiceTest, TheWizardWithoutWindowsRefusesBeforeReadingThePlan)
{
    writeText(folder / "unreadable.xml", "<Project><Tasks><Task>");
    const Said wizard = run("wizard unreadable.xml -o w.dya");
    EXPECT_EQ(wizard.exitCode, 4) << wizard.errors;
    EXPECT_NE(wizard.errors.find("needs windows"), std::string::npos) << wizard.errors;
    EXPECT_EQ(wizard.errors.find("unreadable.xml"), std::string::npos) << wizard.errors;
    EXPECT_EQ(wizard.errors.find("Opening"), std::string::npos) << wizard.errors;
}

// A program that says it did its work (exit code 0) and wrote none of the files the road announces
// did not do it: exit code 1 and a line that says so, on every road that writes files.
TEST_F(VoiceTest, ARunThatWroteNoneOfItsFilesIsNoSuccess)
{
    ASSERT_EQ(run("new plan.xml -o chart.dya -q").exitCode, 0);
    struct Case {
        const char* arguments;
        std::string said;
    };
    const std::string chart = (folder / "chart.dya").string();
    for (const Case& c :
         {Case{"new plan.xml -o other.dya", "wrote none of " + (folder / "other.dya").string() + " and " +
                                                (folder / "other.pdf").string()},
          Case{"refresh chart.dya plan.xml",
               "wrote none of " + chart + " and " + (folder / "chart.pdf").string()},
          Case{"export chart.dya", "wrote no plan beside " + chart},
          Case{"slides chart.dya deck.pptx", "wrote none of " + (folder / "deck.pptx").string()}}) {
        SCOPED_TRACE(c.arguments);
        const Said said = run(std::string(c.arguments) + " --program /bin/true");
        EXPECT_EQ(said.exitCode, 1) << said.errors;
        EXPECT_EQ(said.out, "");
        EXPECT_EQ(said.errors, "drayline: the program /bin/true ended with exit code 0 but " + c.said + "\n");
    }
}

// A status text the end of the program cut short ("Task: 16553 of:", a Ctrl-C in the midst of its
// writing) is not shown as the run's last word, on a terminal or in a log.
TEST_F(VoiceTest, AStatusTextCutShortIsNotShown)
{
    writeText(folder / "cut.sh",
              "#!/bin/sh\nprintf 'Task: 16000 of: 20000\\nTask: 16553 of:' >&3\nkill -INT $$\n");
    fs::permissions(folder / "cut.sh", fs::perms::owner_all);
    const Said logged = run("new plan.xml -o chart.dya --program ./cut.sh");
    EXPECT_EQ(logged.exitCode, 130) << logged.errors;
    EXPECT_NE(logged.errors.find("Task: 16000 of: 20000"), std::string::npos) << logged.errors;
    EXPECT_EQ(logged.errors.find("16553"), std::string::npos) << logged.errors;
    const Said shown = onTerminal({"new", "plan.xml", "-o", "chart.dya", "--program", "./cut.sh"});
    if (shown.exitCode == -1) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    EXPECT_EQ(shown.exitCode, 130) << shown.errors;
    const std::vector<std::string> screen = screenOf(shown.errors);
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(shown.errors.find("16553"), std::string::npos) << shown.errors;
}

// The command's words as a reader takes them: one page is "1 page"; a command that takes no
// arguments says so, naming the one it was given; -v shows the program's texts with their blanks
// run together; the list of types fits 80 columns and calls a second key of one chart so.
TEST_F(VoiceTest, TheCommandsWordsReadAsWritten)
{
    ASSERT_EQ(run("new plan.xml -o chart.dya -q --type criticaltasks").exitCode, 0);
    const Said page = run("render chart.dya p.png --page 2");
    EXPECT_EQ(page.exitCode, 2) << page.errors;
    EXPECT_NE(page.errors.find(" has 1 page; there is no page 2"), std::string::npos) << page.errors;

    const Said types = run("types all");
    EXPECT_EQ(types.exitCode, 2);
    EXPECT_EQ(types.errors, "drayline: \"types\" takes no arguments, not \"all\"\n");

    const Said verbose = run("new plan.xml -o v.dya -v");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.errors;
    std::istringstream lines(verbose.errors);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("  "), std::string::npos) << line;
        EXPECT_FALSE(line.empty() || line.back() == ' ') << "[" << line << "]";
    }

    const Said all = run("types --all");
    std::istringstream listed(all.out);
    for (std::string line; std::getline(listed, line);)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(
        all.out.find("cdsywslps                     same chart as codedsymbolswithslips codedsummary\n"),
        std::string::npos)
        << all.out;
    EXPECT_EQ(all.out.find("same name as"), std::string::npos) << all.out;
}

// A refresh with its options as they open marks the moved symbols but draws them like the others,
// and keeps the chart's dates: its last words say so and how to have it otherwise, naming each moved
// symbol that fell outside the chart's dates, on the terminal and in its report. With the two keys
// set neither note is said, and the chart draws its marked symbols.
TEST_F(VoiceTest, ARefreshSaysWhatItsOptionsLeftUnseen)
{
    struct Case {
        std::string plan;
        std::string task; // a task whose finish the changed plan moves months past the chart's end
    };
    std::vector<Case> cases{{(folder / "plan.xml").string(), "Agree budget"}};
    if (fs::exists(fs::path(PRW_SHARED_PLANS) / "task-baselines-2019.xml"))
        cases.push_back({(fs::path(PRW_SHARED_PLANS) / "task-baselines-2019.xml").string(), ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        // Every finish of the plan a year later, or the named task's alone.
        std::string moved = readText(c.plan);
        size_t movedCount = 0;
        size_t at = c.task.empty() ? 0 : moved.find("<Name>" + c.task + "</Name>");
        ASSERT_NE(at, std::string::npos);
        for (at = moved.find("<Finish>", at); at != std::string::npos; at = moved.find("<Finish>", at + 1)) {
            const size_t year = at + 8;
            moved.replace(year, 4, std::to_string(std::stoi(moved.substr(year, 4)) + 1));
            ++movedCount;
            if (!c.task.empty()) break;
        }
        ASSERT_GT(movedCount, 0u);
        writeText(folder / "moved.xml", moved);
        ASSERT_EQ(run("new '" + c.plan + "' -o chart.dya -q").exitCode, 0);
        const Said said = run("refresh chart.dya moved.xml --set makereport=1",
                              "DRAYLINE_DESKTOP=scripted DRAYLINE_DOCUMENTS='" + folder.string() + "'");
        ASSERT_EQ(said.exitCode, 0) << said.errors;
        EXPECT_NE(
            said.errors.find("\"Highlight Changed Dates\" (highlightchangeddates=1) draws moved symbols on a "
                             "yellow ground.\n"),
            std::string::npos)
            << said.errors;
        const size_t outside = said.errors.find(" outside the chart's dates (");
        ASSERT_NE(outside, std::string::npos) << said.errors;
        const std::string note = said.errors.substr(outside, said.errors.find('\n', outside) - outside);
        EXPECT_NE(note.find("\"Reset Dates\" (resetdates=1) fits the chart's dates to the plan."),
                  std::string::npos)
            << note;
        if (!c.task.empty()) {
            EXPECT_NE(note.find("\"" + c.task + "\""), std::string::npos) << note;
        }
        EXPECT_NE(note.find("row "), std::string::npos) << note;
        const std::string report = readText(folder / "drayrefreshfile.txt");
        EXPECT_NE(report.find("outside the chart's dates"), std::string::npos) << report;
        EXPECT_NE(report.find("Highlight Changed Dates"), std::string::npos) << report;
        EXPECT_NE(readText(folder / "chart.dya").find("\"highlightmarkedsymbols\":0"), std::string::npos);

        ASSERT_EQ(run("new '" + c.plan + "' -o chart.dya -q").exitCode, 0);
        const Said both = run("refresh chart.dya moved.xml --set resetdates=1 --set highlightchangeddates=1");
        ASSERT_EQ(both.exitCode, 0) << both.errors;
        EXPECT_NE(both.errors.find("Refresh Complete"), std::string::npos) << both.errors;
        EXPECT_EQ(both.errors.find("Highlight Changed Dates"), std::string::npos) << both.errors;
        EXPECT_EQ(both.errors.find("outside the chart's dates"), std::string::npos) << both.errors;
        EXPECT_NE(readText(folder / "chart.dya").find("\"highlightmarkedsymbols\":1"), std::string::npos);
    }
}

// A store named with --settings, and one reached through a link, keep nothing beside them but
// themselves once the runs that write them are over.
TEST_F(VoiceTest, ANamedStoreLeavesNothingBesideIt)
{
    fs::create_directories(folder / "stores");
    fs::create_directories(folder / "links");
    writeText(folder / "stores" / "mine.json", R"({ "drayline": { "zozuve": { "chartfontsize": "12" } } })");
    fs::create_symlink("../stores/mine.json", folder / "links" / "linked.json");
    ASSERT_EQ(run("new plan.xml -o chart.dya -q").exitCode, 0);
    for (const char* store : {"stores/mine.json", "links/linked.json"}) {
        SCOPED_TRACE(store);
        // The slides road keeps the active presentation in the store.
        const Said slides = run(std::string("slides chart.dya deck.pptx -q --settings ") + store);
        EXPECT_EQ(slides.exitCode, 0) << slides.errors;
    }
    EXPECT_NE(readText(folder / "stores" / "mine.json").find("deck.pptx"), std::string::npos);
    const auto namesIn = [](const fs::path& where) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        return names;
    };
    EXPECT_EQ(namesIn(folder / "stores"), std::vector<std::string>{"mine.json"});
    EXPECT_EQ(namesIn(folder / "links"), std::vector<std::string>{"linked.json"});
}
