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
    EXPECT_EQ(piped.text, "Allocating memory, ESC to cancel\nTask: 1 of: 5000\nPass 2. Task: 1 Of: 5000\n"
                          "Import Complete\nWriting the pages: /tmp/chart.pdf\n");
    EXPECT_FALSE(piped.spoke);

    const Shown terminal = show(front::Talk::normal, true, build(5000));
    EXPECT_EQ(countOf(terminal.text, "\n"), 1) << terminal.text;   // closed at the end
    EXPECT_LT(countOf(terminal.text, "\r"), 100) << terminal.text; // redrawn now and then, not per task
    EXPECT_NE(terminal.text.find("Allocating memory"), std::string::npos);
    // The last status text is what stays, cut to the terminal's width.
    const std::string last = terminal.text.substr(terminal.text.rfind('\r') + 1);
    EXPECT_EQ(last, "Writing the pages: /tmp/chart.pdf\033[K\n");
    EXPECT_EQ(show(front::Talk::normal, true, {"Task:  250 of:  1000"}).text,
              "\rTask: 250 of: 1000  25%\033[K\n");
    EXPECT_EQ(show(front::Talk::normal, true, {std::string(60, 'x')}).text,
              "\r" + std::string(39, 'x') + "\033[K\n");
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
    // Every line the command writes of what the program says is the command's own.
    EXPECT_EQ(verbose.text,
              "Task:  1 of:  2\ndrayline: Error #: 1101 Desc: The plan p.xml is bad. Source: x\n"
              "drayline: error 1101: The plan p.xml is bad. (MSProject)\n");
    EXPECT_EQ(show(front::Talk::normal, false, {"!Drayline Studio: No zero duration tasks"}).text,
              "drayline: Drayline Studio: No zero duration tasks\n");
}
