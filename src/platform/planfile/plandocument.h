#pragma once
// One open plan: the Project object of the plan server, with its view and selection state.
#include "platform/msproject.h"
#include "platform/planfile/elementindex.h"
#include "platform/planfile/fieldtable.h"
#include "platform/planfile/options.h"
#include "platform/planfile/planfigures.h"
#include "platform/planfile/planmodel.h"
#include "platform/planweek.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::planfile {

class PlanApplication;
class EarnedToStatus;

// The row of the project summary task in the object handles below.
inline constexpr long summaryRow = -2;

// Error 438 for a member the object does not have.
[[noreturn]] void unknownMember(const std::string& name, const char* object);
// The key under which a written field is kept, the same whichever alias wrote it.
std::string writtenKey(const FieldInfo* info, const std::string& key);

// A value of a field kind from an element's text, and the kind's empty value.
Variant valueOf(Kind kind, const char* text);
Variant emptyOf(Kind kind);
// Money the plan works out (a sum over tasks, a difference, a curve's figure at the status date) in
// the file's own unit of money, the hundredth: 0.10 + 0.20 less 0.30 is nought, not a residue of
// 5.55e-17 that a column would print or a comparison would count as over budget.
double wholeHundredths(double amount);

// The cost fields a summary task sums from its subtasks when the file leaves them out, and which
// of them a key is (-1 for none).
inline constexpr std::size_t summedCostFields = 7;
namespace summed {
enum : int { cost, baselineCost, actualCost, bcws, bcwp, acwp, cv };
}
int summedCostSlot(const std::string& key);

// The calendar each task and resource names as its own (one the file holds), -1 for none: the
// time-phased values ask it of every task they spread, in every series. Found once a row.
class OwnCalendars {
  public:
    long task(const PlanData& data, long row);
    long resource(const PlanData& data, long row);
    void clear()
    {
        tasks_.clear();
        resources_.clear();
    }

  private:
    static constexpr long unknown = -2;
    template <typename NodeOf>
    static long find(std::vector<long>& known, std::size_t rows, long row, NodeOf nodeOf,
                     const PlanData& data);
    std::vector<long> tasks_, resources_;
};

class PlanDocument : public Project, public PlanWeek, public std::enable_shared_from_this<PlanDocument> {
  public:
    PlanDocument(PlanData data, std::weak_ptr<PlanApplication> owner, std::shared_ptr<ServerOptions> options);

    // ---- Project ----
    std::shared_ptr<ProjectApplication> application() override;
    std::shared_ptr<TaskList> tasks() override;
    std::shared_ptr<ResourceList> resources() override;
    std::shared_ptr<Task> projectsummarytask() override;
    std::shared_ptr<ProjectCalendar> Calendar() override;
    Variant get(const std::string& name) override;
    std::string Title() override;
    void Title(const std::string& title) override;
    std::string Subject() override;
    void Subject(const std::string& subject) override;
    std::string Author() override;
    std::string project() override;
    std::string fullname() override;
    std::string Path() override;
    std::string resourcepoolname() override;
    std::string version() override;
    Variant start() override;
    Variant Finish() override;
    Variant projectstart() override;
    void projectstart(const Variant& date) override;
    Variant projectfinish() override;
    void projectfinish(const Variant& date) override;
    Variant statusdate() override;
    Variant currentdate() override;
    void statusdate(const Variant& date) override;
    void currentdate(const Variant& date) override;
    double HoursPerDay() override;
    long defaultdurationunits() override;
    std::string defaultworkunits() override;
    Variant defaultstarttime() override;
    Variant defaultfinishtime() override;
    Subprojects subprojects() override;
    std::string currentview() override;
    std::vector<std::string> TaskViewList() override;
    std::vector<std::string> resourceViewList() override;
    double BCWS() override;
    double actualcost() override;
    double COST() override;
    double BaselineCost() override;
    void AutoSplitTasks(bool split) override;
    void workingcalendar(const WorkingCalendar& calendar) override;
    void weekdetails(const WeekdayHours& hours,
                     const std::map<common::DateTime, std::string>& names) override;
    void Comments(const std::string& text) override;
    std::string Comments() override;

