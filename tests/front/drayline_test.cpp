// The drayline command as planners run it: a command line, a scratch settings store, the program
// started as a child; judged by the exit code, the files made, the keys stored and the message.
#include "../common/testfiles.h"
#include "commandfiles.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using frontfiles::drayline;
using frontfiles::examplePlan;
using frontfiles::readText;
const std::string notAPlan = std::string(PRW_TEST_DATA) + "/planfile/not-a-plan.xml";

struct CommandRun {
    int exitCode = -1;
    std::string out, errors;
};

struct FrontTest : ::testing::Test {
    FrontTest()
    {
        folder = testfiles::testFolder("prw-front");
        store = folder / "zozuve.json";
        std::ofstream(store) << R"({ "drayline": { "zozuve": { "chartfontsize": "12" } } })";
    }
    ~FrontTest() override { fs::remove_all(folder); }

    // Runs a command line in the scratch folder; the store is --settings unless told otherwise. The
    // roads that leave the desktop to the caller get the scripted one: a window would wait for a click.
    CommandRun run(const std::string& arguments, const std::string& environment = "DRAYLINE_DESKTOP=scripted",
                   bool withStore = true)
    {
        const std::string command =
            "cd '" + folder.string() + "' && env -u DRAYLINE_SETTINGS XDG_CONFIG_HOME='" +
            (folder / "config").string() + "' " + environment + " " + arguments +
            (withStore ? " --settings '" + store.string() + "'" : std::string()) + " > out.txt 2> err.txt";
        CommandRun r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readText(folder / "out.txt");
        r.errors = readText(folder / "err.txt");
        return r;
    }
    std::string key(const std::string& name)
    {
        const auto json = nlohmann::json::parse(readText(store), nullptr, false);
        if (!json.contains("drayline") || !json["drayline"]["zozuve"].contains(name)) return "(none)";
        return json["drayline"]["zozuve"][name].get<std::string>();
    }

    fs::path folder, store;
};

int pdfPages(const fs::path& pdf)
{
    FILE* pipe = popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return -1;
    char line[512];
    int pages = -1;
    while (fgets(line, sizeof line, pipe))
        if (std::string(line).rfind("Pages:", 0) == 0) pages = std::atoi(line + 6);
    pclose(pipe);
    return pages;
}

} // namespace

// One table of roads: exit code, the files made, the message on standard error; the road's keys
// are the run's own and never reach the store, which keeps what it held.
TEST_F(FrontTest, EachRoadWritesItsKeysAndPassesTheProgramsExitCodeOn)
{
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;                                   // in standard error ("" = anything)
        std::vector<std::string> made;                         // files in the folder afterwards
        std::vector<std::pair<std::string, std::string>> keys; // stored afterwards
        std::string environment = "DRAYLINE_DESKTOP=scripted";
    };
    const std::string d = drayline;
    const std::vector<Case> cases{
        {d + " new '" + examplePlan + "'",
         0,
         "Import Complete",
         {"office-move.dya", "office-move.pdf"},
         {{"ProjectInterfaceType", "(none)"},
          {"MSProjectFileName2", "(none)"},
          {"minortypestring", "(none)"},
          {"chartfontsize", "12"}}},
        {d + " new '" + examplePlan + "' --type criticaltasks --out crit.dya",
         0,
         "",
         {"crit.dya", "crit.pdf"},
         {{"minortypestring", "(none)"}, {"chartfontsize", "12"}}},
        {d + " new '" + examplePlan + "' --type finishdates --out finish.dya", 0, "", {"finish.dya"}, {}},
        {d + " new '" + examplePlan + "' --type nosuchtype",
         2,
         "nosuchtype",
         {},
         {{"ProjectInterfaceType", "(none)"}}},
        {d + " new missing-plan.xml", 2, "missing-plan.xml", {}, {{"ProjectInterfaceType", "(none)"}}},
        {d + " new '" + examplePlan + "' --out no/such/folder/c.dya",
         2,
         "does not exist",
         {},
         {{"ProjectInterfaceType", "(none)"}}},
        {d + " new '" + notAPlan + "'", 4, "not-a-plan.xml", {}, {{"ProjectInterfaceType", "(none)"}}},
        {d + " frobnicate", 2, "unknown command", {}, {{"ProjectInterfaceType", "(none)"}}},
        {d + " new '" + examplePlan + "' --colour red",
         2,
         "no option --colour",
         {},
         {{"ProjectInterfaceType", "(none)"}}},
        {d + " wizard '" + examplePlan + "'",
         4,
         "needs windows",
         {},
         {{"ProjectInterfaceType", "(none)"}, {"msprojectfilename", "(none)"}},
         "DRAYLINE_DESKTOP=scripted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::ofstream(store) << R"({ "drayline": { "zozuve": { "chartfontsize": "12" } } })";
        const std::string before = readText(store);
        const CommandRun r = run(c.arguments, c.environment);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        for (const auto& file : c.made)
            EXPECT_TRUE(fs::exists(folder / file)) << file;
        for (const auto& [name, value] : c.keys)
            EXPECT_EQ(key(name), value) << name;
        if (c.exitCode == 2) {
            EXPECT_EQ(readText(store), before); // refused before the store is touched
        }
        if (c.exitCode != 0 && !c.message.empty()) {
            // What went wrong is said once.
            EXPECT_EQ(r.errors.find(c.message), r.errors.rfind(c.message)) << r.errors;
        }
    }
    // The kept chart has one line per task of the plan.
    const auto chart = platform::drayline::loadDocument((folder / "office-move.dya").string());
    const std::string plan = readText(examplePlan);
    long tasks = -1; // the plan's own summary task is not put out
    for (size_t at = plan.find("<Task>"); at != std::string::npos; at = plan.find("<Task>", at + 1))
        ++tasks;
    EXPECT_EQ(static_cast<long>(chart.lines.size()), tasks);
}

