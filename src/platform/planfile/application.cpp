/*
 * Holds the plans a program opens or creates in memory and answers the application-level calls on
 * them. Opening a file or adding a plan appends it to one shared list and makes it the active
 * plan, which selection, search, view and baseline calls then work on, so those fail with error
 * 1004 until a plan is open. Rows are plain indexes into the plan's data, kept in the plan's own
 * selection and wrapped into lists on request. Window and table calls mostly leave just a journal
 * entry. Added plans are also queued, and a cursor over that queue lets each be written at most
 * once.
 */
#include "platform/planfile/application.h"

#include "common/characters.h"
#include "common/errors.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/mspdiwriter.h"
#include "platform/planfile/objects.h"
#include "platform/planfile/plandocument.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace platform::planfile {

namespace {

// The selected rows of the active plan's current view.
class PlanSelection : public ProjectSelection {
  public:
    // The rows are a snapshot: selecting something else later changes the plan's own selection,
    // not a selection object already handed out.
    PlanSelection(std::shared_ptr<PlanDocument> plan, std::vector<long> taskRows,
                  std::vector<long> resourceRows)
        : plan_(std::move(plan)), taskRows_(std::move(taskRows)), resourceRows_(std::move(resourceRows))
    {
    }
    std::shared_ptr<TaskList> tasks() override { return std::make_shared<RowTaskList>(plan_, taskRows_); }
    std::shared_ptr<ResourceList> resources() override
    {
        return std::make_shared<RowResourceList>(plan_, resourceRows_);
    }

  private:
    // Shared ownership keeps the plan's data alive for as long as a caller holds the selection.
    std::shared_ptr<PlanDocument> plan_;
    // May include summaryRow, which stands for the project summary task and is not an index into
    // the plan's tasks.
    std::vector<long> taskRows_;
    std::vector<long> resourceRows_;
};

class PlanWindow : public ProjectWindow {
  public:
    explicit PlanWindow(PlanApplication& owner) : owner_(&owner) {}
    void appmaximize() override { owner_->record("ActiveWindow.appmaximize()"); }

  private:
    // Not owned, so a window must not be used after its application has gone.
    PlanApplication* owner_;
};

// Joins the arguments for a journal entry, as in "1, Name, True"; an empty list gives an empty
// text.
std::string argumentsText(const std::vector<Variant>& arguments)
{
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i)
        text += (i ? ", " : "") + arguments[i].toText();
    return text;
}

// Compares by type where both sides share one, so dates and numbers match exactly. A mixed pair,
// such as the number 5 and the text " 5", falls through to the trimmed, case-blind text
// comparison.
bool sameValue(const Variant& shown, const Variant& wanted)
{
    if (shown.isDate() && wanted.isDate()) return shown.date() == wanted.date();
    if (shown.isNumber() && wanted.isNumber()) return shown.toDouble() == wanted.toDouble();
    return common::iequals(common::trim(shown.toText()), common::trim(wanted.toText()));
}

} // namespace

std::shared_ptr<ProjectApplication> PlanApplication::application()
{
    return shared_from_this();
}

std::shared_ptr<PlanDocument> PlanApplication::open(const std::string& path)
{
    // A plan that is already open is only made active and not read again, so changes held in
    // memory survive. Plans without a full name are passed over, or an empty path would match one
    // of them.
    for (const auto& plan : plans_)
        if (!plan->data().fullname.empty() && common::iequals(plan->data().fullname, path)) {
            active_ = plan;
            return plan;
        }
    // Two names travel from here: path, as the caller gave it, and disk, where the file is looked
    // for. Only disk is changed below, and both go to the reader.
    std::string disk = diskPathOf(*options_, path);
    std::error_code error;
    // The length test keeps the substr below in range and asks for more than the bare ending. For
    // "plan.mpp" that is missing, "plan.xml" is tried; if that is missing too, disk stays as it
    // was and the reader meets the missing file. The error_code form of exists does not throw.
    if (!std::filesystem::exists(disk, error) && disk.size() > 4 &&
        common::iequals(disk.substr(disk.size() - 4), ".mpp")) {
        // Plans saved as XML stand beside the name the program knows them by.
        std::string xml = disk.substr(0, disk.size() - 4) + ".xml";
        if (std::filesystem::exists(xml, error)) disk = xml;
    }
    // Reading comes before the list and the active plan are touched, so a file that fails to read
    // leaves both unchanged. The plan gets a weak pointer back to the application, since the
    // application owns its plans and a shared one would keep both alive forever.
    auto plan = std::make_shared<PlanDocument>(readPlanFile(disk, path), weak_from_this(), options_);
    plans_.push_back(plan);
    active_ = plan;
    if (options_->desktop)
        for (const std::string& notice : plan->data().notices)
            options_->desktop->setStatusText(notice);
    return plan;
}

