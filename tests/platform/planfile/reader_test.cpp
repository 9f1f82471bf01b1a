// Opening plan files: what a broken or foreign file gives, and how the reader fills what a file
// leaves out.
#include "../../common/testfiles.h"
#include "planfiles.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform::planfile;
using planfiletest::fixture;

namespace {

std::shared_ptr<platform::ProjectApplication> openedApplication(PlanFileFactory& factory,
                                                                const std::string& path)
{
    auto app = factory.create("MSProject.Application");
    app->fileopen(path, true);
    return app;
}

// A plan file of these tasks (each a <Task> element's inner XML) and project elements, written
// where the test can open it; removed with the object.
struct WrittenPlan {
    std::string path;
    WrittenPlan(const std::string& name, const std::vector<std::string>& tasks,
                const std::string& project = "")
        : path((std::filesystem::temp_directory_path() /
                ("prw-planfile-" + std::to_string(::getpid()) + "-" + name + ".xml"))
                   .string())
    {
        std::ofstream out(path);
        out << "<Project xmlns=\"http://schemas.microsoft.com/project\">" << project << "<Tasks>";
        for (const std::string& task : tasks)
            out << "<Task>" << task << "</Task>";
        out << "</Tasks></Project>";
    }
    ~WrittenPlan() { std::filesystem::remove(path); }
};

std::string task(long uid, int level, const std::string& more = "")
{
    return "<UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(uid) + "</ID><Name>T" +
           std::to_string(uid) + "</Name><OutlineLevel>" + std::to_string(level) +
           "</OutlineLevel><Start>2027-03-01T08:00:00</Start><Finish>2027-03-02T17:00:00</Finish>" + more;
}

} // namespace

TEST(PlanReader, BadFilesRaiseAClearErrorAndOpenNothing)
{
    struct Case {
        std::string file;
        std::string problem; // part of the description
    };
    std::string empty = (testfiles::testFolder("prw-planfile") / "empty.xml").string();
    std::ofstream(empty).close();
    const Case cases[] = {
        {fixture("missing.xml"), "does not exist"},
        {fixture("broken.xml"), "not a readable XML file"},
        {fixture("not-a-plan.xml"), "not a Microsoft Project plan"},
        {fixture("duplicate-uid.xml"), "two tasks have the unique id 1"},
        {empty, "empty"},
    };
    for (const Case& c : cases) {
        PlanFileFactory factory;
        auto app = factory.create("MSProject.Application");
        try {
            app->fileopen(c.file, true);
            ADD_FAILURE() << c.file << " opened";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile) << c.file;
            EXPECT_NE(error.description.find(c.file), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(c.problem), std::string::npos) << error.description;
        }
        EXPECT_EQ(app->activeproject(), nullptr) << c.file;
    }
    std::filesystem::remove(empty);
}

// A path that names no plan file is said to be what it is; a pipe is not opened, since that would
// wait for a writer for ever.
TEST(PlanReader, APathThatIsNoFileSaysWhatItIs)
{
    const std::filesystem::path folder = testfiles::testFolder("prw-planfile");
    std::filesystem::create_directories(folder / "plan.xml");
    const std::filesystem::path pipe = folder / "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {(folder / "plan.xml").string(), "it is a folder, not a plan file"},
        {pipe.string(), "it is a pipe, not a plan file"},
    };
    for (const auto& [path, problem] : cases) {
        PlanFileFactory factory;
        auto app = factory.create("MSProject.Application");
        try {
            app->fileopen(path, true);
            ADD_FAILURE() << path << " opened";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile);
            EXPECT_NE(error.description.find(path), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(problem), std::string::npos) << error.description;
        }
        EXPECT_THROW(factory.bindDocument(path), common::AppError);
    }
    std::filesystem::remove_all(folder);
}

