// Task, resource and assignment fields read by name from a small plan: units, computed values,
// link texts, empty values and the one failure (a name the application does not have).
#include "../../common/testfiles.h"
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform::planfile;
using common::Variant;
using planfiletest::fixture;

namespace {

class OfficeMove : public ::testing::Test {
  protected:
    void SetUp() override
    {
        factory.setClock([] { return common::makeDate(2025, 3, 6, 9, 0); });
        app = factory.create("MSProject.Application");
        app->fileopen(fixture("office-move.xml"), true);
        plan = app->activeproject();
    }
    std::shared_ptr<platform::Task> task(long uid) { return plan->tasks()->UniqueID(uid); }

    PlanFileFactory factory;
    std::shared_ptr<platform::ProjectApplication> app;
    std::shared_ptr<platform::Project> plan;
};

std::string shown(const Variant& value)
{
    if (value.isDate()) return common::formatDate(value.date(), "yyyy-mm-dd hh:nn");
    return value.toText();
}

} // namespace

TEST_F(OfficeMove, TaskFieldsInTheirUnits)
{
    struct Case {
        long uid;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {2, "Name", "Survey"},
        {2, "name", "Survey"},
        {2, "Unique ID", "2"},
        {2, "taskid", "2"},
        {2, "Priority", "700"},
        {2, "Start", "2025-03-03 08:00"},
        {2, "Baseline Start", "2025-02-24 08:00"},
        {2, "Duration", "960"}, // PT16H0M0S in minutes
        {2, "Work", "1440"},
        {2, "BaselineDuration", "480"},
        {2, "DurationVariance", "480"},
        {2, "Cost", "800"}, // hundredths
        {2, "Baseline1Cost", "700"},
        {2, "baselinecost", "600"},
        {2, "CostVariance", "200"},
        {2, "StartVariance", "4800"}, // thousandths of minutes
        {2, "TotalSlack", "2400"},    // tenths of minutes
        {2, "FixedCostAccrual", "2"}, // the file's own numbers: 2 end
        {3, "fixedcostaccrual", "3"}, // 3 prorated
        {5, "FixedCostAccrual", "3"}, // absent: prorated
        {2, "ConstraintType", "4"},
        {2, "PercentComplete", "50"},
        {2, "%complete", "50"},
        {2, "Text1", "North wing"},
        {2, "Cost1", "123.45"},
        {2, "Flag1", "True"},
        {2, "Number1", "42.5"},
        {2, "Date1", "2025-04-01 08:00"},
        {2, "Duration1", "240"},
        {2, "Text2", ""},
        {2, "Notes", "Check lifts"},
        {2, "HyperlinkHref", "http://example.com/survey#page2"},
        {2, "TaskCalendar", "Night shift"},
        {5, "TaskCalendar", "None"},
        {2, "WBS", "1.1"},
        {5, "WBS", "2"},
        {3, "OutlineNumber", "1.2"},
        {1, "Summary", "True"},
        {5, "Summary", "False"},
        {3, "Milestone", "True"},
        {2, "Project", "office-move"},
        {2, "ResourceNames", "Ann,Bob[50%]"},
        {2, "ResourceInitials", "A,B"},
        {2, "ResourceGroup", "Facilities,Movers"},
        {5, "ResourceNames", "Ann"},
        {3, "ResourceNames", ""},
        // Earned value worked out from BCWP 300, BCWS 600, ACWP 400 and a baseline cost of 600.
        {2, "SV", "-300"},
        {2, "SV%", "-50"},
        {2, "cvpercent", "-33.3333333333333"},
        {2, "CPI", "0.75"},
        {2, "SPI", "0.5"},
        {2, "TCPI", "1.5"},
        {2, "EAC", "800"},
        {2, "VAC", "-200"},
        // Status against the status date 2025-03-05 17:00.
        {2, "Status", "2"}, // half done of a task that should be finished: late
        {5, "Status", "3"}, // starts after the status date: future
        {3, "StatusIndicator", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(task(c.uid)->get(c.field)), c.value) << "task " << c.uid << " " << c.field;
}

TEST_F(OfficeMove, EmptyValuesKeepTheirType)
{
    auto move = task(5);
    EXPECT_EQ(move->get("ActualStart"), Variant("NA")); // an unset date is the text "NA"
    EXPECT_EQ(move->get("Deadline"), Variant("NA"));
    EXPECT_EQ(move->get("Baseline 3 Finish"), Variant("NA"));
    EXPECT_EQ(move->get("Enterprise Date 5"), Variant("NA"));
    EXPECT_EQ(move->get("Text 7"), Variant(""));
    EXPECT_EQ(move->get("Flag20"), Variant(false));
    EXPECT_EQ(move->get("Number 20").toDouble(), 0);
    EXPECT_TRUE(move->get("Cost 10").isNumber());
    EXPECT_TRUE(move->get("Baseline10Work").isNumber());
    EXPECT_EQ(move->get("Objects"), Variant(0));
    EXPECT_TRUE(task(2)->get("Start").isDate());
}

TEST_F(OfficeMove, UnknownNamesFailWith438)
{
    for (const char* name : {"resourcetype", "nosuchfield", "assignments", "1001", "smartcolumn"}) {
        try {
            task(2)->get(name);
            ADD_FAILURE() << name << " answered";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::unknownMember) << name;
        }
    }
    auto assignment = task(2)->assignments()->Item(1);
    EXPECT_THROW(assignment->get("assignments"), common::AppError);
    EXPECT_THROW(plan->get("nosuchproperty"), common::AppError);
}