// The roads on an existing chart: the refresh refreshes it (the chart before it kept as .bak), the
// export writes a plan beside it and leaves it as it was; the slides are written where the command
// says.
TEST_F(FrontTest, TheRoadsOnAChartStoreTheChartAndPassTheirCodesOn)
{
    ASSERT_EQ(run(drayline + " new '" + examplePlan + "'").exitCode, 0);
    const std::string chart = (folder / "office-move.dya").string();
    CommandRun r = run(drayline + " refresh office-move.dya '" + examplePlan + "'");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(fs::exists(chart + ".bak"));
    EXPECT_EQ(r.out, chart + "\n" + (folder / "office-move.pdf").string() + "\n");
    EXPECT_EQ(key("RefreshdraylineFileName"), "(none)");
    const std::string before = readText(chart);
    r = run(drayline + " export office-move.dya");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(key("ExportdraylineFileName"), "(none)");
    EXPECT_TRUE(fs::exists(folder / "office-move-export.xml"));
    EXPECT_EQ(r.out, (folder / "office-move-export.xml").string() + "\n");
    EXPECT_EQ(readText(chart), before);
    r = run(drayline + " export office-move.dya");
    EXPECT_EQ(r.out, (folder / "office-move-export-2.xml").string() + "\n"); // the next name, printed
    r = run(drayline + " slides office-move.dya deck.pptx");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(key("draylinefilename"), "(none)");
    EXPECT_TRUE(fs::exists(folder / "deck.pptx"));
    EXPECT_EQ(readText(chart), before);
    EXPECT_NE(r.out.find((folder / "deck.pptx").string()), std::string::npos) << r.out;
    // A settings file that is not JSON is named and left as it was.
    std::ofstream(store) << "{ not json";
    r = run(drayline + " export office-move.dya");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find(store.string()), std::string::npos) << r.errors;
    EXPECT_EQ(readText(store), "{ not json");
}

