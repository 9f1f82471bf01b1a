// Every field name the program offers or reads is answered by a task, and every name the
// assignment rows read is answered by an assignment: a failure there would end the program.
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::planfile;
using planfiletest::fixture;

namespace {

// Appends prefix, number and suffix without a separator, for the numbers from 1 up to and
// including last, behind whatever the list already holds. Blanks have to come with the prefix or
// suffix: "Cost " and 10 give "Cost 1" to "Cost 10", while "cost" gives "cost1" to "cost10".
void addFamily(std::vector<std::string>& names, const std::string& prefix, int last,
               const std::string& suffix = {})
{
    for (int n = 1; n <= last; ++n)
        names.push_back(prefix + std::to_string(n) + suffix);
}

// The program's task field names in display form, as the wizard offers them.
std::vector<std::string> taskFieldNames()
{
    // The spellings count as they stand: doubled blanks as in "Actual  Finish", uneven capitals
    // and pairs such as "% Complete" and "Percent Complete" are each asked for. Tidying one takes
    // that spelling out of the test.
    std::vector<std::string> names = {
        "% Complete",
        "% Work complete",
        "Actual Cost",
        "Actual Duration",
        "Actual  Finish",
        "Actual Overtime Cost",
        "Actual Overtime Work",
        "Actual  Start",
        "Actual Work",
        "ACWP",
        "Baseline  Cost",
        "Baseline Duration",
        "Baseline  Finish",
        "Baseline  Start",
        "Baseline Work",
        "BCWP",
        "BCWS",
        "Confirmed",
        "Constraint Date",
        "Constraint Type",
        "Contact",
        "Cost",
        "Cost Variance",
        "CPI",
        "Created",
        "Critical",
        "CV",
        "CV Percent",
        "Deadline",
        "Duration",
        "Duration Variance",
        "EAC",
        "Early Finish",
        "Early Start",
        "Earned Value Method",
        "Effort Driven",
        "Estimated",
        "External Task",
        "Finish",
        "Finish Slack",
        "Finish Variance",
        "Fixed Cost",
        "Fixed Cost Accrual",
        "Free Slack",
        "Hyperlink",
        "Hyperlink Address",
        "Hyperlink href",
        "Hyperlink Subaddress",
        "ID",
        "Late Finish",
        "Late Start",
        "Level Individual Assignments",
        "Leveling Can Split",
        "Leveling Delay",
        "Marked",
        "Milestone",
        "Name",
        "Notes",
        "Objects",
        "Outline Level",
        "Overallocated",
        "Overtime Cost",
        "Overtime Work",
        "Percent Complete",
        "Percent Work Complete",
        "Physical % Complete",
        "Predecessors",
        "Preleveled Finish",
        "Preleveled Start",
        "Priority",
        "Project",
        "Recurring",
        "RegularWork",
        "Remaining  Cost",
        "Remaining Duration",
        "Remaining Overtime Cost",
        "Remaining Overtime Work",
        "Remaining Work",
        "Resource Group",
        "Resource Initials",
        "Resource Names",
        "Response Pending",
        "Resume",
        "Rollup",
        "SPI",
        "Start",
        "Start Slack",
        "Start Variance",
        "Status",
        "Stop",
        "Subprojectfile",
        "Successors",
        "Summary",
        "SV",
        "SV%",
        "TCPI",
        "Team Status pending",
        "Total Slack",
        "Unique ID",
        "Unique ID Predecessors",
        "Unique ID Successors",
        "VAC",
        "WBS",
        "WBS predecessors",
        "WBS successors",
        "Work",
        "Work Variance",
        // read by the program outside the offered list
        "taskid",
        "levelassignments",
        "taskoutlinenumber",
        "svpercent",
        "cv%",
        "physical%complete",
        "hidebar",
        "linkedfields",
        "resourcephonetics",
        "statusindicator",
        "taskcalendar",
        "teamstatuspending",
        "subproject",
        "Outlinenumber",
        "Baseline Deliverable Finish",
        "Baseline Deliverable Start",
        "Deliverable Finish",
        "Deliverable Start",
    };
    // The value texts bring their own leading blank: "Baseline 1" and " Cost" make "Baseline 1
    // Cost". Seven values for ten baselines add 70 names; the baseline without a number is in the
    // list above.
    for (int n = 1; n <= 10; ++n)
        for (const char* value : {" Cost", " Duration", " Finish", " Start", " Work", " Deliverable Finish",
                                  " Deliverable Start"})
            names.push_back("Baseline " + std::to_string(n) + value);
    // The last number differs by kind: 20 for flags and numbers, 30 for texts, 10 for the rest.
    // One set too low leaves fields unasked without any failure to show it.
    addFamily(names, "Cost ", 10);
    addFamily(names, "Date ", 10);
    addFamily(names, "Duration ", 10);
    // "Duration 1 Estimated" is a name of its own beside "Duration 1", so the same prefix and
    // range are added a second time with a suffix.
    addFamily(names, "Duration ", 10, " Estimated");
    addFamily(names, "Finish ", 10);
    addFamily(names, "Start ", 10);
    addFamily(names, "Flag ", 20);
    addFamily(names, "Number ", 20);
    addFamily(names, "Outline Code ", 10);
    addFamily(names, "Text ", 30);
    // Each prefix gets 180 names. Dates, numbers, outline codes and texts run further here than in
    // the plain families above (30, 40, 30 and 40 against 10, 20, 10 and 30), so the limits cannot
    // be shared.
    for (const std::string prefix : {"Enterprise ", "Enterprise Project "}) {
        addFamily(names, prefix + "Cost ", 10);
        addFamily(names, prefix + "Date ", 30);
        addFamily(names, prefix + "Duration ", 10);
        addFamily(names, prefix + "Flag ", 20);
        addFamily(names, prefix + "Number ", 40);
        addFamily(names, prefix + "Outline Code ", 30);
        addFamily(names, prefix + "Text ", 40);
    }
    return names;
}

// The names the assignment rows read from an assignment.
std::vector<std::string> assignmentFieldNames()
{
    // Unlike the display names of the tasks, these are run together without blanks and nearly all
    // in lower case; "resourceID" is the one asked for with capitals.
    std::vector<std::string> names = {
        "%workcomplete",
        "percentworkcomplete",
        "actualcost",
        "actualfinish",
        "actualovertimecost",
        "actualovertimework",
        "actualstart",
        "actualwork",
        "acwp",
        "baselinecost",
        "baselinefinish",
        "baselinestart",
        "baselinework",
        "bcwp",
        "bcws",
        "confirmed",
        "cost",
        "costvariance",
        "cv",
        "deadline",
        "eac",
        "earnedvaluemethod",
        "estimated",
        "finish",
        "hyperlink",
        "hyperlinkaddress",
        "hyperlinkhref",
        "hyperlinksubaddress",
        "levelingdelay",
        "linkedfields",
        "overallocated",
        "overtimecost",
        "overtimework",
        "project",
        "recurring",
        "regularwork",
        "remainingcost",
        "remainingovertimecost",
        "remainingovertimework",
        "remainingwork",
        "spi",
        "start",
        "startslack",
        "startvariance",
        "statusindicator",
        "sv",
        "sv%",
        "svpercent",
        "taskcalendar",
        "tcpi",
        "teamstatuspending",
        "uniqueid",
        "vac",
        "work",
        "workvariance",
        "resourceID",
        "taskid",
        "taskuniqueid",
        "taskname",
        "resourcename",
        "notes",
        "peak",
    };
    // Four values for each numbered baseline, without the duration and deliverable dates asked of
    // a task, and with nothing between the parts: "baseline1cost" to "baseline10work", 40 names.
    for (int n = 1; n <= 10; ++n)
        for (const char* value : {"cost", "finish", "start", "work"})
            names.push_back("baseline" + std::to_string(n) + value);
    // The limits are those of the plain task families; estimated durations and enterprise fields
    // are not asked of an assignment.
    addFamily(names, "cost", 10);
    addFamily(names, "date", 10);
    addFamily(names, "duration", 10);
    addFamily(names, "finish", 10);
    addFamily(names, "start", 10);
    addFamily(names, "flag", 20);
    addFamily(names, "number", 20);
    addFamily(names, "outlinecode", 10);
    addFamily(names, "text", 30);
    return names;
}

} // namespace