bool PlanApplication::fileopen(const std::string& path, bool readOnly)
{
    // Recorded before the attempt, so a failed opening is in the journal too. The readOnly flag
    // has no other use here; failure leaves as an exception, never as False.
    record("fileopen(" + path + ", " + (readOnly ? "True" : "False") + ")");
    open(path);
    return true;
}

bool PlanApplication::fileopen()
{
    // Stays unset when there is neither a preset answer nor a desktop to ask, which then counts as
    // a cancelled dialog. A preset answer takes the dialog's place entirely, even when it is
    // empty.
    std::optional<std::string> answer;
    if (options_->answerSet)
        answer = options_->fileDialogAnswer;
    else if (options_->desktop)
        answer =
            options_->desktop->fileOpenDialog("Open", "Microsoft Project XML (*.xml)|*.xml|All files|*.*");
    if (!answer || answer->empty()) return false;
    return fileopen(*answer, true);
}

std::shared_ptr<PlanDocument> PlanApplication::active() const
{
    return active_;
}

std::shared_ptr<PlanDocument> PlanApplication::activeOrFail(const char* member) const
{
    // The member's name goes into the error, so the caller can tell which call needed a plan.
    if (!active_) throw common::AppError(1004, "No plan is open.", member);
    return active_;
}

std::shared_ptr<Project> PlanApplication::activeproject()
{
    return active_;
}

std::shared_ptr<ProjectSelection> PlanApplication::activeselection()
{
    auto plan = activeOrFail("activeselection");
    PlanData& data = plan->data();
    std::vector<long> taskRows, resourceRows;
    if (plan->inResourceView()) {
        resourceRows = plan->resourceSelection();
        // The set drops duplicates and sorts: resources assigned to task rows 5, 3 and 5 give 3,
        // 5. Assignments with a negative task row have no task to show and are left out.
        std::set<long> rows;
        for (long row : resourceRows)
            for (long index : data.resources[static_cast<size_t>(row)].assignments)
                if (data.assignments[static_cast<size_t>(index)].taskRow >= 0)
                    rows.insert(data.assignments[static_cast<size_t>(index)].taskRow);
        taskRows.assign(rows.begin(), rows.end());
    } else {
        taskRows = plan->taskSelection();
        std::set<long> rows;
        for (long row : taskRows) {
            // summaryRow must be tested first, because it may not be used to index tasks. Blank
            // rows stay in taskRows but add no resources.
            if (row != summaryRow && data.tasks[static_cast<size_t>(row)].isNull) continue;
            const TaskData& task = plan->taskAt(row);
            // The summary task's assignments are kept on the plan data, not on the task itself.
            const std::vector<long>& indices = row == summaryRow ? data.summaryAssignments : task.assignments;
            for (long index : indices)
                if (data.assignments[static_cast<size_t>(index)].resourceRow >= 0)
                    rows.insert(data.assignments[static_cast<size_t>(index)].resourceRow);
        }
        resourceRows.assign(rows.begin(), rows.end());
    }
    return std::make_shared<PlanSelection>(plan, std::move(taskRows), std::move(resourceRows));
}

std::shared_ptr<Project> PlanApplication::addProject()
{
    PlanData data;
    pugi::xml_node root = data.document->append_child("Project");
    root.append_attribute("xmlns") = "http://schemas.microsoft.com/project";
    // A pugi node is only a handle into the document, which data reaches through a pointer, so it
    // stays valid when data is moved into the plan below.
    data.project = root;
    // A new plan: the standard calendar (Monday to Friday), days of 8 hours, starting today.
    CalendarData standard;
    // The uid, the key in calendars and calendarUid must all agree, as the plan finds its calendar
    // by that number.
    standard.uid = 1;
    standard.name = "Standard";
    for (int day = 1; day <= 7; ++day)
        standard.weekdays[day] = day >= 2 && day <= 6;
    data.calendars[1] = std::move(standard);
    data.calendarUid = 1;
    // Midnight of today plus 480 minutes, so the plan starts at 08:00 whatever the time is now.
    data.written["projectstart"] = Variant(common::addMinutes(common::startOfDay(options_->now()), 8 * 60));
    auto plan = std::make_shared<PlanDocument>(std::move(data), weak_from_this(), options_);
    plans_.push_back(plan);
    // Only plans in this queue are written by writeNewPlans; opened files never enter it.
    newPlans_.push_back(plan);
    active_ = plan;
    record("Projects.Add()");
    return plan;
}

