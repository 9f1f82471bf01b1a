// How the command shows the program's status texts and messages, on a terminal and elsewhere.
#include "front/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

long countOf(const std::string& text, const std::string& what)
{
    long count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// What a Progress wrote, given the status texts and messages of one run.
struct Shown {
    std::string text;
    bool spoke = false;
};

Shown show(front::Talk talk, bool terminal, const std::vector<std::string>& said, bool failed = false)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    Shown shown;
    {
        front::Progress progress(out, talk, terminal, 40);
        for (const auto& line : said) {
            if (line.rfind("!", 0) == 0)
                progress.message(line.substr(1));
            else
                progress.status(line);
        }
        shown.spoke = progress.finish(failed);
    }
    std::fclose(out);
    shown.text.assign(buffer, size);
    std::free(buffer);
    return shown;
}

// A build's status texts ("!" marks a message).
std::vector<std::string> build(int tasks)
{
    std::vector<std::string> said{"Allocating memory, ESC to cancel"};
    for (int i = 1; i <= tasks; ++i)
        said.push_back("Task:  " + std::to_string(i) + " of:  " + std::to_string(tasks));
    for (int i = 1; i <= tasks; ++i)
        said.push_back("Pass 2. Task:  " + std::to_string(i) + " Of:  " + std::to_string(tasks));
    said.push_back("Import Complete");
    said.push_back("Writing the pages: /tmp/chart.pdf");
    return said;
}

} // namespace

TEST(ProgressTest, AnErrorMessageComesDownToItsCause)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Error #:  1101 Desc: The plan \"/p/bad.xml\" cannot be opened: it is not a readable XML file. "
         "Source: MSProject  Task: 0 Function:  finish  ",
         "The plan \"/p/bad.xml\" cannot be opened: it is not a readable XML file."},
        {"projectrelaywizard: error 1101: File: /p/x.pdf cannot be written: No such file (file)",
         "File: /p/x.pdf cannot be written: No such file"},
        {"projectrelaywizard: The settings file /s.json is not valid JSON (at byte 3).",
         "The settings file /s.json is not valid JSON (at byte 3)."},
        {"Drayline Studio: No zero duration tasks", ""},
        {"Import Complete", ""},
    };
    for (const auto& [message, cause] : cases)
        EXPECT_EQ(front::causeOf(message), cause) << message;
}

TEST(ProgressTest, APipeGetsThePhasesATerminalOneLineRewritten)
{
    const Shown piped = show(front::Talk::normal, false, build(5000));
    // At the command Ctrl-C stops a run, not Esc.
    EXPECT_EQ(piped.text, "Allocating memory, Ctrl-C to cancel\nTask: 1 of: 5000\nPass 2. Task: 1 Of: 5000\n"
                          "Import Complete\nWriting the pages: /tmp/chart.pdf\n");
    EXPECT_FALSE(piped.spoke);

    const Shown terminal = show(front::Talk::normal, true, build(5000));
    EXPECT_LT(countOf(terminal.text, "\r"), 100) << terminal.text; // redrawn now and then, not per task
    EXPECT_NE(terminal.text.find("Allocating memory, Ctrl-C to cancel"), std::string::npos);
    EXPECT_EQ(terminal.text.find("ESC"), std::string::npos) << terminal.text;
    // A run that did its work leaves no progress line: the paths it prints say the rest.
    EXPECT_EQ(countOf(terminal.text, "\n"), 0) << terminal.text;
    EXPECT_TRUE(terminal.text.ends_with("\r\033[K")) << terminal.text;
    // A failed run's last status text stays, cut to the terminal's width: where it stopped.
    EXPECT_EQ(show(front::Talk::normal, true, {"Task:  250 of:  1000"}, true).text,
              "\rTask: 250 of: 1000  25%\033[K\n");
    EXPECT_EQ(show(front::Talk::normal, true, {std::string(60, 'x')}, true).text,
              "\r" + std::string(39, 'x') + "\033[K\n");
}