// A pipe, folder or device where a road wants a file is named for what it is, before anything is
// written; so are a folder where the pages or a backup go and a folder that takes no files, with
// exit code 2 and the file named.
TEST_F(FrontTest, PathsThatNameNoFileAndFilesThatCannotBeWritten)
{
    ASSERT_EQ(run(drayline + " new '" + examplePlan + "'").exitCode, 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.xml").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.dya").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    fs::create_directories(folder / "folder.xml");
    fs::create_directories(folder / "folder.dya");
    const std::string d = drayline;
    const std::pair<std::string, std::string> refused[] = {
        {d + " new pipe.xml", "the plan pipe.xml is a pipe, not a file"},
        {d + " new folder.xml", "the plan folder.xml is a folder, not a file"},
        {d + " refresh pipe.dya '" + examplePlan + "'", "the chart pipe.dya is a pipe, not a file"},
        {d + " export folder.dya", "the chart folder.dya is a folder, not a file"},
        {d + " render /dev/null x.pdf", "the chart /dev/null is a device, not a file"},
        {d + " new '" + examplePlan + "' --out pipe.dya", "the chart pipe.dya is a pipe, not a file"},
        {d + " new '" + examplePlan + "' --out folder.dya", "the chart folder.dya is a folder, not a file"},
        {d + " render office-move.dya pipe.png", "the picture pipe.png is a pipe, not a file"},
    };
    for (const auto& [arguments, message] : refused) {
        SCOPED_TRACE(arguments);
        const bool render = arguments.find(" render ") != std::string::npos; // reads no store
        const CommandRun r = run(arguments, "DRAYLINE_DESKTOP=scripted", !render);
        EXPECT_EQ(r.exitCode, 2) << r.errors;
        EXPECT_NE(r.errors.find(message), std::string::npos) << r.errors;
    }
    // The pages beside the chart cannot replace a folder of their name, and (where the run is not
    // the superuser's) a read-only folder takes no file: both are seen before the run starts, the
    // new chart and the refreshed one are not written, and neither road says it is complete.
    fs::create_directories(folder / "blocked.pdf");
    fs::copy_file(folder / "office-move.dya", folder / "blocked.dya");
    // A deck whose backup cannot be kept is not replaced either.
    fs::create_directories(folder / "decks" / "deck.pptx.bak");
    std::ofstream(folder / "decks" / "deck.pptx") << "the old deck";
    fs::create_directories(folder / "readonly");
    fs::copy_file(folder / "office-move.dya", folder / "readonly" / "kept.dya");
    fs::permissions(folder / "readonly",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const bool readOnlyHolds = ::access((folder / "readonly").c_str(), W_OK) != 0;
    struct Unwritable {
        std::string arguments;
        fs::path chart;
        int exitCode; // 2: refused before the run starts
    };
    const std::vector<Unwritable> unwritable{
        {d + " new '" + examplePlan + "' --out blocked.dya --verbose", folder / "blocked.dya", 2},
        {d + " refresh blocked.dya '" + examplePlan + "' --verbose", folder / "blocked.dya", 2},
        {d + " slides office-move.dya decks/deck.pptx --verbose", folder / "decks" / "deck.pptx", 2},
        {d + " new '" + examplePlan + "' --out readonly/new.dya --verbose", folder / "readonly" / "new.dya",
         2},
        {d + " refresh readonly/kept.dya '" + examplePlan + "' --verbose", folder / "readonly" / "kept.dya",
         2},
    };
    for (const auto& [arguments, chart, exitCode] : unwritable) {
        SCOPED_TRACE(arguments);
        if (!readOnlyHolds && arguments.find("readonly") != std::string::npos) continue;
        const std::string before = fs::exists(chart) ? readText(chart) : std::string();
        const CommandRun r = run(arguments);
        EXPECT_EQ(r.exitCode, exitCode) << r.errors;
        EXPECT_NE(r.errors.find(exitCode == 2 ? chart.filename().string() : chart.parent_path().string()),
                  std::string::npos)
            << r.errors;
        EXPECT_EQ(r.errors.find("Complete"), std::string::npos) << r.errors;
        EXPECT_EQ(r.out, "") << r.out;
        EXPECT_EQ(fs::exists(chart) ? readText(chart) : std::string(), before);
    }
    fs::permissions(folder / "readonly", fs::perms::owner_write, fs::perm_options::add);
}

// A plan with nothing to place on a time scale is refused by every road that charts it, with the
// same one line naming the plan and what it lacks; the chart a refresh was given stays as it was.
TEST_F(FrontTest, APlanWithoutDatesIsRefusedAlikeOnEveryRoad)
{
    ASSERT_EQ(run(drayline + " new '" + examplePlan + "'").exitCode, 0);
    const std::string chart = readText(folder / "office-move.dya");
    const std::string tasks =
        "<Tasks><Task><UID>1</UID><ID>1</ID><Name>A</Name><OutlineLevel>1</OutlineLevel></Task>"
        "<Task><UID>2</UID><ID>2</ID><Name>B</Name><OutlineLevel>1</OutlineLevel></Task></Tasks>";
    std::ofstream(folder / "nodates.xml")
        << R"(<Project xmlns="http://schemas.microsoft.com/project">)" << tasks << "</Project>";
    std::ofstream(folder / "startonly.xml")
        << R"(<Project xmlns="http://schemas.microsoft.com/project">)"
        << "<StartDate>2027-03-01T08:00:00</StartDate>" << tasks << "</Project>";
    const std::string d = drayline;
    struct Case {
        std::string arguments, plan, lacks;
    };
    const Case cases[] = {
        {d + " new nodates.xml", "nodates.xml", "start"},
        {d + " new nodates.xml --type finishdates -o m.dya", "nodates.xml", "start"},
        {d + " new nodates.xml --type tasksbyresource -o r.dya", "nodates.xml", "start"},
        {d + " new startonly.xml", "startonly.xml", "finish"},
        {d + " refresh office-move.dya nodates.xml", "nodates.xml", "start"},
        {d + " refresh office-move.dya startonly.xml", "startonly.xml", "finish"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 4) << r.errors;
        const std::string message = "/" + c.plan +
                                    "\" cannot be charted: neither the plan nor any of its tasks has a " +
                                    c.lacks + " date.";
        const size_t at = r.errors.find(message);
        EXPECT_NE(at, std::string::npos) << r.errors;
        EXPECT_EQ(at, r.errors.rfind(message)) << "said once: " << r.errors;
        EXPECT_EQ(r.errors.find("Type mismatch"), std::string::npos) << r.errors;
        EXPECT_EQ(r.errors.find("Complete"), std::string::npos) << r.errors;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(readText(folder / "office-move.dya"), chart);
    for (const char* made : {"nodates.dya", "startonly.dya", "m.dya", "r.dya", "office-move.dya.bak"})
        EXPECT_FALSE(fs::exists(folder / made)) << made;
}

// A task finishing on the last day a calendar has leaves no room for the chart's time scale: each
// road refuses the plan the same way, naming the task, and leaves the chart it found.
TEST_F(FrontTest, ADateTooLateForAChartIsRefusedAlikeOnEveryRoad)
{
    ASSERT_EQ(run(drayline + " new '" + examplePlan + "'").exitCode, 0);
    const std::string chart = readText(folder / "office-move.dya");
    std::string plan = readText(examplePlan);
    const std::string finish = "<Finish>2027-03-10T17:00:00</Finish>";
    ASSERT_NE(plan.find(finish), std::string::npos);
    plan.replace(plan.find(finish), finish.size(), "<Finish>9999-12-31T17:00:00</Finish>");
    std::ofstream(folder / "late.xml") << plan;
    const std::string d = drayline;
    for (const std::string& arguments : {d + " new late.xml", d + " new late.xml --type finishdates -o m.dya",
                                         d + " refresh office-move.dya late.xml"}) {
        SCOPED_TRACE(arguments);
        const CommandRun r = run(arguments);
        EXPECT_EQ(r.exitCode, 4) << r.errors;
        EXPECT_NE(r.errors.find("late.xml"), std::string::npos) << r.errors;
        EXPECT_NE(
            r.errors.find("the <Finish> of the task with unique id 4: \"9999-12-31T17:00:00\" lies after "
                          "the year 9998."),
            std::string::npos)
            << r.errors;
        EXPECT_EQ(r.errors.find("Type mismatch"), std::string::npos) << r.errors;
        EXPECT_EQ(r.errors.find("Complete"), std::string::npos) << r.errors;
    }
    EXPECT_EQ(readText(folder / "office-move.dya"), chart);
    for (const char* made : {"late.dya", "m.dya", "office-move.dya.bak"})
        EXPECT_FALSE(fs::exists(folder / made)) << made;
}

// Texts no drawing or XML library takes (a NUL, other control characters, U+FFFE and U+FFFF, bytes
// of another encoding) in a chart or in its plan: every road draws them put right and does its
// work, and the plan an export writes opens in a strict XML reader.
TEST_F(FrontTest, TextsNoLibraryTakesAreDrawnPutRightOnEveryRoad)
{
    std::string plan = readText(examplePlan);
    const auto rename = [&](const std::string& from, const std::string& to) {
        const std::string element = "<Name>" + from + "</Name>";
        ASSERT_NE(plan.find(element), std::string::npos) << from;
        plan.replace(plan.find(element), element.size(), "<Name>" + to + "</Name>");
    };
    rename("Planning", "Planning &#0;&#x1B;\xfc");
    rename("Agree budget", "Agree budget &#xFFFE;\xed\xa0\x80");
    std::ofstream(folder / "texts.xml", std::ios::binary) << plan;
    CommandRun r = run(drayline + " new texts.xml");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_TRUE(platform::drayline::loadDocument((folder / "texts.dya").string()).lines.size() > 3);

    std::string chart = readText(folder / "texts.dya");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"Office move\"", "\"Office\\u0000move\""},
          {"\"Choose site\"", "\"Choose \\ufffe\\uffff site\\u0007\""}}) {
        ASSERT_NE(chart.find(from), std::string::npos) << from;
        chart.replace(chart.find(from), from.size(), to);
    }
    std::ofstream(folder / "texts.dya", std::ios::trunc) << chart;
    for (const char* picture : {"page.png", "page.svg", "pages.pdf"}) {
        r = run(drayline + " render texts.dya " + picture, "", false);
        EXPECT_EQ(r.exitCode, 0) << picture << ": " << r.errors;
        EXPECT_GT(fs::file_size(folder / picture), 1000u) << picture;
    }
    r = run(drayline + " slides texts.dya deck.pptx");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    r = run(drayline + " export texts.dya");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::string exported = readText(folder / "texts-export.xml");
    EXPECT_EQ(exported.find("\xef\xbf\xbe"), std::string::npos);
    EXPECT_NE(exported.find("Choose \xef\xbf\xbd\xef\xbf\xbd site"), std::string::npos);
    if (std::system("command -v xmllint > /dev/null") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + (folder / "texts-export.xml").string() + "'").c_str()),
                  0);
    }
}

