// Plans made in memory are written as plan files that read back the same.
#include "../../common/testfiles.h"
#include "planfiles.h"
#include "platform/planfile/application.h"
#include "platform/planfile/factory.h"
#include "platform/planfile/mspdiwriter.h"
#include "schemasequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace platform::planfile;
using common::Variant;

// Builds a plan through the application's own calls, has it written, and compares what a second
// factory reads from the file. Some of the values checked were never set, such as the duration and
// the actual start, so the test also covers what is derived from the ones that were.
TEST(PlanWriter, NewPlansRoundTrip)
{
    const std::filesystem::path folder = testfiles::testFolder("prw-planfile-out");
    PlanFileFactory factory;
    factory.setOutputFolder(folder.string());
    // A fixed clock keeps the run independent of the day it happens on.
    factory.setClock([] { return common::makeDate(2025, 6, 2, 10, 0); });
    auto app = factory.create("MSProject.Application");
    auto plan = app->addProject();
    // The comment decides the file name: the last part of the path loses its extension and gains
    // "-export.xml", so this gives "office move-export.xml". The comment itself has to come back
    // unchanged, with its backslashes and the "..".
    plan->Comments("C:\\charts\\..\\office move.dya");
    plan->Title("Office move");
    // Weekdays count from Sunday as 1, so 7 is Saturday. Sunday is left alone and is checked
    // further down to be still a day off.
    plan->Calendar()->weekdays()(7).working(true);
    auto phase = plan->tasks()->Add("Phase");
    auto step = plan->tasks()->Add("Step");
    // Level 2 places Step under the task before it, which is what makes Phase a summary and gives
    // Step the outline number 1.1.
    step->set("OutlineLevel", 2);
    step->set("start", "6/3/2025 8:00");
    step->set("Finish", "6/5/2025 17:00");
    step->set("Text3", "from line 2");
    step->set("baselinestart", "6/2/2025 8:00");
    step->set("percentcomplete", 40);
    auto milestone = plan->tasks()->Add("Done");
    milestone->set("milestone", true);
    // The text "No" has to end up as a real false: it is read back as Variant(false).
    milestone->set("estimated", "No");

    auto written = factory.application()->flushNewPlans();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(std::filesystem::path(written[0]).filename().string(), "office move-export.xml");
    EXPECT_EQ(std::filesystem::path(written[0]).parent_path(), folder);
    EXPECT_TRUE(factory.application()->flushNewPlans().empty()); // written once

    // A factory of its own makes sure the values come from the file and not from the plan still
    // held in memory.
    PlanFileFactory reader;
    auto back = reader.bindDocument(written[0]);
    EXPECT_EQ(back->Title(), "Office move");
    EXPECT_EQ(back->Comments(), "C:\\charts\\..\\office move.dya");
    EXPECT_TRUE(back->Calendar()->weekdays()(7).working());
    EXPECT_FALSE(back->Calendar()->weekdays()(1).working());
    auto tasks = back->tasks();
    ASSERT_EQ(tasks->count(), 3);
    EXPECT_EQ(tasks->Item(1)->get("Name").text(), "Phase");
    EXPECT_EQ(tasks->Item(1)->get("Summary"), Variant(true));
    EXPECT_EQ(tasks->Item(2)->get("OutlineNumber").text(), "1.1");
    EXPECT_EQ(tasks->Item(2)->get("Start").date(), common::makeDate(2025, 6, 3, 8, 0));
    EXPECT_EQ(tasks->Item(2)->get("Finish").date(), common::makeDate(2025, 6, 5, 17, 0));
    // No duration was set: Tuesday 3 June 8:00 to Thursday 5 June 17:00 is three working days of
    // 480 minutes, 1440 in all.
    EXPECT_EQ(tasks->Item(2)->get("Duration").toDouble(), 3 * 480);
    EXPECT_EQ(tasks->Item(2)->get("Text3").text(), "from line 2");
    EXPECT_EQ(tasks->Item(2)->get("BaselineStart").date(), common::makeDate(2025, 6, 2, 8, 0));
    EXPECT_EQ(tasks->Item(2)->get("PercentComplete").integer(), 40);
    // Nobody set an actual start either. A task that is 40 percent complete has begun, and it
    // takes its planned start.
    EXPECT_EQ(tasks->Item(2)->get("ActualStart").date(), common::makeDate(2025, 6, 3, 8, 0));
    EXPECT_EQ(tasks->Item(3)->get("Milestone"), Variant(true));
    EXPECT_EQ(tasks->Item(3)->get("Estimated"), Variant(false));
    EXPECT_EQ(tasks->Item(3)->get("UniqueID").integer(), 3);
    // No temporary file is left beside the plan.
    long files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(folder);
}