// A number no whole-number field can hold is refused naming the element, never cast; the
// inputs that once did so are kept in the fuzz corpus.
TEST(PlanReader, NumbersAFieldCannotHoldAreRefusedNamingTheElement)
{
    const std::string corpus = std::string(PRW_SOURCE_DIR) + "/tests/fuzz/corpus/plan/";
    const std::pair<const char*, const char*> cases[] = {
        {"uid-1e308.xml", "\"1e308\" of <UID>"},
        {"uid-nan.xml", "\"nan\" of <UID>"},
        {"id-inf.xml", "\"-inf\" of <ID>"},
        {"durationformat-1e308.xml", "\"1e308\" of <DurationFormat>"},
        {"outlinelevel-9.3e18.xml", "\"-9.3e18\" of <OutlineLevel>"},
        {"minutesperday-inf.xml", "\"inf\" of <MinutesPerDay>"},
    };
    for (const auto& [name, problem] : cases) {
        PlanFileFactory factory;
        auto app = factory.create("MSProject.Application");
        try {
            app->fileopen(corpus + name, true);
            ADD_FAILURE() << name << " opened";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile);
            EXPECT_NE(error.description.find(name), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(problem), std::string::npos) << error.description;
        }
    }
}

TEST(PlanReader, AFailedOpenKeepsThePlanThatWasActive)
{
    PlanFileFactory factory;
    auto app = openedApplication(factory, fixture("office-move.xml"));
    EXPECT_THROW(app->fileopen(fixture("broken.xml"), true), common::AppError);
    ASSERT_NE(app->activeproject(), nullptr);
    EXPECT_EQ(app->activeproject()->Title(), "Office move");
}

TEST(PlanReader, ExternalEntitiesAreNeverExpanded)
{
    PlanFileFactory factory;
    auto app = openedApplication(factory, fixture("external-entity.xml"));
    std::string title = app->activeproject()->Title();
    EXPECT_EQ(title.find("root"), std::string::npos) << title;
    EXPECT_EQ(app->activeproject()->tasks()->count(), 1);
}

TEST(PlanReader, FillsWhatABareFileLeavesOut)
{
    PlanFileFactory factory;
    auto plan = openedApplication(factory, fixture("no-ids.xml"))->activeproject();
    auto tasks = plan->tasks();
    ASSERT_EQ(tasks->count(), 4);
    // IDs from the position, outline numbers and WBS from the outline, summary from having children;
    // a level that skips one (4 after 2) joins the deepest level that can hold it.
    const char* numbers[] = {"1", "1.1", "1.1.1", "2"};
    const bool summaries[] = {true, true, false, false};
    const long levels[] = {1, 2, 3, 1};
    for (long i = 1; i <= 4; ++i) {
        auto task = tasks->Item(i);
        EXPECT_EQ(task->get("ID").integer(), i);
        EXPECT_EQ(task->get("OutlineNumber").text(), numbers[i - 1]);
        EXPECT_EQ(task->get("WBS").text(), numbers[i - 1]);
        EXPECT_EQ(task->get("Summary").boolean(), summaries[i - 1]) << i;
        EXPECT_EQ(task->get("OutlineLevel").integer(), levels[i - 1]);
    }
    EXPECT_EQ(tasks->Item(1)->outlinechildren()->count(), 1);
    EXPECT_EQ(tasks->Item(1)->outlinechildren()->Item(1)->get("Name").text(), "Step A");
    // Without task 0 the summary task stands for the plan: its dates and the top level's totals.
    auto summary = plan->projectsummarytask();
    EXPECT_EQ(summary->get("Cost").toDouble(), 150);
    EXPECT_EQ(summary->get("Start").date(), common::makeDate(2025, 5, 5, 8, 0));
    EXPECT_EQ(summary->get("OutlineLevel").integer(), 0);
    EXPECT_EQ(summary->outlinechildren()->count(), 2);
    EXPECT_EQ(plan->COST(), 150);
    // No calendar in the file: Monday to Friday.
    EXPECT_FALSE(plan->Calendar()->weekdays()(1).working());
    EXPECT_TRUE(plan->Calendar()->weekdays()(2).working());
}