// A chart whose members are of the wrong type is refused naming the member, and the refresh
// leaves it exactly as it was: no empty chart written over it, no backup, no PDF.
TEST_F(FrontTest, ARefreshNeverRewritesAChartItCannotRead)
{
    const char* const documents[] = {R"({"lines": "x"})", R"({"lines": {}})", R"({"columns": null})",
                                     R"({"lines": [{"cells": 5}]})",
                                     R"({"lines": [{"symbols": [{"when": 123}]}]})"};
    for (const char* document : documents) {
        const std::string text =
            std::string(R"({"format": "drayline-chart", "version": 1, "document": )") + document + "}";
        std::ofstream(folder / "hostile.dya", std::ios::trunc) << text;
        const CommandRun r = run(drayline + " refresh hostile.dya '" + examplePlan + "'");
        EXPECT_NE(r.exitCode, 0) << document;
        EXPECT_NE(r.errors.find("is not a"), std::string::npos) << r.errors;
        EXPECT_EQ(r.errors.find("json"), std::string::npos) << r.errors;
        EXPECT_EQ(readText(folder / "hostile.dya"), text);
        EXPECT_FALSE(fs::exists(folder / "hostile.dya.bak")) << document;
        EXPECT_FALSE(fs::exists(folder / "hostile.pdf")) << document;
    }
}