namespace {

// Removes the folder when it goes out of scope, also when an ASSERT returns early or an exception
// passes through. Declare it before the factory: locals are destroyed in reverse order, so the
// folder then goes last.
struct OutFolder {
    std::filesystem::path path;
    explicit OutFolder(const std::string& name) : path(testfiles::testFolder(name)) {}
    ~OutFolder() { std::filesystem::remove_all(path); }
};

// Reads the bytes as they are, without any line end conversion. A file that cannot be opened gives
// an empty text rather than an error, so a comparison with expected content is what notices it.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A new plan of an application whose clock stands at 6/2/2025 10:00, named after a chart.
struct NewPlan {
    // The first member is built first and destroyed last, so the folder outlives the plan, the
    // application and the factory.
    OutFolder folder;
    PlanFileFactory factory;
    std::shared_ptr<platform::ProjectApplication> app;
    std::shared_ptr<platform::Project> plan;
    // The factory is not told about the folder: tests using this pass made.folder.path to
    // writeNewPlans themselves. Only the chart's comment is set, since it gives the plan its file
    // name.
    NewPlan(const std::string& folderName, const std::string& chart) : folder(folderName)
    {
        factory.setClock([] { return common::makeDate(2025, 6, 2, 10, 0); });
        app = factory.create("MSProject.Application");
        plan = app->addProject();
        plan->Comments(chart);
    }
};

} // namespace

// A new plan never takes the place of a file: the next free name is taken, and nothing but the
// plans is left in the folder.
TEST(PlanWriter, NewPlansNeverReplaceAFile)
{
    OutFolder folder("prw-planfile-names");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before any plan is written.
    std::ofstream(folder.path / "chart-export.xml") << "mine";
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    // Both plans come from the same chart and both want "chart-export.xml". That name is taken, so
    // the first gets "-2", and the second, finding that one taken too, gets "-3".
    for (int n = 0; n < 2; ++n)
        app->addProject()->Comments("/charts/chart.dya");
    const auto written = app->writeNewPlans(folder.path.string());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(std::filesystem::path(written[0]).filename(), "chart-export-2.xml");
    EXPECT_EQ(std::filesystem::path(written[1]).filename(), "chart-export-3.xml");
    EXPECT_EQ(readFile(folder.path / "chart-export.xml"), "mine");
    long files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path))
        ++files;
    // The file that was there before and the two plans; a leftover temporary file would make it
    // four.
    EXPECT_EQ(files, 3);
}

// The first finish() has to throw with the full path of the plan in its text. The second returns
// an empty list instead of throwing again, which shows that the failed plan is no longer waiting
// to be written.
TEST(PlanWriter, APlanThatCannotBeWrittenIsNamedAndNotTriedAgain)
{
    PlanFileFactory factory;
    // The test depends on this folder not existing on the machine it runs on.
    factory.setOutputFolder("/nonexistent-folder/plans");
    auto app = factory.create("MSProject.Application");
    app->addProject()->Comments("chart.dya");
    try {
        factory.finish();
        // Reached only if finish() did not throw. FAIL records the failure and returns, so the
        // second call below is then not made.
        FAIL() << "the plan was written";
    } catch (const common::AppError& error) {
        EXPECT_NE(error.description.find("/nonexistent-folder/plans/chart-export.xml"), std::string::npos)
            << error.description;
    }
    EXPECT_TRUE(factory.finish().empty());
}