TEST(PlanReader, WindowsPathsAndPlansSavedAsXml)
{
    // The program knows a plan by its Windows path and its .mpp name; the file on disk is the XML.
    const std::filesystem::path folder = testfiles::testFolder("prw-planfile");
    std::filesystem::create_directories(folder / "plans");
    std::filesystem::copy_file(fixture("office-move.xml"), folder / "plans" / "office-move.xml",
                               std::filesystem::copy_options::overwrite_existing);
    PlanFileFactory factory;
    factory.mapDrive("P:", folder.string());
    auto plan = factory.bindDocument("P:\\plans\\office-move.mpp");
    EXPECT_EQ(plan->fullname(), "P:\\plans\\office-move.mpp");
    EXPECT_EQ(plan->Path(), "P:\\plans");
    EXPECT_EQ(plan->project(), "office-move");
    // Opening it again only activates it: the wizard and the builder open the same file.
    auto app = factory.create("msproject.application");
    EXPECT_TRUE(app->fileopen("p:\\PLANS\\office-move.mpp", true));
    EXPECT_EQ(app->activeproject(), plan);
    std::filesystem::remove_all(folder);
}

// A date element that no road could use is refused naming the task and the element, wherever
// it stands; an empty one is no date.
TEST(PlanReader, DatesThatCannotBeReadAreRefusedNamingTheTaskAndTheElement)
{
    struct Case {
        std::string task;    // the second task's extra elements
        std::string project; // project elements
        std::string problem;
    };
    const Case cases[] = {
        {"<Deadline>yesterday</Deadline>", "",
         "<Deadline> of the task with unique id 2: \"yesterday\" is not a date"},
        {"<ActualStart>2027-13-45T99:99:99</ActualStart>", "",
         "<ActualStart> of the task with unique id 2: \"2027-13-45T99:99:99\" is not a date"},
        {"<EarlyFinish>2027-02-30T08:00:00</EarlyFinish>", "", "<EarlyFinish> of the task with unique id 2"},
        {"<ConstraintDate>0001-01-01T08:00:00</ConstraintDate>", "",
         "\"0001-01-01T08:00:00\" lies before the year 100"},
        {"<Finish>9999-12-31T17:00:00</Finish>", "",
         "<Finish> of the task with unique id 2: \"9999-12-31T17:00:00\" lies after the year 9998"},
        {"<Baseline><Number>0</Number><Start>NA</Start></Baseline>", "",
         "<Baseline><Start> of the task with unique id 2: \"NA\" is not a date"},
        {"", "<StartDate>soon</StartDate>", "the plan's <StartDate>: \"soon\" is not a date"},
    };
    for (const Case& c : cases) {
        WrittenPlan plan("dates", {task(1, 1), task(2, 1, c.task)}, c.project);
        PlanFileFactory factory;
        try {
            factory.bindDocument(plan.path);
            ADD_FAILURE() << c.problem << ": opened";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile);
            EXPECT_NE(error.description.find(plan.path), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(c.problem), std::string::npos) << error.description;
        }
    }
    WrittenPlan empty("empty-dates", {task(1, 1, "<Deadline></Deadline><Stop/>")});
    PlanFileFactory factory;
    auto opened = factory.bindDocument(empty.path);
    EXPECT_EQ(opened->tasks()->Item(1)->get("Deadline").toText(), "NA");
    // The last day of the latest year a plan may reach still opens.
    WrittenPlan latest("latest-date", {task(1, 1, "<Deadline>9998-12-31T17:00:00</Deadline>")});
    EXPECT_TRUE(factory.bindDocument(latest.path)->tasks()->Item(1)->get("Deadline").isDate());
}