TEST_F(FrontTest, RenderDrawsTheChartsPagesWithoutTheProgram)
{
    ASSERT_EQ(run(drayline + " new '" + examplePlan + "'").exitCode, 0);
    const auto doc = platform::drayline::loadDocument((folder / "office-move.dya").string());
    const int pages = platform::drayline::pageCount(doc);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(run(drayline + " render office-move.dya all.pdf", "", false).exitCode, 0);
    EXPECT_EQ(pdfPages(folder / "all.pdf"), pages);
    EXPECT_EQ(run(drayline + " render office-move.dya p2.png --page 2", "", false).exitCode, 0);
    const std::string png = readText(folder / "p2.png");
    ASSERT_GT(png.size(), 24u);
    auto number = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_NEAR(static_cast<double>(number(16)) / number(20), doc.pageWidth / doc.pageHeight, 0.01);
    EXPECT_EQ(run(drayline + " render office-move.dya p1.svg", "", false).exitCode, 0);
    const std::string svg = readText(folder / "p1.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Its words as text, to be searched and copied, in a font the drawing carries: the title is
    // the plan's.
    EXPECT_NE(svg.find(">Office move</text>"), std::string::npos);
    EXPECT_NE(svg.find("@font-face{"), std::string::npos);
    std::ofstream(folder / "broken.dya") << "{ \"format\": ";
    const CommandRun broken = run(drayline + " render broken.dya x.pdf", "", false);
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.errors.find("broken.dya"), std::string::npos) << broken.errors;
    EXPECT_FALSE(fs::exists(folder / "x.pdf"));
    EXPECT_EQ(run(drayline + " render office-move.dya p9.png --page 9", "", false).exitCode, 2);
}