// Whatever a chart's texts hold, the file stays XML that reads back: control characters become
// blanks, broken UTF-8 and the two noncharacters XML leaves out the replacement character, whole
// characters stay. Column titles are the text fields' aliases.
TEST(PlanWriter, AnyTextMakesAReadablePlan)
{
    OutFolder folder("prw-planfile-texts");
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    auto plan = app->addProject();
    plan->Comments("texts.dya");
    plan->Title(std::string("Bell\x07 & <tags>"));
    // Three kinds of trouble in one name. The pair C3 A9 is a whole character and stays; the lone
    // C3 before a blank is broken UTF-8 and becomes EF BF BD; the 01 becomes a blank, so two
    // blanks follow "end"; EF BF BE and EF BF BF are the two noncharacters, each replaced by its
    // own EF BF BD.
    auto task = plan->tasks()->Add(std::string("caf\xC3\xA9 \xC3 end\x01 \xEF\xBF\xBE\xEF\xBF\xBF"));
    // A tab is a control character XML does allow, so it stays. The sequence "]]>" may not stand
    // bare in XML text and has to survive the escaping.
    task->set("Text2", std::string("tab\there \"quoted\" ]]>"));
    // The arguments go by position: the seventh is the field and the eighth its column title,
    // which the file holds as the Alias of Text2.
    app->TableEdit({Variant("AFEntry1"), Variant(true), Variant(false), Variant(true), Variant(), Variant(),
                    Variant("text2"), Variant("Owner Name"), Variant(10), Variant(0), Variant(true),
                    Variant(false), Variant(), Variant(), Variant(-1)});
    const auto written = app->writeNewPlans(folder.path.string());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(readFile(written[0]).find("<Alias>Owner Name</Alias>"), std::string::npos);
    PlanFileFactory reader;
    auto back = reader.bindDocument(written[0]);
    EXPECT_EQ(back->Title(), "Bell  & <tags>");
    EXPECT_EQ(back->tasks()->Item(1)->get("Name").text(),
              "caf\xC3\xA9 \xEF\xBF\xBD end  \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(back->tasks()->Item(1)->get("Text2").text(), "tab\there \"quoted\" ]]>");
}

// The written file is read back before it takes its name: a character XML does not allow is
// refused naming the file and its line, wherever it falls between two reads.
TEST(PlanWriter, TheCharacterCheckNamesTheLineOfACharacterXmlDoesNotAllow)
{
    OutFolder folder("prw-planfile-xmlcheck");
    const std::string path = (folder.path / "written.xml").string();
    const std::string filler(3 << 20, 'x'); // longer than one read
    const std::pair<std::string, std::string> cases[] = {
        {"<a>\n<b>fine \xC3\xA9\t</b>\n</a>\n", ""},
        {"<a>\n<b>" + filler + "</b>\n</a>\n", ""},
        {"<a>\n<b>\xEF\xBF\xBE</b>\n</a>\n", "line 2 "},
        {"<a>\n\n<b>\xEF\xBF\xBF</b>", "line 3 "},
        {"<a>\n" + filler + "\n<b>\x01</b>\n</a>\n", "line 3 "},
        {"<a>" + filler + "\xC3</a>\n", "line 1 "},
    };
    for (const auto& [text, problem] : cases) {
        // Truncating replaces the text of the case before, and the temporary stream is closed
        // before the check opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        try {
            // The path is what gets read, while the second argument is only the name for the
            // message; that is why the text below says plan.xml and not written.xml.
            checkXmlCharacters(path, "plan.xml");
            EXPECT_EQ(problem, "") << "passed";
        } catch (const common::AppError& error) {
            // Catches a case that should have passed, just as the line after the call catches one
            // that should have been refused.
            EXPECT_NE(problem, "") << error.description;
            EXPECT_EQ(error.description, "File: plan.xml cannot be written: its " + problem +
                                             "would hold a character XML does not allow.");
        }
    }
}