// A plan's texts in another encoding or holding characters XML does not allow (written as
// references, which the XML reader takes) are read put right: a control character as a blank, the
// rest as the replacement character.
TEST(PlanReader, TextsNoXmlReaderTakesAreReadPutRight)
{
    WrittenPlan plan(
        "texts",
        {"<UID>1</UID><ID>1</ID><Name>Caf\xe9 &#xFFFE;&#x1B;end</Name><OutlineLevel>1</OutlineLevel>"
         "<Start>2027-03-01T08:00:00</Start><Finish>2027-03-02T17:00:00</Finish>"
         "<Notes>lone \xed\xa0\x80</Notes>"},
        "<Title>Plan &#xFFFF;</Title>");
    PlanFileFactory factory;
    auto opened = factory.bindDocument(plan.path);
    EXPECT_EQ(opened->Title(), "Plan \xef\xbf\xbd");
    auto task = opened->tasks()->Item(1);
    EXPECT_EQ(task->get("Name").toText(), "Caf\xef\xbf\xbd \xef\xbf\xbd end");
    EXPECT_EQ(task->get("Notes").toText(), "lone \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

// A file whose bytes are all well-formed characters XML allows can still make ones it does not
// allow through its references: the texts are put right whatever the rest of the file holds, and a
// text that needs nothing stays as it is.
TEST(PlanReader, TextsArePutRightWhereverTheFaultComesFrom)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Ship &#x1B;now", "Ship  now"},                                  // a reference, all else ASCII
        {"Plan &#xFFFF;", "Plan \xef\xbf\xbd"},                           // a noncharacter by reference
        {"Caf\xc3\xa9 &#1;", "Caf\xc3\xa9  "},                            // beside UTF-8
        {"&#65;BC &amp; more &#x20AC;&#9;", "ABC & more \xe2\x82\xac\t"}, // references that are right
        {"&#xD800; &#xfffe;",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd \xef\xbf\xbd"},    // a surrogate, a noncharacter
        {"Caf\xc3\xa9 \xe2\x82\xac", "Caf\xc3\xa9 \xe2\x82\xac"}, // nothing to put right
        {"raw \x01 control", "raw   control"},                    // in the bytes themselves
        {"a long name, then a raw \xef\xbf\xbe", "a long name, then a raw \xef\xbf\xbd"},
    };
    for (const auto& [name, expected] : cases) {
        WrittenPlan plan("right-texts",
                         {"<UID>1</UID><ID>1</ID><Name>" + name +
                          "</Name><OutlineLevel>1</OutlineLevel>"
                          "<Start>2027-03-01T08:00:00</Start><Finish>2027-03-02T17:00:00</Finish>"});
        PlanFileFactory factory;
        EXPECT_EQ(factory.bindDocument(plan.path)->tasks()->Item(1)->get("Name").toText(), expected) << name;
    }
}

// Links to tasks the plan does not hold are left out, the plan opens, and the status line says
// so once; the links the plan can keep stay.
TEST(PlanReader, LinksToTasksThePlanDoesNotHoldAreLeftOutAndSaidOnce)
{
    const std::string link =
        "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink>";
    const std::string dangling =
        "<PredecessorLink><PredecessorUID>99</PredecessorUID><Type>1</Type></PredecessorLink>";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{task(1, 1), task(2, 1, link + dangling)}, "1 link names a predecessor that the plan does not hold"},
        {{task(1, 1, dangling), task(2, 1, link + dangling + dangling)},
         "3 links name predecessors that the plan does not hold"},
    };
    for (const auto& [tasks, notice] : cases) {
        WrittenPlan plan("links", tasks);
        platform::scripted::ScriptedDesktop desktop;
        PlanFileFactory factory(&desktop);
        auto opened = factory.bindDocument(plan.path);
        ASSERT_EQ(opened->tasks()->count(), 2);
        EXPECT_EQ(opened->tasks()->Item(1)->SuccessorTasks()->count(), 1);
        ASSERT_EQ(desktop.statusTexts.size(), 1u);
        EXPECT_NE(desktop.statusTexts[0].find(plan.path), std::string::npos) << desktop.statusTexts[0];
        EXPECT_NE(desktop.statusTexts[0].find(notice), std::string::npos) << desktop.statusTexts[0];
        // Opened again, the plan is the one already open: nothing is said twice.
        factory.bindDocument(plan.path);
        EXPECT_EQ(desktop.statusTexts.size(), 1u);
    }
    PlanFileFactory factory;
    EXPECT_THROW(factory.bindDocument(fixture("duplicate-uid.xml")), common::AppError);
}