// A name asked again, in another spelling, of another task or after other names, answers as the
// first time it was asked: what a name stands for is found once and kept.
TEST_F(OfficeMove, ANameAskedAgainAnswersAsTheFirstTime)
{
    const char* const names[] = {"Name",           "name",     "NAME",      "Start",    "start",
                                 "Finish",         "Duration", "Unique ID", "uniqueid", "Successors",
                                 "Baseline Start", "Text1",    "Flag5"};
    std::vector<std::string> first;
    for (long uid : {2L, 3L})
        for (const char* name : names)
            first.push_back(shown(task(uid)->get(name)));
    EXPECT_EQ(first[0], "Survey");
    EXPECT_EQ(first[1], "Survey");
    EXPECT_NE(first[3], first[5]); // a start and a finish, not one field twice
    for (int round = 0; round < 2; ++round) {
        std::size_t at = first.size();
        for (long uid : {3L, 2L})
            for (auto name = std::rbegin(names); name != std::rend(names); ++name)
                EXPECT_EQ(shown(task(uid)->get(*name)), first[--at]) << uid << " " << *name;
        EXPECT_THROW(task(2)->get("nosuchfield"), common::AppError);
    }
}

TEST_F(OfficeMove, LinkTextsInTheApplicationsForm)
{
    struct Case {
        long uid;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {3, "Predecessors", "2FS+2 days"},
        {5, "Predecessors", "3,2SS,C:\\plans\\lease.mpp\\4FS-1 day"},
        {2, "Successors", "3FS+2 days,5SS"},
        {2, "UniqueIDSuccessors", "3FS+2 days,5SS"},
        {2, "WBSSuccessors", "1.2FS+2 days,2SS"},
        {5, "WBSPredecessors", "1.2,1.1SS,C:\\plans\\lease.mpp\\4FS-1 day"},
        {3, "UniqueIDSuccessors", "5"},
        {5, "Successors", ""},
        {1, "Predecessors", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(task(c.uid)->get(c.field).toText(), c.value) << "task " << c.uid << " " << c.field;
    EXPECT_EQ(task(2)->SuccessorTasks()->count(), 2);
    EXPECT_EQ(task(5)->SuccessorTasks()->count(), 0);
}

TEST_F(OfficeMove, LinkTextsFollowTheListSeparator)
{
    factory.setSeparators(";", ",");
    EXPECT_EQ(task(2)->get("Successors").toText(), "3FS+2 days;5SS");
    EXPECT_EQ(task(2)->get("ResourceNames").toText(), "Ann;Bob[50%]");
}

TEST_F(OfficeMove, AssignmentsAndResources)
{
    auto assignments = task(2)->assignments();
    ASSERT_EQ(assignments->count(), 2);
    auto first = assignments->Item(1);
    EXPECT_EQ(first->get("resourceID").integer(), 1);
    EXPECT_EQ(first->get("ResourceName").text(), "Ann");
    EXPECT_EQ(first->get("taskid").integer(), 2);
    EXPECT_EQ(first->get("taskuniqueid").integer(), 2);
    EXPECT_EQ(first->get("TaskName").text(), "Survey");
    EXPECT_EQ(first->get("Work").toDouble(), 960);
    EXPECT_EQ(first->get("ActualWork").toDouble(), 480);
    EXPECT_EQ(first->get("BaselineWork").toDouble(), 480);
    EXPECT_EQ(first->get("WorkVariance").toDouble(), 480);
    EXPECT_EQ(first->get("COST").toDouble(), 500);
    EXPECT_EQ(first->get("ActualFinish"), Variant("NA"));
    EXPECT_EQ(first->get("Baseline4Cost").toDouble(), 0);
    EXPECT_EQ(first->get("Flag3"), Variant(false));
    EXPECT_EQ(assignments->Item(2)->get("peak").toDouble(), 0.5);

    auto resources = plan->resources();
    ASSERT_EQ(resources->count(), 2); // the unnamed placeholder resource is no row
    auto ann = resources->Item(1);
    EXPECT_EQ(ann->get("Name").text(), "Ann");
    EXPECT_EQ(ann->get("id").integer(), 1);
    EXPECT_EQ(ann->get("COST").toDouble(), 500);
    EXPECT_EQ(ann->get("work").toDouble(), 56 * 60);
    EXPECT_TRUE(ann->get("overallocated").boolean());
    EXPECT_EQ(ann->assignments()->count(), 2);
    EXPECT_EQ(ann->get("peakunits").toDouble(), 1); // her two assignments do not overlap
    EXPECT_EQ(resources->Item(2)->assignments()->count(), 1);
}

TEST_F(OfficeMove, PlanProperties)
{
    EXPECT_EQ(plan->Title(), "Office move");
    EXPECT_EQ(plan->Subject(), "Facilities");
    EXPECT_EQ(plan->Author(), "Rita Planner");
    EXPECT_EQ(plan->start(), Variant(common::makeDate(2025, 3, 3, 8, 0)));
    EXPECT_EQ(plan->Finish(), Variant(common::makeDate(2025, 3, 14, 17, 0)));
    EXPECT_EQ(plan->statusdate(), Variant(common::makeDate(2025, 3, 5, 17, 0)));
    EXPECT_EQ(plan->currentdate(),
              Variant(common::makeDate(2025, 3, 6, 9, 0))); // the clock, as the file has none
    EXPECT_EQ(plan->HoursPerDay(), 8);
    EXPECT_EQ(plan->defaultdurationunits(), 7);
    EXPECT_EQ(plan->defaultworkunits(), "5");
    EXPECT_EQ(common::formatDate(plan->defaultstarttime().date(), "h"), "8");
    EXPECT_EQ(common::formatDate(plan->defaultfinishtime().date(), "h"), "17");
    EXPECT_EQ(plan->version(), "14.0");
    EXPECT_EQ(plan->subprojects().count(), 0);
    EXPECT_EQ(plan->get("title"), Variant("Office move"));
    EXPECT_EQ(plan->get("HoursPerDay").toDouble(), 8);
    // The plan's earned-value totals are its summary task's.
    EXPECT_EQ(plan->COST(), 1500);
    EXPECT_EQ(plan->BCWS(), 600);
    EXPECT_EQ(plan->actualcost(), 400);
    EXPECT_EQ(plan->BaselineCost(), 1200);
    EXPECT_EQ(plan->projectsummarytask()->get("BCWP").toDouble(), 300);
}

TEST_F(OfficeMove, PlanWithoutStatusDateSaysNA)
{
    PlanFileFactory other;
    auto bare = other.bindDocument(fixture("no-ids.xml"));
    EXPECT_EQ(bare->statusdate(), Variant("NA"));
    EXPECT_TRUE(bare->currentdate().isDate());
}

TEST_F(OfficeMove, CalendarWeekdaysAndExceptions)
{
    auto calendar = plan->Calendar();
    EXPECT_EQ(calendar->weekdays().count(), 7);
    const bool week[] = {false, true, true, true, true, true, false};
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(calendar->weekdays()(day).working(), week[day - 1]) << day;
    struct Case {
        int year, month, day;
        bool working;
    };
    const Case cases[] = {
        {2025, 3, 11, true},   {2025, 3, 12, false},  // a one-day exception
        {2025, 3, 15, true},   {2025, 3, 16, false},  // a working Saturday, an ordinary Sunday
        {2025, 12, 25, false}, {2026, 12, 25, false}, // a yearly rule over ten years ...
        {2025, 12, 24, true},  {2026, 6, 15, true},   // ... marks only its own day
        {2031, 12, 25, true},                         // and ends with its period
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendar->year(c.year).month(c.month).Day(c.day).working(), c.working)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_THROW(calendar->weekdays()(8), common::AppError);
}

TEST_F(OfficeMove, BlankRowsAreEmptyEntries)
{
    auto tasks = plan->tasks();
    ASSERT_EQ(tasks->count(), 5); // task 0 is not a row; the blank row is
    EXPECT_EQ(tasks->Item(4), nullptr);
    EXPECT_EQ(tasks->Item(5)->get("Name").text(), "Move");
    long walked = 0, blank = 0;
    for (auto task : *tasks) {
        ++walked;
        blank += task ? 0 : 1;
    }
    EXPECT_EQ(walked, 5);
    EXPECT_EQ(blank, 1);
    EXPECT_THROW(tasks->Item(6), common::AppError);
    EXPECT_THROW(tasks->UniqueID(7), common::AppError); // the blank row's id names no task
    EXPECT_EQ(tasks->UniqueID(0)->get("Name").text(), "Office move");
    EXPECT_EQ(tasks->Item(2)->Parent(), plan);
}

TEST_F(OfficeMove, WrittenFieldsReadBack)
{
    auto survey = task(2);
    survey->set("Flag5", true);
    EXPECT_EQ(survey->get("flag5"), Variant(true));
    survey->set("Text30", "kept");
    EXPECT_EQ(survey->get("Text30").text(), "kept");
    survey->set("estimated", "No"); // the export writes the word
    EXPECT_EQ(survey->get("Estimated"), Variant(false));
    // Moving the start keeps the length; a finish before the start moves the start too.
    survey->set("start", "3/10/2025 8:00");
    EXPECT_EQ(survey->get("Finish").date(), common::makeDate(2025, 3, 11, 17, 0));
    survey->set("Finish", "3/9/2025 17:00");
    EXPECT_EQ(survey->get("Start").date(), common::makeDate(2025, 3, 9, 17, 0));
    EXPECT_THROW(survey->set("start", "not a date"), common::AppError);
    EXPECT_THROW(survey->set("nosuchfield", 1), common::AppError);
}

TEST(PlanVariances, WorkedOutFromTheBaselineWhenTheFileLeavesThemOut)
{
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    ASSERT_TRUE(app->fileopen(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", true));
    auto tasks = app->activeproject()->tasks();
    auto byName = [&](const std::string& name) {
        for (long i = 1; i <= tasks->count(); ++i)
            if (auto t = tasks->Item(i); t && t->get("Name").toText() == name) return t;
        return std::shared_ptr<platform::Task>();
    };
    struct Case {
        const char* task;
        const char* field;
        double minutes;
    } cases[] = {
        {"Order furniture", "startvariance", 2 * 480},  // two working days late
        {"Order furniture", "finishvariance", 2 * 480}, //
        {"Install network", "startvariance", 0},        // on its baseline
        {"Unpack and set up", "finishvariance", 2 * 480},
    };
    for (const auto& c : cases) {
        auto t = byName(c.task);
        ASSERT_TRUE(t) << c.task;
        EXPECT_DOUBLE_EQ(t->get(c.field).toDouble(), c.minutes) << c.task << " " << c.field;
    }
}

TEST_F(OfficeMove, AStoredVarianceIsTakenAsTheFileSaysIt)
{
    EXPECT_DOUBLE_EQ(task(2)->get("StartVariance").toDouble(), 4800);
}

// The plan's start and finish hold every task: a chart window taken from them shows them all.
TEST(PlanDates, StartAndFinishHoldEveryTask)
{
    struct Case {
        const char* header; // StartDate and FinishDate elements of the file
        const char* tasks;  // Start and Finish of its tasks
        const char* start;
        const char* finish;
    };
    const Case cases[] = {
        // the file's dates hold the tasks: as saved
        {"<StartDate>2025-05-05T08:00:00</StartDate><FinishDate>2025-05-16T17:00:00</FinishDate>",
         "<Start>2025-05-06T08:00:00</Start><Finish>2025-05-07T17:00:00</Finish>", "2025-05-05 08:00",
         "2025-05-16 17:00"},
        // a start later than the first task, a finish before the last one: widened to them
        {"<StartDate>2025-05-12T08:00:00</StartDate><FinishDate>2025-05-16T17:00:00</FinishDate>",
         "<Start>2025-05-05T08:00:00</Start><Finish>2025-05-07T17:00:00</Finish>", "2025-05-05 08:00",
         "2025-05-16 17:00"},
        {"<StartDate>2025-05-05T08:00:00</StartDate><FinishDate>2025-05-09T17:00:00</FinishDate>",
         "<Start>2025-05-06T08:00:00</Start><Finish>2025-05-21T12:00:00</Finish>", "2025-05-05 08:00",
         "2025-05-21 12:00"},
        // a finish before the start: the tasks' span, or the two dates swapped without tasks
        {"<StartDate>2025-05-16T17:00:00</StartDate><FinishDate>2025-05-05T08:00:00</FinishDate>",
         "<Start>2025-05-06T08:00:00</Start><Finish>2025-05-07T17:00:00</Finish>", "2025-05-06 08:00",
         "2025-05-07 17:00"},
        {"<StartDate>2025-05-16T17:00:00</StartDate><FinishDate>2025-05-05T08:00:00</FinishDate>", "",
         "2025-05-05 08:00", "2025-05-16 17:00"},
    };
    const auto path = testfiles::testFolder("prw-planfile") / "span.xml";
    for (const Case& c : cases) {
        std::ofstream(path) << "<Project xmlns=\"http://schemas.microsoft.com/project\">" << c.header
                            << "<Tasks><Task><UID>1</UID><Name>Early</Name>" << c.tasks
                            << "</Task><Task><UID>2</UID><Name>Undated</Name></Task></Tasks></Project>";
        PlanFileFactory factory;
        auto plan = factory.bindDocument(path.string());
        EXPECT_EQ(shown(plan->start()), c.start) << c.header << c.tasks;
        EXPECT_EQ(shown(plan->Finish()), c.finish) << c.header << c.tasks;
    }
    std::filesystem::remove(path);
}

// A task written to since the plan was read (a refresh marks every task it reads in a custom
// field) still counts in the plan's start and finish, with the dates it now has.
TEST(PlanDates, StartAndFinishHoldTasksWrittenTo)
{
    const auto path = testfiles::testFolder("prw-planfile") / "span-written.xml";
    std::ofstream(path)
        << "<Project xmlns=\"http://schemas.microsoft.com/project\">"
        << "<StartDate>2025-05-12T08:00:00</StartDate><FinishDate>2025-05-16T17:00:00</FinishDate>"
        << "<Tasks><Task><UID>1</UID><ID>1</ID><Name>Early</Name><Start>2025-05-05T08:00:00</Start>"
        << "<Finish>2025-05-07T17:00:00</Finish></Task>"
        << "<Task><UID>2</UID><ID>2</ID><Name>Late</Name><Start>2025-05-13T08:00:00</Start>"
        << "<Finish>2025-05-14T17:00:00</Finish></Task></Tasks></Project>";
    struct Case {
        const char* field; // written on task 1 ("" for none), then on task 2
        const char* start;
        const char* finish;
    };
    const Case cases[] = {
        {"", "2025-05-05 08:00", "2025-05-16 17:00"},
        {"Text1", "2025-05-05 08:00", "2025-05-16 17:00"},  // a mark leaves the dates as read
        {"Finish", "2025-05-05 08:00", "2025-05-23 17:00"}, // a finish moved out widens the plan
        {"Start", "2025-05-01 08:00", "2025-05-16 17:00"},  // and so does a start moved ahead
    };
    for (const Case& c : cases) {
        PlanFileFactory factory;
        auto plan = factory.bindDocument(path.string());
        const std::string field = c.field;
        for (long uid : {1L, 2L}) {
            auto t = plan->tasks()->UniqueID(uid);
            ASSERT_TRUE(t);
            if (field == "Text1") t->set("Text1", Variant(std::string("refreshed")));
            if (field == "Finish" && uid == 2)
                t->set("Finish", Variant(common::makeDate(2025, 5, 23, 17, 0)));
            if (field == "Start" && uid == 1) t->set("Start", Variant(common::makeDate(2025, 5, 1, 8, 0)));
        }
        EXPECT_EQ(shown(plan->start()), c.start) << c.field;
        EXPECT_EQ(shown(plan->Finish()), c.finish) << c.field;
    }
    std::filesystem::remove(path);
}