// A summary nobody dated spans its subtasks' dates and baselines (after the plan's baseline is
// saved, as the export saves it); a task nobody dated starts at the plan's first working moment and
// lasts nothing, holds no one to a date and has no baseline or progress; a task given no percent
// complete has none, and a summary of such tasks none either.
TEST(PlanWriter, SummariesSpanTheirSubtasksAndUndatedTasksAreNoOnesDates)
{
    const std::filesystem::path folder = testfiles::testFolder("prw-planfile-spans");
    PlanFileFactory factory;
    factory.setOutputFolder(folder.string());
    auto app = factory.create("MSProject.Application");
    auto plan = app->addProject();
    plan->Comments("spans.dya");
    plan->projectstart(Variant(common::makeDate(2026, 6, 6, 0, 0))); // a Saturday, midnight
    auto phase = plan->tasks()->Add("Phase");
    auto first = plan->tasks()->Add("First");
    first->set("OutlineLevel", 2);
    first->set("start", "6/9/2026 8:00");
    first->set("Finish", "6/10/2026 17:00");
    first->set("percentcomplete", 50);
    auto second = plan->tasks()->Add("Second");
    second->set("OutlineLevel", 2);
    // Thursday, Friday and Monday make 24 hours; with the 16 of First, the phase has 40. This task
    // gets no percent complete but still weighs in the phase's share: 8 hours done of 40 are 20
    // percent.
    second->set("start", "6/11/2026 8:00");
    second->set("Finish", "6/15/2026 17:00");
    auto blank = plan->tasks()->Add("");
    blank->set("OutlineLevel", 2);
    auto other = plan->tasks()->Add("Other phase");
    other->set("OutlineLevel", 1);
    auto third = plan->tasks()->Add("Third");
    third->set("OutlineLevel", 2);
    third->set("start", "6/16/2026 8:00");
    third->set("Finish", "6/16/2026 17:00");
    // The save gives the dated tasks their present dates as baseline; the two lines after it then
    // move one end each. First keeps its saved finish and Second its saved start, so the phase's
    // baseline has to run from 8 to 19 June although its own dates run from 9 to 15 June.
    app->baselinesave(true);
    first->set("baselinestart", "6/8/2026 8:00");
    second->set("baselinefinish", "6/19/2026 17:00");
    auto written = factory.application()->flushNewPlans();
    ASSERT_EQ(written.size(), 1u);

    // The raw XML is examined instead of a plan read back, because only there can a missing
    // element be told from one with an empty or zero value.
    pugi::xml_document file;
    ASSERT_TRUE(file.load_file(written[0].c_str()));
    std::map<std::string, pugi::xml_node> tasks;
    for (pugi::xml_node task : file.child("Project").child("Tasks").children("Task"))
        tasks[std::to_string(task.child("ID").text().as_int())] = task;
    // A missing element or an unknown ID gives an empty text, since pugixml answers null nodes
    // with empty ones. A check then fails with a readable difference instead of crashing.
    auto text = [&](const char* id, const char* path) {
        return std::string(tasks[id].first_element_by_path(path).child_value());
    };
    // The blank row starts on 8 June, earlier than First, and still does not pull the phase's
    // start forward: only dated subtasks count.
    EXPECT_EQ(text("1", "Start"), "2026-06-09T08:00:00");
    EXPECT_EQ(text("1", "Finish"), "2026-06-15T17:00:00");
    EXPECT_EQ(text("1", "Baseline/Start"), "2026-06-08T08:00:00");
    EXPECT_EQ(text("1", "Baseline/Finish"), "2026-06-19T17:00:00");
    EXPECT_EQ(text("1", "PercentComplete"), "20"); // 50 % of 16 hours over 40 hours
    EXPECT_EQ(text("2", "PercentComplete"), "50");
    EXPECT_FALSE(tasks["3"].child("PercentComplete"));
    // The blank row: Monday 8 June 08:00, the first working minute from the plan's start.
    EXPECT_EQ(text("4", "Start"), "2026-06-08T08:00:00");
    EXPECT_EQ(text("4", "Finish"), "2026-06-08T08:00:00");
    EXPECT_EQ(text("4", "Duration"), "PT0H0M0S");
    for (const char* none : {"ConstraintType", "Baseline", "PercentComplete"})
        EXPECT_FALSE(tasks["4"].child(none)) << none;
    // Other phase has one subtask, and that one was given no percent complete, so the element is
    // left out rather than written as 0.
    EXPECT_FALSE(tasks["5"].child("PercentComplete"));
    EXPECT_EQ(text("5", "Baseline/Start"), "2026-06-16T08:00:00");
    EXPECT_EQ(text("5", "Baseline/Finish"), "2026-06-16T17:00:00");
}