// A name counts as answered when get() returns without an AppError. The value is dropped, so an
// empty one passes as well.
TEST(PlanVocabulary, EveryTaskFieldNameIsAnswered)
{
    PlanFileFactory factory;
    auto plan = factory.bindDocument(fixture("office-move.xml"));
    // A task with data, a bare task and the summary task all answer every name.
    for (auto task : {plan->tasks()->UniqueID(2), plan->tasks()->UniqueID(5), plan->projectsummarytask()}) {
        // The failure text names the field but not the task: a name that all three tasks refuse is
        // reported three times.
        for (const std::string& name : taskFieldNames()) {
            // The try stands inside the loop so that a refused name is recorded and the next one
            // is still asked. ADD_FAILURE does not end the test, so one run lists all the refused
            // names; a try around the loop would stop at the first.
            try {
                task->get(name);
            } catch (const common::AppError& error) {
                ADD_FAILURE() << name << ": " << error.number << " " << error.description;
            }
        }
    }
}

TEST(PlanVocabulary, EveryAssignmentFieldNameIsAnswered)
{
    PlanFileFactory factory;
    auto plan = factory.bindDocument(fixture("office-move.xml"));
    // Only this one assignment is asked, so the fixture has to keep at least one on the task with
    // unique ID 2. Item counts from 1.
    auto assignment = plan->tasks()->UniqueID(2)->assignments()->Item(1);
    for (const std::string& name : assignmentFieldNames()) {
        try {
            assignment->get(name);
        } catch (const common::AppError& error) {
            ADD_FAILURE() << name << ": " << error.number << " " << error.description;
        }
    }
}