// A task's links and extended attributes are read wherever they stand among its elements: first,
// last, apart from each other or between other elements. Each layout reads as the plain one does.
TEST(PlanReader, LinksAndAttributesAreReadWhereverTheyStandAmongATasksElements)
{
    const std::string a =
        "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink>";
    const std::string b = "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>0</Type>"
                          "<LinkLag>4800</LinkLag><LagFormat>7</LagFormat></PredecessorLink>";
    const std::string text1 =
        "<ExtendedAttribute><FieldID>188743731</FieldID><Value>Area 5</Value></ExtendedAttribute>";
    const std::string text2 =
        "<ExtendedAttribute><FieldID>188743734</FieldID><Value>North</Value></ExtendedAttribute>";
    const std::string head = "<UID>3</UID><ID>3</ID><Name>T3</Name>";
    const std::string level = "<OutlineLevel>1</OutlineLevel>";
    const std::string dates = "<Start>2027-03-01T08:00:00</Start><Finish>2027-03-02T17:00:00</Finish>";
    const std::string plain = head + level + dates + a + b + text1 + text2;
    const std::string layouts[] = {
        plain,
        a + b + text1 + text2 + head + level + dates,
        head + a + level + b + dates + text1 + "<Cost>500</Cost>" + text2,
        head + text1 + level + a + dates + text2 + b,
        head + level + dates + text1 + a + text2 + b,
    };
    const char* fields[] = {"UniqueIDPredecessors", "Predecessors", "Text1", "Text2", "Name", "OutlineLevel"};
    const auto read = [&](const std::string& body) {
        WrittenPlan plan("lists", {task(1, 1), task(2, 1), body});
        PlanFileFactory factory;
        auto opened = factory.bindDocument(plan.path);
        std::vector<std::string> values;
        for (const char* field : fields)
            values.push_back(opened->tasks()->Item(3)->get(field).toText());
        values.push_back(std::to_string(opened->tasks()->Item(1)->SuccessorTasks()->count()));
        values.push_back(std::to_string(opened->tasks()->Item(2)->SuccessorTasks()->count()));
        return values;
    };
    const std::vector<std::string> expected = read(plain);
    EXPECT_EQ(expected[2], "Area 5");
    EXPECT_EQ(expected[3], "North");
    EXPECT_EQ(expected[6], "1");
    EXPECT_EQ(expected[7], "1");
    for (const std::string& body : layouts)
        EXPECT_EQ(read(body), expected) << body;
}

// A task's own CV in the file is the one its variances use; without it, the CV is BCWP less ACWP.
TEST(PlanReader, TheCostVarianceIsTheFilesWhereItHoldsOne)
{
    const std::string figures = "<BCWP>30000</BCWP><BCWS>60000</BCWS><ACWP>40000</ACWP>";
    WrittenPlan plan("cv", {task(1, 1, figures + "<CV>-5000</CV>"), task(2, 1, figures),
                            task(3, 1, "<CV>-5000</CV>" + figures)});
    PlanFileFactory factory;
    auto opened = factory.bindDocument(plan.path);
    EXPECT_EQ(opened->tasks()->Item(1)->get("cvpercent").toDouble(), -50.0 / 300 * 100);
    EXPECT_EQ(opened->tasks()->Item(2)->get("cvpercent").toDouble(), -100.0 / 300 * 100);
    EXPECT_EQ(opened->tasks()->Item(3)->get("cvpercent").toDouble(), -50.0 / 300 * 100);
}

// A chart holds twenty outline levels: the tasks below them are counted once as the plan opens.
TEST(PlanReader, TasksBelowTheTwentiethLevelAreCountedOnce)
{
    const std::pair<int, std::string> cases[] = {
        {20, ""},
        {21, "1 task lies below outline level 20 and is left out"},
        {25, "5 tasks lie below outline level 20 and are left out"},
    };
    for (const auto& [deepest, notice] : cases) {
        std::vector<std::string> tasks;
        for (int level = 1; level <= deepest; ++level)
            tasks.push_back(task(level, level));
        WrittenPlan plan("levels", tasks);
        platform::scripted::ScriptedDesktop desktop;
        PlanFileFactory factory(&desktop);
        factory.bindDocument(plan.path);
        if (notice.empty()) {
            EXPECT_TRUE(desktop.statusTexts.empty()) << deepest;
            continue;
        }
        ASSERT_EQ(desktop.statusTexts.size(), 1u) << deepest;
        EXPECT_NE(desktop.statusTexts[0].find(notice), std::string::npos) << desktop.statusTexts[0];
    }
}

