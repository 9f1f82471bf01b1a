/*
 * Builds a made-up project plan as XML text in the Microsoft Project layout, sized by a task count
 * and shaped by a seed, and can also return such a plan with some finishes moved. The generator
 * works in passes over one table of rows: the outline, then the dates and costs of the leaves,
 * then the summaries rolled up from their children, and last the text. Each pass reads what the
 * earlier ones left, so their order matters. The moving of finishes works on the text alone and
 * finds its places by the exact tags the generator writes, so the two must change together.
 */
#include "bench/plangen.h"

#include "common/dates.h"

#include <random>
#include <sstream>
#include <vector>

namespace bench {

namespace {

// Month and day take two digits each, which movedFinishes counts on when it overwrites the day in
// place.
std::string iso(common::DateTime when) { return common::formatDate(when, "yyyy-mm-ddThh:nn:00"); }

// Moves forward over the weekend, days of eight working hours from 08:00 to 17:00.
common::DateTime nextWorkingDay(common::DateTime day)
{
    // Days 1 and 7 are the ones the plan's calendar writes as not working; a working day comes
    // back unchanged.
    while (common::weekdayOf(day) == 1 || common::weekdayOf(day) == 7)
        day = common::addDays(day, 1);
    return day;
}

// The start day counts as the first working day: three days from a Friday go Friday, Monday,
// Tuesday and end on Tuesday at 17:00. The start must already be a working day, since only the
// days stepped to are checked.
common::DateTime finishAfter(common::DateTime start, int workingDays)
{
    common::DateTime day = start;
    for (int i = 1; i < workingDays; ++i)
        day = nextWorkingDay(common::addDays(day, 1));
    return common::startOfDay(day) + std::chrono::hours(17);
}

// One task, held at the index of its UID. Index 0 stays unused, so a predecessor of 0 can mean
// none.
struct Row {
    int level = 1;
    bool summary = false;
    bool milestone = false;
    common::DateTime start{};
    common::DateTime finish{};
    // Working days of a leaf; it stays 0 for a summary, whose duration is taken from its dates.
    int days = 0;
    int predecessor = 0;
    int percent = 0;
    double cost = 0;
};

} // namespace

std::string generatePlan(int tasks, unsigned seed)
{
    // The same count and seed give the same plan: the standard fixes the output of mt19937, and a
    // plain remainder is used instead of a library distribution. A draw added, dropped or moved
    // changes everything drawn after it.
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };

    // Outline first: a summary at each level opens a block of its children.
    std::vector<Row> rows(static_cast<size_t>(tasks) + 1);
    int level = 1;
    for (int uid = 1; uid <= tasks; ++uid) {
        Row& row = rows[static_cast<size_t>(uid)];
        row.level = level;
        // Levels stay within 1 to 5. The last task cannot become a summary, so each summary is
        // followed by a row one level deeper, its first child.
        if (level < 5 && uid < tasks && chance(18)) {
            row.summary = true;
            ++level;
        } else {
            // The leaf keeps its own level; the next row is the one that moves out, by a single
            // level.
            if (level > 1 && chance(25))
                --level;
            row.milestone = chance(8);
        }
    }
    // Dates: each leaf follows its predecessor (the task before it) or starts a little later.
    common::DateTime projectStart = common::makeDate(2025, 3, 3, 8);
    common::DateTime cursor = projectStart;
    for (int uid = 1; uid <= tasks; ++uid) {
        Row& row = rows[static_cast<size_t>(uid)];
        if (row.summary)
            continue;
        row.days = row.milestone ? 0 : 1 + static_cast<int>(random() % 10);
        // The link does not set the dates, which come from the cursor alone.
        if (uid > 1 && !rows[static_cast<size_t>(uid - 1)].summary && chance(85))
            row.predecessor = uid - 1;
        else if (uid > 3 && chance(50))
            row.predecessor = uid - 3;
        row.start = nextWorkingDay(common::startOfDay(cursor)) + std::chrono::hours(8);
        row.finish = row.milestone ? row.start : finishAfter(row.start, row.days);
        // A five-day task from Monday 3 March ends on Friday the 7th; the cursor goes to Saturday
        // and the next leaf starts on Monday the 10th. A milestone uses up no day, so the next
        // leaf can start on the same one.
        cursor = row.milestone ? row.start : common::addDays(common::startOfDay(row.finish), 1);
        row.percent = row.start < common::makeDate(2025, 6, 1) ? 100 : (chance(30) ? 50 : 0);
        // The text carries this a hundredfold, and ninetyfold in the baseline: five days are 2000
        // here, 200000 as cost and 180000 as baseline cost.
        row.cost = 400.0 * row.days;
    }
    // Summaries span their children.
    for (int uid = tasks; uid >= 1; --uid) {
        // Going from the last row to the first, nested summaries are complete before the one that
        // holds them.
        Row& row = rows[static_cast<size_t>(uid)];
        if (!row.summary)
            continue;
        bool any = false;
        for (int child = uid + 1; child <= tasks && rows[static_cast<size_t>(child)].level > row.level; ++child) {
            const Row& c = rows[static_cast<size_t>(child)];
            // Deeper rows are already counted in their own summary; adding them here would count
            // their cost twice.
            if (c.level != row.level + 1)
                continue;
            // The first child is taken as it is, because the row's default dates are no real
            // bounds to compare with.
            if (!any || c.start < row.start)
                row.start = c.start;
            if (!any || c.finish > row.finish)
                row.finish = c.finish;
            row.cost += c.cost;
            any = true;
        }
        if (!any)
            row.start = row.finish = projectStart;
    }

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        << "<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
        << "<SaveVersion>14</SaveVersion><Name>synthetic-" << tasks << ".xml</Name><Title>Synthetic plan of "
        << tasks << " tasks</Title>\n"
        << "<ScheduleFromStart>1</ScheduleFromStart><StartDate>" << iso(projectStart) << "</StartDate><FinishDate>"
        << iso(cursor) << "</FinishDate>\n"
        << "<CalendarUID>1</CalendarUID><DefaultStartTime>08:00:00</DefaultStartTime><DefaultFinishTime>17:00:00"
        << "</DefaultFinishTime><MinutesPerDay>480</MinutesPerDay><MinutesPerWeek>2400</MinutesPerWeek>"
        << "<DaysPerMonth>20</DaysPerMonth><DurationFormat>7</DurationFormat><WorkFormat>2</WorkFormat>"
        << "<WeekStartDay>0</WeekStartDay><CurrentDate>2025-06-02T08:00:00</CurrentDate>\n"
        << "<ExtendedAttributes><ExtendedAttribute><FieldID>188743731</FieldID><FieldName>Text1</FieldName>"
        << "</ExtendedAttribute><ExtendedAttribute><FieldID>188743767</FieldID><FieldName>Number1</FieldName>"
        << "</ExtendedAttribute></ExtendedAttributes>\n"
        << "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>"
        << "<BaseCalendarUID>-1</BaseCalendarUID><WeekDays>";
    for (int day = 1; day <= 7; ++day) {
        xml << "<WeekDay><DayType>" << day << "</DayType><DayWorking>" << (day == 1 || day == 7 ? 0 : 1)
            << "</DayWorking>";
        if (day != 1 && day != 7)
            xml << "<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
                << "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes>";
        xml << "</WeekDay>";
    }
    xml << "</WeekDays></Calendar></Calendars>\n<Tasks>\n";
    // One counter per level, index 0 unused. A row raises its own and clears the deeper ones, so
    // levels 1, 2, 2, 1, 2 are numbered 1, 1.1, 1.2, 2, 2.1.
    std::vector<int> outline(6, 0);
    for (int uid = 1; uid <= tasks; ++uid) {
        const Row& row = rows[static_cast<size_t>(uid)];
        outline[static_cast<size_t>(row.level)] += 1;
        for (size_t deeper = static_cast<size_t>(row.level) + 1; deeper < outline.size(); ++deeper)
            outline[deeper] = 0;
        std::string number;
        for (int l = 1; l <= row.level; ++l)
            number += (l > 1 ? "." : "") + std::to_string(outline[static_cast<size_t>(l)]);
        long minutes = static_cast<long>(row.days) * 480;
        // A summary is measured over its span with both end days counted, not by adding up its
        // children's days.
        if (row.summary)
            minutes = std::max(0L, common::daysBetween(row.start, row.finish) + 1) * 480;
        // Whole hours are enough, as the minutes are a multiple of 480: three days give 1440
        // minutes and PT24H0M0S.
        std::string duration = "PT" + std::to_string(minutes / 60) + "H0M0S";
        xml << "<Task><UID>" << uid << "</UID><ID>" << uid << "</ID><Name>"
            << (row.summary ? "Phase " : row.milestone ? "Milestone " : "Task ") << number << "</Name>"
            << "<Type>0</Type><IsNull>0</IsNull><WBS>" << number << "</WBS><OutlineNumber>" << number
            << "</OutlineNumber><OutlineLevel>" << row.level << "</OutlineLevel><Priority>500</Priority>"
            << "<Start>" << iso(row.start) << "</Start><Finish>" << iso(row.finish) << "</Finish>"
            << "<Duration>" << duration << "</Duration><DurationFormat>7</DurationFormat>"
            << "<Work>" << duration << "</Work><Milestone>" << row.milestone << "</Milestone><Summary>"
            << row.summary << "</Summary><Critical>" << (uid % 7 == 0) << "</Critical><PercentComplete>"
            << row.percent << "</PercentComplete><Cost>" << static_cast<long>(row.cost * 100) << "</Cost>";
        if (row.predecessor)
            xml << "<PredecessorLink><PredecessorUID>" << row.predecessor << "</PredecessorUID><Type>"
                << (uid % 11 == 0 ? 3 : 1) << "</Type><LinkLag>0</LinkLag><LagFormat>7</LagFormat>"
                << "</PredecessorLink>";
        // These values follow from the uid and take no draw. The field numbers must match those
        // declared at the head of the plan. The baseline finish lies 0, 1 or 2 days after the
        // planned one.
        xml << "<ExtendedAttribute><FieldID>188743731</FieldID><Value>Area " << (uid % 9) << "</Value>"
            << "</ExtendedAttribute><ExtendedAttribute><FieldID>188743767</FieldID><Value>" << (uid % 5)
            << "</Value></ExtendedAttribute>"
            << "<Baseline><Number>0</Number><Start>" << iso(row.start) << "</Start><Finish>"
            << iso(common::addDays(row.finish, uid % 3)) << "</Finish><Duration>" << duration
            << "</Duration><Cost>" << static_cast<long>(row.cost * 90) << "</Cost></Baseline></Task>\n";
    }
    xml << "</Tasks>\n<Resources>\n";
    // One resource for every 50 tasks but at least 3, so the remainder used for the assignments
    // never divides by zero and always names a resource written here.
    const int resources = std::max(3, tasks / 50);
    for (int r = 1; r <= resources; ++r)
        xml << "<Resource><UID>" << r << "</UID><ID>" << r << "</ID><Name>Resource " << r << "</Name><Initials>R"
            << r << "</Initials><Type>1</Type><MaxUnits>1.00</MaxUnits></Resource>\n";
    xml << "</Resources>\n<Assignments>\n";
    // Counted apart from the task uid, so the numbers run without gaps although summaries and
    // milestones get no assignment.
    int assignment = 1;
    for (int uid = 1; uid <= tasks; ++uid) {
        const Row& row = rows[static_cast<size_t>(uid)];
        if (row.summary || row.milestone)
            continue;
        xml << "<Assignment><UID>" << assignment++ << "</UID><TaskUID>" << uid << "</TaskUID><ResourceUID>"
            << (1 + uid % resources) << "</ResourceUID><Units>1</Units><Work>PT" << row.days * 8
            << "H0M0S</Work><Start>" << iso(row.start) << "</Start><Finish>" << iso(row.finish)
            << "</Finish></Assignment>\n";
    }
    xml << "</Assignments>\n</Project>\n";
    return xml.str();
}

// The generator writes <Finish>yyyy-mm-ddThh:mm:ss.
std::string movedFinishes(std::string plan)
{
    long task = 0;
    for (size_t at = plan.find("<Task><UID>"); at != std::string::npos;
         at = plan.find("<Task><UID>", at + 1)) {
        // Every tenth task is changed, summaries and milestones included.
        if (++task % 10 != 0) continue;
        // The first finish after the task's opening tag is its own; the baseline's comes later in
        // the task.
        const size_t day = plan.find("<Finish>", at) + 8 + 8; // past "<Finish>yyyy-mm-"
        const int d = std::stoi(plan.substr(day, 2));
        // Stopping at 28 keeps the new day within any month, so month and year need no change.
        if (d >= 28) continue;
        const std::string next = (d + 1 < 10 ? "0" : "") + std::to_string(d + 1);
        // Two digits replace two, 07 becoming 08 and 09 becoming 10, so the text keeps its length
        // and the search position stays valid.
        plan.replace(day, 2, next);
    }
    return plan;
}

} // namespace bench