// Tasks added one by one and given their levels find their places in the outline, as a plan read
// from a file has them.
TEST(PlanWriter, AddedTasksTakeTheirOutlinePlaces)
{
    PlanFileFactory factory;
    auto plan = factory.create("MSProject.Application")->addProject();
    const std::pair<long, const char*> rows[] = {{1, "1"},     {2, "1.1"},     {3, "1.1.1"},
                                                 {3, "1.1.2"}, {5, "1.1.2.1"}, {2, "1.2"},
                                                 {1, "2"},     {3, "2.1"},     {2, "2.2"}};
    for (const auto& [level, number] : rows)
        plan->tasks()->Add(number)->set("OutlineLevel", level);
    auto tasks = plan->tasks();
    for (long n = 1; n <= tasks->count(); ++n)
        EXPECT_EQ(tasks->Item(n)->get("OutlineNumber").text(), tasks->Item(n)->get("Name").text()) << n;
    EXPECT_EQ(tasks->Item(1)->get("Summary"), Variant(true));
    EXPECT_EQ(tasks->Item(5)->get("Summary"), Variant(false));
    // A level set on a task before the last one places the rows after it again.
    tasks->Item(2)->set("OutlineLevel", 1);
    // The second row has moved up to become 2, so the third row is its first subtask and the
    // sixth, formerly 1.2, its second.
    EXPECT_EQ(tasks->Item(3)->get("OutlineNumber").text(), "2.1");
    EXPECT_EQ(tasks->Item(6)->get("OutlineNumber").text(), "2.2");
}

// Every element the writer writes stands where the schema's sequence puts it, in the plan and in
// each of its calendars, tasks, baselines and custom fields; the example plans are models too.
TEST(PlanWriter, WritesEveryElementInTheSchemasSequence)
{
    NewPlan made("prw-planfile-order", "/charts/order.dya");
    auto& folder = made.folder;
    auto& app = made.app;
    auto& plan = made.plan;
    plan->Title("Order");
    plan->Subject("Every element");
    // A working Saturday and a day off on a Wednesday differ from the usual week, so that the file
    // gets a calendar exception for the check of the paths below.
    platform::WorkingCalendar calendar;
    calendar.working[7] = true;
    calendar.daysOff = {common::makeDate(2025, 6, 4)};
    plan->workingcalendar(calendar);
    plan->projectstart(Variant(common::makeDate(2025, 6, 2, 8, 0)));
    plan->projectfinish(Variant(common::makeDate(2025, 7, 2, 17, 0)));
    app->TableEdit({Variant("AFEntry1"), Variant(true), Variant(false), Variant(true), Variant(), Variant(),
                    Variant("text2"), Variant("Owner"), Variant(10), Variant(0), Variant(true),
                    Variant(false), Variant(), Variant(), Variant(-1)});
    auto phase = plan->tasks()->Add("Phase");
    phase->set("Text1", "phase text");
    auto step = plan->tasks()->Add("Step");
    step->set("OutlineLevel", 2);
    step->set("start", "6/3/2025 8:00");
    step->set("Finish", "6/5/2025 17:00");
    step->set("Text2", "owner");
    step->set("Text30", "17");
    step->set("baselinestart", "6/2/2025 8:00");
    step->set("baselinefinish", "6/4/2025 17:00");
    // A task that is 100 percent complete also has an actual finish, one of the elements looked
    // for below.
    step->set("percentcomplete", 100);
    step->set("estimated", "No");
    auto done = plan->tasks()->Add("Done");
    done->set("OutlineLevel", 2);
    done->set("milestone", true);
    const auto written = app->writeNewPlans(folder.path.string());
    ASSERT_EQ(written.size(), 1u);

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(written[0].c_str()));
    // Each fault is reported on its own and the test goes on, so one run shows all the misplaced
    // elements.
    for (const std::string& fault : schemasequence::faultsOf(document))
        ADD_FAILURE() << fault;
    // The plan above holds every element the writer writes: each is looked at.
    for (const char* path :
         {"/Project/ExtendedAttributes/ExtendedAttribute/Alias",
          "/Project/Calendars/Calendar/WeekDays/WeekDay/WorkingTimes/WorkingTime/ToTime",
          "/Project/Calendars/Calendar/Exceptions/Exception/TimePeriod/ToDate",
          "/Project/Calendars/Calendar/Exceptions/Exception/DayWorking", "/Project/Tasks/Task/Notes",
          "/Project/Tasks/Task/ActualFinish", "/Project/Tasks/Task/ConstraintDate",
          "/Project/Tasks/Task/ExtendedAttribute/Value", "/Project/Tasks/Task/Baseline/Finish"})
        EXPECT_TRUE(document.select_node(path)) << path;

    // The example plans go through the same checker, so a wrong sequence in the checker would not
    // go unnoticed just because the writer shares the mistake.
    for (const char* example : {"office-move.xml", "office-move-changed.xml"}) {
        const std::string path = std::string(PRW_SOURCE_DIR) + "/examples/" + example;
        for (const std::string& fault : schemasequence::faultsOfFile(path))
            ADD_FAILURE() << example << ": " << fault;
    }
}