TEST_F(FrontTest, TypesListEachKeyWithItsNameAndCategoryAndEveryCommandHasHelp)
{
    const CommandRun r = run(drayline + " types", "", false);
    EXPECT_EQ(r.exitCode, 0);
    // key, name, category: the categories come in the wizard's order.
    std::vector<std::string> categories;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string category = line.substr(line.find_last_of(' ') + 1);
        if (categories.empty() || categories.back() != category) categories.push_back(category);
    }
    EXPECT_EQ(categories,
              (std::vector<std::string>{"gantt", "stoplight", "milestone", "summary", "earnedvalue",
                                        "resource", "status", "dashboard", "codedsummary", "special"}));
    EXPECT_NE(r.out.find("basicgantt"), std::string::npos);
    EXPECT_NE(r.out.find("Basic Gantt"), std::string::npos);
    const CommandRun all = run(drayline + " types --all", "", false);
    EXPECT_NE(all.out.find("codedpresentationtimeline"), std::string::npos) << all.out;
    // Every category stands in one column, the longest names' too ("Finish Variance 2 (same name as
    // ...)"): the texts end with the category, so every line is as long as the others up to it.
    {
        std::istringstream listed(all.out);
        std::set<size_t> categoryColumns;
        for (std::string line; std::getline(listed, line);) {
            const size_t category = line.find_last_of(' ') + 1;
            size_t column = 0; // in characters, not bytes
            for (size_t i = 0; i < category; ++i)
                column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
            categoryColumns.insert(column);
        }
        EXPECT_EQ(categoryColumns.size(), 1u) << all.out;
    }
    for (const char* key : {"budgetvsactual", "dashboardchart6", "colorcodedrollup1", "projectstatusreport2",
                            "finishdates+cost", "combination"})
        EXPECT_NE(all.out.find(std::string(key) + " "), std::string::npos) << key;
    // Every key is named, also those no list offers ("workremaining" is "Work Remaining").
    std::istringstream alllines(all.out);
    for (std::string line; std::getline(alllines, line);) {
        std::istringstream words(line);
        std::string key, name;
        words >> key >> name;
        EXPECT_NE(name, "-") << line;
    }
    EXPECT_NE(all.out.find("Work Remaining "), std::string::npos) << all.out;
    for (const char* command : {"new", "wizard", "refresh", "export", "slides", "render", "types"}) {
        const CommandRun help = run(drayline + " " + command + " --help", "", false);
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.out.find(std::string("usage: drayline ") + command), std::string::npos) << command;
        EXPECT_EQ(run(drayline + " help " + command, "", false).out, help.out) << command;
        // A help text fits a terminal of 80 columns; what a command does comes before the keys it
        // hands to the program.
        std::istringstream helpLines(help.out);
        for (std::string helpLine; std::getline(helpLines, helpLine);)
            EXPECT_LE(helpLine.size(), 80u) << command << ": " << helpLine;
        const std::string firstParagraph =
            help.out.substr(0, help.out.find("\n\n", help.out.find("\n\n") + 2));
        EXPECT_EQ(firstParagraph.find("ProjectInterfaceType"), std::string::npos) << command << ":\n"
                                                                                  << help.out;
    }
    const CommandRun overview = run(drayline + " help", "", false);
    std::istringstream overviewLines(overview.out);
    for (std::string helpLine; std::getline(overviewLines, helpLine);)
        EXPECT_LE(helpLine.size(), 80u) << helpLine;
    EXPECT_EQ(run(drayline, "", false).exitCode, 2);
}

// The README's main command, as it is written there, from the repository's folder.
TEST_F(FrontTest, TheReadmesCommandBuildsTheExample)
{
    fs::create_directory_symlink(PRW_BINARY_DIR, folder / "build");
    fs::create_directory_symlink(std::string(PRW_SOURCE_DIR) + "/examples", folder / "examples");
    const CommandRun r = run("build/src/front/drayline new examples/office-move.xml", "", false);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(fs::exists(folder / "office-move.dya"));
    EXPECT_TRUE(fs::exists(folder / "office-move.pdf"));
    EXPECT_TRUE(fs::exists(folder / "config" / "drayline" / "zozuve.json")); // the user's store
}