// A refresh says one text for each symbol of a line and another after the line: a pipe gets each
// phase once, in the order first said, and a verbose run every text as often as it was said.
TEST(ProgressTest, TextsSaidAgainShowTheirPhaseOnceOnAPipe)
{
    std::vector<std::string> said;
    for (int line = 1; line <= 3; ++line) {
        for (int symbol = 1; symbol <= 4; ++symbol)
            said.push_back("Refreshing all columns, task #: " + std::to_string(line));
        said.push_back("Updating symbols on task:" + std::to_string(line));
        said.push_back("done");
        said.push_back("done");
    }
    said.push_back("Refreshing all columns, task #: 3");
    said.push_back("Saving, ESC to cancel");
    said.push_back("Saving, ESC to cancel");
    said.push_back("!Refresh Complete");
    said.push_back("Saving, ESC to cancel");
    EXPECT_EQ(show(front::Talk::normal, false, said).text,
              "Refreshing all columns, task #: 1\nUpdating symbols on task:1\nSaving, Ctrl-C to cancel\n"
              "drayline: Refresh Complete\n");
    EXPECT_EQ(show(front::Talk::quiet, false, said).text, "");
    const std::string verbose = show(front::Talk::verbose, false, said).text;
    EXPECT_EQ(countOf(verbose, "Refreshing all columns, task #: 3\n"), 5) << verbose;
    EXPECT_EQ(countOf(verbose, "Saving, Ctrl-C to cancel\n"), 3) << verbose;
}

// What the program's own window shows is said as the command says it: an export's bare "done" is
// left out (the plan's path follows), the question the command line answered is not asked, and
// Qt's notices show only when every detail is asked for.
TEST(ProgressTest, TheProgramsWordsInTheCommandsVoice)
{
    const auto shown = [](front::Talk talk, const std::vector<std::string>& said) {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&buffer, &size);
        bool spoke = false;
        {
            front::Progress progress(out, talk, false, 80);
            progress.answered("Create a new deck?\r\nPress YES for a new one\r\nPress NO to paste.  \r\n");
            for (const auto& line : said)
                line.rfind("!", 0) == 0 ? progress.message(line.substr(1)) : progress.status(line);
            spoke = progress.finish(false);
        }
        std::fclose(out);
        std::string text(buffer, size);
        std::free(buffer);
        return std::make_pair(text, spoke);
    };
    const std::vector<std::string> said{"Scanning Row: 1",
                                        "done",
                                        "!Drayline Studio: Create a new deck?\r",
                                        "!Press YES for a new one\r",
                                        "!Press NO to paste.  \r",
                                        "!projectrelaywizard: Qt: qt.qpa.xcb: could not connect to display",
                                        "!Written: /tmp/deck.pptx"};
    const auto normal = shown(front::Talk::normal, said);
    EXPECT_EQ(normal.first, "Scanning Row: 1\ndrayline: Written: /tmp/deck.pptx\n");
    EXPECT_TRUE(normal.second);
    const auto verbose = shown(front::Talk::verbose, said);
    EXPECT_EQ(verbose.first, "Scanning Row: 1\ndrayline: Qt: qt.qpa.xcb: could not connect to display\n"
                             "drayline: Written: /tmp/deck.pptx\n");
    // Qt's notices and an answered question are no message of the program's.
    EXPECT_FALSE(shown(front::Talk::normal, {"!Drayline Studio: Create a new deck?",
                                             "!projectrelaywizard: Qt: QStandardPaths: no runtime folder"})
                     .second);
    // A line that only ends as a question's line does is the program's own.
    EXPECT_EQ(shown(front::Talk::normal, {"!Do not Press NO to paste."}).first,
              "drayline: Do not Press NO to paste.\n");
}

TEST(ProgressTest, MessagesInterruptTheLineOnceEachQuietHoldsThemUntilAFailure)
{
    const std::vector<std::string> failing{
        "Task:  1 of:  2", "!Error #: 1101 Desc: The plan p.xml is bad. Source: x",
        "!projectrelaywizard: error 1101: The plan p.xml is bad. (MSProject)"};
    const Shown terminal = show(front::Talk::normal, true, failing, true);
    EXPECT_EQ(terminal.text, "\rTask: 1 of: 2  50%\033[K\r\033[Kdrayline: The plan p.xml is bad.\n");
    EXPECT_TRUE(terminal.spoke);
    EXPECT_EQ(show(front::Talk::quiet, false, failing, true).text, "drayline: The plan p.xml is bad.\n");
    EXPECT_EQ(show(front::Talk::quiet, false, failing, false).text, "");
    const Shown verbose = show(front::Talk::verbose, false, failing, true);
    // Every line the command writes of what the program says is the command's own, its blanks run
    // together as in every text the command shows.
    EXPECT_EQ(verbose.text, "Task: 1 of: 2\ndrayline: Error #: 1101 Desc: The plan p.xml is bad. Source: x\n"
                            "drayline: error 1101: The plan p.xml is bad. (MSProject)\n");
    EXPECT_EQ(show(front::Talk::normal, false, {"!Drayline Studio: No zero duration tasks"}).text,
              "drayline: Drayline Studio: No zero duration tasks\n");
}