    // ---- for the objects of this plan ----
    PlanData& data() { return data_; }
    const ServerOptions& options() const { return *options_; }
    TaskData& taskAt(long row); // summaryRow for the project summary task
    std::shared_ptr<Task> taskObject(long row);
    std::shared_ptr<Resource> resourceObject(long row);
    std::shared_ptr<Assignment> assignmentObject(long index);
    bool summarySynthesized() const { return summarySynthesized_; }
    // Task field of a row by key (already normalised); error 438 for a name tasks do not have.
    Variant taskValue(long row, const std::string& key);
    // The same, the key's field (taskField(key)) found already.
    Variant taskValue(long row, const std::string& key, const FieldInfo* info);
    // Working minutes from one date to another by the plan calendar (negative when `to` is earlier).
    double workingMinutesBetween(common::DateTime from, common::DateTime to);
    void setTaskValue(long row, const std::string& key, const Variant& value);
    // Every change of the plan in memory calls this, with the field written when it is one field:
    // the values worked out from others are worked out again when next asked for. A custom field
    // (a refresh marks every task it reads in one) is no source of the costs, earned values and
    // figures worked out, which stay: dropping them at each row would work them out again per row.
    void changed(const FieldInfo* written = nullptr)
    {
        if (!written || written->source != Source::Custom) {
            for (auto& known : workedCosts_)
                known.clear();
            for (auto& answers : costAnswers_)
                answers.clear();
            recordedBcws_.clear();
            figures_.clear();
            summaryLeaves_.reset();
            span_.reset();
            measuredSeries_.clear();
            ownCalendars_.clear();
            earnedToStatus_.reset();
        }
    }
    // The whole plan's series the time-phased values worked out, by what they measure and over
    // which periods: the wizard shows one measure under several fields (Baseline Cost and BCWS,
    // the indices after BCWP and ACWP). Kept until the plan changes.
    std::map<std::vector<std::int64_t>, std::vector<double>>& measuredSeries() { return measuredSeries_; }
    // Whether the date earned values are measured on is another than the file's: a status date (or,
    // without one, a current date) was set since the file was read.
    bool statusDateMoved() const
    {
        return data_.written.count("statusdate") > 0 ||
               (data_.written.count("currentdate") > 0 && !data_.project.child("StatusDate"));
    }
    // The date earned values are measured on when the plan holds one: its status date, else its
    // current date; none when it holds neither and the clock's is taken.
    std::optional<common::DateTime> heldStatusDate();
    // The tasks without subtasks of the whole plan, in outline order, blank rows left out: the
    // time-phased values of the plan walk them for each field. Found once until the plan changes.
    const std::vector<long>& summaryLeaves();
    // The figures the time-phased values spread, each task's and assignment's read once.
    PlanFigures& figures() { return figures_; }
    OwnCalendars& ownCalendars() { return ownCalendars_; }
    // What reads tasks' earned values to the status date, kept until the plan changes.
    std::shared_ptr<EarnedToStatus>& earnedToStatus() { return earnedToStatus_; }
    Variant resourceValue(long row, const std::string& key);
    Variant assignmentValue(long index, const std::string& key);
    std::string durationText(double minutes, long units) const;
    // Parses a date value as written to the plan: a date, or a date text in the configured order.
    common::DateTime dateOf(const Variant& value, const std::string& field) const;
    long addTask(const std::string& name);

    // ---- view and selection (the application answers through these) ----
    bool inResourceView() const;
    void applyView(const std::string& name);
    std::vector<long> visibleRows() const; // task rows in view order; summaryRow first when shown
    std::vector<long>& taskSelection() { return taskSelection_; }
    std::vector<long>& resourceSelection() { return resourceSelection_; }

