#pragma once
// The steps every summary chart builder repeats: the tasks to walk and the task filter, the hour,
// minute and day of a plan date, the exchange sort by day, symbol texts and unique-ID tag texts,
// the opening of a walk and its page step, and the Esc and failure rules of the family walks.
#include "common/dates.h"
#include "common/errors.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Program;

namespace platform {
class Task;
class TaskList;
} // namespace platform

namespace chartfamilies {

// The wizard's filter leaves the task out: the filter is longer than three characters and the
// task's select flag is not set.
bool filteredout(Program& p, platform::Task& task);
// The filter leaves the task out or it lies deeper than the outline levels the chart shows
// (maxoutlinelevel).
bool leftOut(Program& p, platform::Task& task);
// The tasks a walk goes over: those the build bound (objtasks), else the plan's selection, which
// objtasks then keeps.
std::shared_ptr<platform::TaskList> selectedTasks(Program& p);

// The date of a task's date field ("start", "Finish", ...); a task whose date cannot be read fails
// with a type mismatch that names the field, which abandons the task.
common::DateTime taskdatetime(platform::Task& task, const char* field);
int hourof(common::DateTime when);
int minuteof(common::DateTime when);
// Whole days from one date to another, counted by the day boundaries crossed (negative backwards).
long daysbetween(common::DateTime from, common::DateTime to);
// The plan's start or finish (projectstartdate, projectfinishdate) as a date.
common::DateTime projectstart(const Program& p);
common::DateTime projectfinish(const Program& p);

// The exchange sort of the summary charts: for i, and for each j after i, entries i and j swap
// when j's date falls on an earlier day than i's. Entries of one day keep no promised order;
// the result is exactly what these passes give, which charts built earlier show.
template <typename Entry, typename DateOf> void exchangesortbyday(std::vector<Entry>& entries, DateOf dateOf)
{
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (daysbetween(dateOf(entries[i]), dateOf(entries[j])) < 0) std::swap(entries[i], entries[j]);
}

// The text a symbol shows of a task's field: its value as the field is formatted, empty for "none".
std::string fieldsymboltext(Program& p, platform::Task& task, const std::string& field);
// The text of the start-text field; "none" gives the task's name and makes the setting "name".
std::string starttextorname(Program& p, platform::Task& task);
// Adds a symbol at the date, at its hour and minute, with its text and tag.
void addDatedSymbol(Program& p, long line, common::DateTime when, int toolbox, int c1, int c2,
                    const std::string& text, const std::string& tag);

// A whole number as blank-signed number text (" 12", "-3"), as the progress texts and labels show it.
std::string blanksigned(long number);
// A unique ID as blank-signed number text (" 123"), the form the finish tags keep.
std::string uniqueidtext(long uniqueid);
// The unique ID and the words after it, with the blanks around the joined text removed
// ("123,Finish").
std::string uniqueidtag(long uniqueid, const std::string& words);

// The page of a line: line \ lines per page + 1. Lines per page below 1 is an error of the chart
// (division by zero), which abandons the task like any other failure.
long pageofline(long line, long linesperpage);

// The opening of a walk over the tasks: page 1, the links hidden while the lines are put out,
// statustext the procedure's name, the lines per page handed to the chart, Esc reset, the chart
// refreshed.
void openWalk(Program& p, const char* procedure);
// The page step after a task's line: statustext "newpage", the lines per page read back from the
// chart, and the chart turned to the page of currentrow once that passes the current page.
void followPage(Program& p);
// Runs a closing step: a failure is shown with the common error message and the build goes on.
void reportingErrors(Program& p, const std::function<void()>& step);

// A coded chart that found no task with a code says which field held none ("No codes in Text1");
// the empty chart is still kept.
void saynocodes(Program& p, const std::string& field, bool chosen = true);

// Asks CheckForEscapeKey and records the answer (escapeanswer, escapepressed); true when Esc was
// pressed.
bool askescape(Program& p);

// The Esc and failure rules of a family walk. Until the first Esc poll a failure is shown with the
// common error message and ends the walk; from then on it abandons the task it happened in and the
// walk goes on, the first such failure of the build shown once so that lost symbols do not pass
// unnoticed.
class FamilyWalk {
  public:
    explicit FamilyWalk(Program& p) : p_(p) {}
    // askescape, counted as the walk's poll.
    bool poll();
    // Whether the walk has polled once.
    bool polled() const { return polled_; }
    // Handles a failure of the current task; true when the walk goes on with the next task.
    bool failed(const common::AppError& error);
    // The walk over the entries of `tasks` in order (an empty entry given as no task): `entry` puts
    // one out and says whether the walk goes on. A failure of an entry goes as failed() decides: on
    // with the next entry (after `recover`), or the walk ends. True when it went over every entry.
    using Entry = std::function<bool(const std::shared_ptr<platform::Task>&)>;
    bool eachentry(platform::TaskList& tasks, const Entry& entry, const std::function<void()>& recover = {});
    // Shows the failure once per build (the traps of the small helpers use it too).
    static void reportonce(Program& p, const common::AppError& error);

  private:
    Program& p_;
    bool polled_ = false;
};

} // namespace chartfamilies