void PlanApplication::selectall()
{
    auto plan = activeOrFail("selectall");
    if (plan->inResourceView()) {
        std::vector<long> rows(plan->data().resources.size());
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<long>(i);
        plan->resourceSelection() = std::move(rows);
    } else {
        plan->taskSelection() = plan->visibleRows();
    }
}

void PlanApplication::viewapply(const std::string& name)
{
    activeOrFail("viewapply")->applyView(name);
}

// Plan files keep no collapsed outline: every task is always shown.
void PlanApplication::outlineshowalltasks()
{
    record("outlineshowalltasks()");
}
void PlanApplication::outlineshowsubtasks()
{
    record("outlineshowsubtasks()");
}

// Searches the visible task rows in order and replaces the selection with the first match alone.
// Without a match the selection stays as it was.
bool PlanApplication::find(const std::string& field, const std::string& test, const Variant& value)
{
    auto plan = activeOrFail("find");
    if (!common::iequals(common::trim(test), "equals"))
        throw common::AppError(1004, "The find test \"" + test + "\" is not supported.", "find");
    std::string key = common::keyOf(field);
    for (long row : plan->visibleRows()) {
        if (row != summaryRow && plan->taskAt(row).isNull) continue;
        if (sameValue(plan->taskValue(row, key), value)) {
            plan->taskSelection() = {row};
            return true;
        }
    }
    return false;
}

std::string PlanApplication::durationformat(double minutes, long units)
{
    if (active_) return active_->durationText(minutes, units);
    return formatDuration(minutes, units, UnitLengths{});
}

std::string PlanApplication::version()
{
    // A configured version wins over the one the active plan reports; the fixed text serves when
    // there is neither.
    if (options_->version) return *options_->version;
    return active_ ? active_->version() : std::string("11.0");
}

std::string PlanApplication::listseparator()
{
    return options_->listSeparator;
}
std::string PlanApplication::decimalseparator()
{
    return options_->decimalSeparator;
}

int PlanApplication::startweekon()
{
    // The file counts days from 0 for Sunday, the caller from 1: a stored 1, Monday, becomes 2.
    // Anything outside 1 to 7 after the shift falls back to Sunday.
    int day = active_ ? active_->data().weekStartDay + 1 : 1;
    return day >= 1 && day <= 7 ? day : 1;
}

void PlanApplication::appminimize()
{
    minimized_ = true;
    record("appminimize()");
}

void PlanApplication::appmaximize()
{
    minimized_ = false;
    record("appmaximize()");
}

void PlanApplication::apprestore()
{
    minimized_ = false;
    record("apprestore()");
}

std::shared_ptr<ProjectWindow> PlanApplication::ActiveWindow()
{
    return std::make_shared<PlanWindow>(*this);
}

void PlanApplication::WindowState(int state)
{
    windowState_ = state;
    record("WindowState(" + std::to_string(state) + ")");
}

void PlanApplication::Visible(bool visible)
{
    visible_ = visible;
    record(std::string("Visible(") + (visible ? "True" : "False") + ")");
}

void PlanApplication::TableEdit(const std::vector<Variant>& arguments)
{
    record("TableEdit(" + argumentsText(arguments) + ")");
    // A plan file holds no tables, but a text field's column title is its alias in the file, so
    // the columns keep their headings in any planner.
    if (arguments.size() < 8 || !active_) return;
    const std::string field = common::lcase(common::trim(arguments[6].toText()));
    const std::string title = common::trim(arguments[7].toText());
    // Accepts "text" followed by digits only, so "Text12" is stored under "alias:text12" while
    // "text1a" is ignored. The size test is needed because a bare "text" has nothing after
    // position 4 and would pass the digit check.
    if (field.rfind("text", 0) == 0 && field.size() > 4 && !title.empty() &&
        field.find_first_not_of("0123456789", 4) == std::string::npos)
        active_->data().written["alias:" + field] = Variant(title);
}