  private:
    // The calendar's days off as its exceptions: days off in a row with one name are one exception.
    void dayexceptions(const std::vector<DayException>& exceptions) override;
    void setdaysoff(const std::vector<common::DateTime>& daysOff,
                    const std::map<common::DateTime, std::string>& names);
    Variant planText(const char* element, const char* key);
    Variant planDate(const char* element, const char* key);
    std::pair<Variant, Variant> spanOfPlanAndTasks();
    Variant computedTask(long row, const std::string& rule, Kind kind);
    Variant linkText(long row, bool successors, int form);
    Variant resourceJoin(long row, const char* element);
    double taskNumber(long row, const char* key);
    // taskNumber of one of the summed cost fields, by its slot.
    double costNumber(long row, int slot);
    // A task field past the written values, the empty and the computed ones: the file's value, or
    // the one worked out where the file leaves it out.
    // `slot` is the key's summedCostSlot, -1 for a field outside them.
    Variant fileOrWorkedOut(long row, const std::string& key, TaskData& task, const FieldInfo& field,
                            int slot);
    // The cost and earned-value fields a file leaves out: a summary's from its subtasks, a task's
    // BCWS, BCWP and ACWP from its baseline cost, progress, actual cost and the status date.
    std::optional<Variant> leftOutCost(long row, const std::string& key);
    // A task's BCWS where its baseline cost is recorded period by period (a summary's where any task
    // below it is): the planned-value curve's figure at the status date, whatever the file's own BCWS
    // says, so that the column and the curve agree. None where nothing is recorded.
    std::optional<double> recordedBcws(long row);
    // The summed cost fields are read on each task's walk once one of them is asked: a summary, a
    // variance and the earned-value fills ask them all, and each asked later would walk every task.
    void walkSummedCosts();
    bool summedCostsWalked_ = false;
    void rebuildOutline();
    void placeLastRow(); // the outline place of the last row, the rows before it placed already

    PlanData data_;
    std::weak_ptr<PlanApplication> owner_;
    std::shared_ptr<ServerOptions> options_;
    TaskData synthesizedSummary_;
    bool summarySynthesized_ = false;
    std::string currentView_ = "Gantt Chart";
    std::vector<long> taskSelection_;
    std::vector<long> resourceSelection_;
    // Inserted projects counted once: the file's rows do not change, tasks made later are none.
    std::optional<long> subprojectCount_;
    long highestUid_ = -1; // the highest task unique id; -1 until a task is added
    // The costs and earned values a file leaves out, each worked out once per task: a summary's
    // summed from its subtasks (every summary of a deep outline asks its subtasks, and they theirs),
    // a task's earned values from its curves (asked by the columns, the summaries above and the
    // variances). Per field of leftOutCost, by indexOf(row); NaN where not worked out yet. Kept
    // until the plan changes.
    std::array<std::vector<double>, summedCostFields> workedCosts_;
    // The answers of those fields, the file's included, by indexOf(row); NaN where not asked yet.
    // Kept until the plan changes.
    std::array<std::vector<double>, summedCostFields> costAnswers_;
    std::map<long, std::optional<double>> recordedBcws_; // likewise, by row
    std::optional<std::vector<long>> summaryLeaves_;
    std::optional<std::pair<Variant, Variant>> span_; // the plan's start and finish
    std::map<std::vector<std::int64_t>, std::vector<double>> measuredSeries_;
    // The file's elements of each task (the summary task first) and assignment, found once.
    ElementIndex taskElements_;
    ElementIndex assignmentElements_;
    PlanFigures figures_;
    OwnCalendars ownCalendars_;
    std::shared_ptr<EarnedToStatus> earnedToStatus_;
    static std::size_t indexOf(long row) { return row == summaryRow ? 0 : static_cast<std::size_t>(row) + 1; }
};

} // namespace platform::planfile