// Outline numbers are the file's own or made from the outline when asked for, however deep the
// plan: a plan nested as deep as it has tasks reads as a flat one does.
TEST(PlanReader, OutlineNumbersOfADeepPlanAreMadeWhenAskedFor)
{
    constexpr int depth = 30000;
    std::vector<std::string> tasks;
    for (int level = 1; level <= depth; ++level)
        tasks.push_back(task(level, level, level == 3 ? "<OutlineNumber>9.9.9</OutlineNumber>" : ""));
    tasks.push_back(task(depth + 1, 2));
    WrittenPlan plan("deep", tasks);
    PlanFileFactory factory;
    auto all = factory.bindDocument(plan.path)->tasks();
    ASSERT_EQ(all->count(), depth + 1);
    EXPECT_EQ(all->Item(2)->get("OutlineNumber").text(), "1.1");
    EXPECT_EQ(all->Item(3)->get("OutlineNumber").text(), "9.9.9");
    EXPECT_EQ(all->Item(depth + 1)->get("OutlineNumber").text(), "1.2");
    EXPECT_EQ(all->Item(depth + 1)->get("WBS").text(), "1.2");
    const std::string deepest = all->Item(depth)->get("OutlineNumber").text();
    EXPECT_EQ(std::count(deepest.begin(), deepest.end(), '.'), depth - 1);
    EXPECT_EQ(all->Item(depth)->get("OutlineLevel").integer(), depth);
}

// The plan's resources are found by unique id as a walk down the sheet finds them, whatever the
// order of their ids: the placeholder of no name left out, a blank row found as no resource, an id
// the plan lacks refused.
TEST(PlanReader, EveryResourceIsFoundByItsUniqueId)
{
    const auto resource = [](long uid, long id, const std::string& name, const std::string& more = "") {
        return "<Resource><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(id) + "</ID><Name>" +
               name + "</Name>" + more + "</Resource>";
    };
    WrittenPlan plan("resources", {task(1, 1)},
                     "<Resources>" + resource(0, 0, "") + resource(40, 1, "Ana") + resource(7, 2, "Bo") +
                         resource(12, 3, "", "<IsNull>1</IsNull>") + resource(1, 4, "Cy") +
                         resource(3, 5, "Di") + "</Resources>");
    PlanFileFactory factory;
    auto resources = factory.bindDocument(plan.path)->resources();
    ASSERT_EQ(resources->count(), 5);
    struct Case {
        long uid;
        long row;         // 1.., 0 for none
        std::string name; // of the resource found
    };
    const Case cases[] = {{40, 1, "Ana"}, {7, 2, "Bo"}, {12, 3, ""}, {1, 4, "Cy"}, {3, 5, "Di"}};
    for (const Case& c : cases) {
        auto found = resources->UniqueID(c.uid);
        auto item = resources->Item(c.row);
        if (c.name.empty()) {
            EXPECT_EQ(found, nullptr) << c.uid;
            EXPECT_EQ(item, nullptr) << c.uid;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.uid;
        ASSERT_NE(item, nullptr) << c.uid;
        EXPECT_EQ(found->get("Name").text(), c.name);
        EXPECT_EQ(item->get("Name").text(), c.name);
        EXPECT_EQ(found->get("UniqueID").integer(), c.uid);
    }
    for (long missing : {0L, 2L, 4L, 5L, 41L, -1L}) {
        try {
            resources->UniqueID(missing);
            ADD_FAILURE() << missing << " was found";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, 1004) << missing;
        }
    }
    EXPECT_THROW(resources->Item(0), common::AppError);
    EXPECT_THROW(resources->Item(6), common::AppError);
}