void PlanApplication::TableApply(const std::string& name)
{
    record("TableApply(" + name + ")");
}

void PlanApplication::setrowheight(long rows, long taskUniqueId, bool useUniqueId)
{
    record("setrowheight(" + std::to_string(rows) + ", " + std::to_string(taskUniqueId) + ", " +
           (useUniqueId ? "True" : "False") + ")");
}

void PlanApplication::TimescaleEdit(const std::vector<Variant>& arguments)
{
    record("TimescaleEdit(" + argumentsText(arguments) + ")");
}

void PlanApplication::ZoomTimescale(const std::vector<Variant>& arguments)
{
    record("ZoomTimescale(" + argumentsText(arguments) + ")");
}

void PlanApplication::baselinesave(bool all)
{
    auto plan = activeOrFail("baselinesave");
    record(std::string("baselinesave(") + (all ? "True" : "False") + ")");
    // Target first, source second, in the order the loop below unpacks them.
    const std::pair<const char*, const char*> copies[] = {{"baselinestart", "start"},
                                                          {"baselinefinish", "finish"},
                                                          {"baselineduration", "duration"},
                                                          {"baselinework", "work"},
                                                          {"baselinecost", "cost"}};
    // Every value is read before any is written: no baseline is a source of what is copied, and a
    // write forgets the costs worked out from the plan, which a summary's next read would work out
    // again over the whole plan, once a row.
    struct Copy {
        long row;
        // Points at a string literal from the table above, so it needs no copy.
        const char* to;
        Variant value;
    };
    std::vector<Copy> written;
    for (long row = 0; row < static_cast<long>(plan->data().tasks.size()); ++row) {
        // A task whose dates nobody set has only the placeholder dates it was added with: a summary
        // takes its baseline from its subtasks' when the plan is written, a blank line's task none.
        if (plan->taskAt(row).isNull || plan->taskAt(row).defaultDates) continue;
        for (const auto& [to, from] : copies)
            written.push_back({row, to, plan->taskValue(row, from)});
    }
    for (const Copy& copy : written)
        plan->setTaskValue(copy.row, copy.to, copy.value);
}

namespace {

// The comments hold the chart's path: its own name, whatever it holds, names the plan. Only the
// file name is taken (a Windows path's too), so no text of a chart places the plan outside the
// folder; a name too long for the folder with the plan's ending and the temporary's is cut at a
// whole character.
std::string planStem(const std::string& comments)
{
    // A backslash separates folders only when there is no forward slash, since it can be part of a
    // name in a path that uses forward slashes. "C:\charts\Road.v2.vsd" gives "Road.v2.vsd", then
    // "Road.v2" once the last ending is cut, and finally "Road.v2-export".
    const bool windows = comments.find('/') == std::string::npos;
    const size_t slash = comments.find_last_of(windows ? "\\" : "/");
    std::string stem = comments.substr(slash == std::string::npos ? 0 : slash + 1);
    stem = stem.substr(0, stem.rfind('.'));
    // The sample ending is 28 bytes long, which leaves 227 of 255 for the stem. The limit is in
    // bytes, so accented letters use it up faster.
    constexpr size_t kLongestName = 255 - std::char_traits<char>::length("-export-9999.xml.tmp-4194304");
    stem = std::string(common::headWithinBytes(stem, kLongestName));
    // A name that is only an ending, such as ".vsd", leaves an empty stem and becomes
    // "plan-export".
    return (stem.empty() ? "plan" : stem) + "-export";
}

} // namespace

std::vector<std::string> PlanApplication::writeNewPlans(const std::string& folder)
{
    std::vector<std::string> written;
    // The cursor lasts between calls, so each call returns only the paths it wrote itself. If the
    // second of three plans throws, the cursor already stands at 2 and the next call goes on with
    // the third.
    while (flushed_ < newPlans_.size()) {
        // A plan is written once, or given up when it cannot be: it is not tried again.
        PlanDocument& plan = *newPlans_[flushed_++];
        written.push_back(writeNewPlanFile(plan, folder.empty() ? "." : folder, planStem(plan.Comments())));
        record("writeNewPlans(" + written.back() + ")");
    }
    return written;
}

std::vector<std::string> PlanApplication::flushNewPlans()
{
    // Shares the cursor with writeNewPlans, so plans already written elsewhere are not written
    // again to the output folder.
    return writeNewPlans(options_->outputFolder);
}

} // namespace platform::planfile