// The calendar handed to a new plan is the one it is written with and read back with: its week
// start, weekdays, working day, day and week lengths and days off (days in a row as one exception);
// the tasks' durations are its working time.
TEST(PlanWriter, ANewPlansCalendarIsWrittenAndReadBack)
{
    // The hours are pairs of minutes since midnight, from and to, in the order of the day. The
    // week start counts from Sunday as 1, as the weekdays do.
    struct Case {
        const char* what;
        int weekStart;
        bool saturday;
        std::vector<std::pair<int, int>> hours;
        std::vector<common::DateTime> daysOff;
        double taskMinutes; // 6/2/2025 (a Monday) 9:00 to 6/9/2025 17:00
    };
    const auto day = [](int d) { return common::makeDate(2025, 6, d); };
    // The expected minutes count the working days from 2 to 9 June. Standard: six days of 480,
    // less the hour from 8:00 to 9:00 on the first, 2820. Second: the 4th, 5th and 9th are off,
    // leaving three whole days of 420, 1260. Third: Saturday the 7th is off, so five days of 240
    // and, on the first, only 9:00 to 11:00, 120 more, 1320.
    const Case cases[] = {
        {"standard", 1, false, {{8 * 60, 12 * 60}, {13 * 60, 17 * 60}}, {}, 6 * 480 - 60},
        {"Monday week, shorter day, two days off in a row and a third",
         2,
         false,
         {{9 * 60, 12 * 60}, {13 * 60, 17 * 60}},
         {day(4), day(5), day(9)},
         3 * 420},
        {"working Saturday, the morning only, a day off on it",
         7,
         true,
         {{7 * 60, 11 * 60}},
         {day(7)},
         5 * 240 + 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewPlan made("prw-planfile-calendar", "/charts/calendar.dya");
        auto& plan = made.plan;
        platform::WorkingCalendar calendar;
        calendar.weekStart = c.weekStart;
        calendar.working[7] = c.saturday;
        calendar.hours = c.hours;
        // Starting from zero keeps whatever length the struct begins with out of the sum.
        calendar.minutesPerDay = 0;
        for (const auto& [from, to] : c.hours)
            calendar.minutesPerDay += to - from;
        // Sunday stays off in every case, so a week has five days, or six with Saturday: 5 * 480 =
        // 2400, and 6 * 240 = 1440 for the mornings.
        calendar.minutesPerWeek = calendar.minutesPerDay * (c.saturday ? 6 : 5);
        calendar.daysOff = c.daysOff;
        plan->workingcalendar(calendar);
        auto task = plan->tasks()->Add("Across");
        task->set("start", "6/2/2025 9:00");
        task->set("Finish", "6/9/2025 17:00");
        const auto written = made.app->writeNewPlans(made.folder.path.string());
        ASSERT_EQ(written.size(), 1u);
        for (const std::string& fault : schemasequence::faultsOfFile(written[0]))
            ADD_FAILURE() << fault;

        PlanFileFactory reader;
        auto back = reader.bindDocument(written[0]);
        EXPECT_EQ(back->application()->startweekon(), c.weekStart);
        EXPECT_EQ(back->HoursPerDay() * 60, calendar.minutesPerDay);
        EXPECT_EQ(back->get("HoursPerWeek").toDouble() * 60, calendar.minutesPerWeek);
        // The default times are compared as minutes since midnight with the start of the first
        // stretch and the end of the last, so a lunch break between them does not matter: 540 and
        // 1020 in the second case.
        EXPECT_EQ(common::hourOf(back->defaultstarttime().date()) * 60 +
                      common::minuteOf(back->defaultstarttime().date()),
                  c.hours.front().first);
        EXPECT_EQ(common::hourOf(back->defaultfinishtime().date()) * 60 +
                      common::minuteOf(back->defaultfinishtime().date()),
                  c.hours.back().second);
        for (int weekday = 1; weekday <= 7; ++weekday)
            EXPECT_EQ(back->Calendar()->weekdayWorking(weekday),
                      calendar.working[static_cast<size_t>(weekday)])
                << weekday;
        for (int d = 2; d <= 10; ++d) {
            const bool off = std::find(c.daysOff.begin(), c.daysOff.end(), day(d)) != c.daysOff.end();
            // A day off wins over its weekday: in the third case Saturday the 7th is not working
            // although Saturdays are.
            EXPECT_EQ(back->Calendar()->dayWorking(2025, 6, d),
                      !off && calendar.working[static_cast<size_t>(common::weekdayOf(day(d)))])
                << d;
        }
        EXPECT_EQ(back->tasks()->Item(1)->get("Duration").toDouble(), c.taskMinutes);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(written[0].c_str()));
        // The 4th and 5th share one exception and the 9th has its own, so three days off make two.
        // The condition fits only these cases; a new one with other runs of days needs its own
        // count.
        EXPECT_EQ(document.select_nodes("/Project/Calendars/Calendar/Exceptions/Exception").size(),
                  c.daysOff.size() == 3 ? 2u : c.daysOff.size());
    }
}

// The checker itself: a file out of the sequence, or with an element the schema does not know
// there, is found out.
TEST(PlanWriter, TheSequenceCheckFindsElementsOutOfPlace)
{
    struct Case {
        const char* xml;
        size_t faults;
    };
    // Every faulty file has exactly one thing wrong, so the count also shows that a misplaced
    // element is not reported again for the ones after it. Order depends on the parent: a baseline
    // has its Number before Start, and an assignment, unlike a task, has Finish before Start.
    const Case cases[] = {
        {"<Project><SaveVersion>14</SaveVersion><Tasks><Task><UID>1</UID><Name>a</Name></Task></Tasks></"
         "Project>",
         0},
        {"<Project><Name>a</Name><SaveVersion>14</SaveVersion></Project>", 1},
        {"<Project><Tasks><Task><UID>1</UID><Baseline><Number>0</Number></Baseline>"
         "<ExtendedAttribute><FieldID>1</FieldID></ExtendedAttribute></Task></Tasks></Project>",
         1},
        {"<Project><Tasks><Task><UID>1</UID><Baseline><Start>x</Start><Number>0</Number></Baseline></Task>"
         "</Tasks></Project>",
         1},
        {"<Project><Tasks><Task><UID>1</UID><Colour>red</Colour></Task></Tasks></Project>", 1},
        {"<Project><Assignments><Assignment><UID>1</UID><Start>x</Start><Finish>y</Finish></Assignment>"
         "</Assignments></Project>",
         1},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.xml));
        EXPECT_EQ(schemasequence::faultsOf(document).size(), c.faults) << c.xml;
    }
}

// The chart's own name names its plan, whatever characters it holds; only its folder is left out.
TEST(PlanWriter, ThePlanKeepsTheChartsOwnName)
{
    OutFolder folder("prw-planfile-own-names");
    const std::string longName(300, 'n');
    struct Case {
        std::string comments;
        std::string plan;
    };
    // A backslash separates folders in the Windows path but belongs to the name after a slash.
    // Only the last extension goes, and a chart with nothing before it becomes "plan". Long names
    // are cut to 227 bytes, 238 with "-export.xml". In the last case 226 bytes and a two-byte
    // character would make 228, so that character is dropped whole instead of being split.
    const Case cases[] = {
        {"/charts/ch\xC3\xA4rt \xC3\xB1.dya", "ch\xC3\xA4rt \xC3\xB1-export.xml"},
        {"/charts/a*b?c:d \"e\" <f>|g.dya", "a*b?c:d \"e\" <f>|g-export.xml"},
        {"/charts/back\\slash.dya", "back\\slash-export.xml"},
        {"C:\\charts\\windows.dya", "windows-export.xml"},
        {"/charts/archive.tar.dya", "archive.tar-export.xml"},
        {"/charts/.dya", "plan-export.xml"},
        {"/charts/" + longName + ".dya", std::string(227, 'n') + "-export.xml"},
        {"/charts/" + std::string(226, 'n') + "\xC3\xA9\xC3\xA9.dya", std::string(226, 'n') + "-export.xml"},
    };
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    for (const Case& c : cases)
        app->addProject()->Comments(c.comments);
    const auto written = app->writeNewPlans(folder.path.string());
    ASSERT_EQ(written.size(), std::size(cases));
    // The paths come back in the order the plans were added, so the same index finds the case.
    for (size_t n = 0; n < written.size(); ++n) {
        EXPECT_EQ(std::filesystem::path(written[n]).filename().string(), cases[n].plan) << cases[n].comments;
        // No character of a chart's name may lead into another folder.
        EXPECT_EQ(std::filesystem::path(written[n]).parent_path(), folder.path);
    }
}
