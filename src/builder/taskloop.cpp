/*
 * Walks the tasks of a plan and puts out one chart line for each task that passes the wizard's
 * filter, the outline limit and the loop's own test. A loop first resets the shared state in
 * p.builder, then hands each accepted task to putOutLine, which raises currentline, grows the
 * per-line tables, has the task drawn and then fills its column cells. Lines count from 1, so
 * currentline is 0 until the first task is accepted. The main loop also counts beforehand, links
 * the tasks and sorts the symbols afterwards; the slipping and unstarted loops share a shorter
 * template without those steps.
 */
#include "builder/taskloop.h"

#include "builder/columns.h"
#include "builder/dependencies.h"
#include "builder/taskline.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <array>

namespace builder {

namespace {

// The flag members in the order the filter compares them; "alltasks" sits among them.
constexpr std::array<const char*, 21> filterNames = {
    "flag1",  "flag2",  "flag3",  "alltasks", "Flag4",  "flag5",  "flag6",
    "flag7",  "flag8",  "flag9",  "flag10",   "flag11", "flag12", "flag13",
    "flag14", "flag15", "flag16", "flag17",   "flag18", "Flag19", "flag20"};

// How the loops read a filter answer: empty and False let the task pass no further.
bool isTrue(const common::Variant& value)
{
    switch (value.kind()) {
    case common::Variant::Kind::Empty:
        return false;
    case common::Variant::Kind::Bool:
        return value.boolean();
    case common::Variant::Kind::Integer:
    case common::Variant::Kind::Double:
        return value.toDouble() != 0;
    case common::Variant::Kind::Text:
        // Text passes as "true" in any letter case or when it reads as a number other than 0, so
        // "TRUE" and "1" pass while "0" does not.
        return common::iequals(value.text(), "true") || common::val(value.text()) != 0;
    default:
        return true;
    }
}

bool passesFilter(Program& p, platform::Task* task)
{
    // A filter name shorter than four characters means no filter is set, so every task passes
    // without a flag being read.
    if (common::charCount(p.wizard.taskfilterfield) < 4) return true;
    return isTrue(GetSelectFlag(p, task));
}

bool isCriticalChart(const Program& p)
{
    return p.wizard.majortypestring == "gantt" && p.wizard.minortypestring == "criticaltasks";
}

bool beyondOutlineLimit(Program& p, platform::Task& task)
{
    // The limit itself is still shown: with a limit of 3, a task at level 3 stays and one at level
    // 4 is left out.
    return task.get("OutlineLevel").toDouble() > p.wizard.maxoutlinelevel;
}

bool askEscape(Program& p)
{
    auto& b = p.builder;
    b.escapeanswer = b.objdrayline->CheckForEscapeKey().toText();
    b.escapepressed = b.escapeanswer == "TRUE";
    return b.escapepressed;
}

// Besides the text, this sets currentrow, which PutOutColumnValues quotes in its own status. The
// variant loops pass a total of 0 because they do not count ahead.
void showTaskStatus(Program& p, long total)
{
    auto& b = p.builder;
    b.currentrow = b.currentline;
    startup::showstatus(p, "Task: " + common::str(static_cast<double>(b.currentline)) +
                               " of: " + common::str(static_cast<double>(total)));
}

// Folder "C:\Plans" and project "Bridge" give "C:\Plans\Bridge.mpp"; the separator is added here,
// so the folder comes without one at its end.
std::string planFileName(platform::Task& task, const std::string& folder)
{
    return folder + "\\" + task.get("project").toText() + ".mpp";
}

// The plan file the task belongs to, which keys its line among the lines of several plans.
void settaskprojectfile(Program& p, platform::Task& task)
{
    auto& b = p.builder;
    std::shared_ptr<platform::Project> parent;
    try {
        parent = task.Parent();
        if (parent) {
            // In a plan with subprojects the name stands without a folder; otherwise the parent's
            // path is put in front and remembered in projectfolder.
            if (b.objproject->subprojects().count() > 0) {
                b.taskprojectfile = task.get("project").toText() + ".mpp";
            } else {
                b.projectfolder = parent->Path();
                b.taskprojectfile = planFileName(task, b.projectfolder);
            }
        } else {
            // With no parent to ask, the folder remembered from an earlier task is used.
            b.taskprojectfile = planFileName(task, b.projectfolder);
        }
    } catch (const common::AppError&) {
        // When the reading above fails, the subproject's name is taken, or the whole plan's name
        // if the parent had been read. If neither applies, or this fails too, taskprojectfile
        // keeps the value it had before this task.
        common::ignoringErrors([&] {
            std::string subproject = task.get("subproject").toText();
            if (!subproject.empty())
                b.taskprojectfile = subproject;
            else if (parent)
                b.taskprojectfile = b.objproject->fullname();
        });
    }
}

// The opening steps every task loop shares.
void setUpLoop(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    p.startup.statustext = "start";
    b.currentpage = 1;
    b.columncharwidths.fill(0);
    if (p.wizard.shadetoshowpercentcomplete == 1) {
        chart.setsymbolfilltostatus("on");
        chart.setconnectorfilltostatus("on");
    }
    // A count outside 1..299, or a custom chart, leaves the chart's own lines per page untouched.
    if (b.linesperpage >= 1 && b.linesperpage <= 299 && p.wizard.majortypestring != "custom")
        chart.setlinesperpage(common::Variant(b.linesperpage));
    b.pagenumber = 1;
    b.currentpage = 1;
    chart.ResetEscapeKey();
    b.currentline = 0;
    chart.SetSummaryBarDisplay(2);
    chart.SetHideBaselineSummaryBar("off");
    b.tasksputout = 0;
    startlinetables(p);
}

void reportLoopError(Program& p, const common::AppError& error)
{
    // A plan file that is already open is told in a plain message box; any other error goes
    // through the general handler.
    if (error.number == common::err::fileAlreadyOpen)
        p.os.desktop->messageBox("File already open", platform::MessageButtons::OK);
    else
        startup::handleerror(p, error);
}

// The task's answers are kept while its line is drawn, and only then.
class LineAnswersKept {
  public:
    LineAnswersKept(Program& p, const platform::Task& task) : line_(p.fields.line)
    {
        // Answers left from another task must go before this task is entered, or they could be
        // taken for its own.
        line_.answers.clear();
        line_.task = &task;
    }
    // Runs on an exception too, so no pointer to a finished task stays behind in p.fields.line.
    ~LineAnswersKept()
    {
        line_.task = nullptr;
        line_.answers.clear();
    }
    // A copy would clear the answers at its own end, while the line was still being drawn.
    LineAnswersKept(const LineAnswersKept&) = delete;
    LineAnswersKept& operator=(const LineAnswersKept&) = delete;

  private:
    fieldvalues::LineAnswers& line_;
};

void putOutLine(Program& p, const std::shared_ptr<platform::Task>& taskObject)
{
    platform::Task& task = *taskObject;
    // Has to live to the end of the function, so that the drawing and the column cells share the
    // same answers.
    const LineAnswersKept kept(p, task);
    auto& b = p.builder;
    // Both counters rise before growlinetables, which sizes the tables from currentline; the new
    // line's entries must exist before the task is drawn.
    b.tasksputout += 1;
    b.currentline += 1;
    growlinetables(p);
    settaskprojectfile(p, task);
    long number = b.tasksputout;
    PutOutSingleTask(p, taskObject, number);
    // PutOutSingleTask takes the number by reference and road maps change it, so it is set again
    // before the cells are filled.
    number = b.tasksputout;
    PutOutColumnValues(p, task, number);
}

// The symbols of each line in date order; the status line changes about 200 times at most.
void sortSymbols(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    const long lines = static_cast<long>(chart.getnumberoflines().toDouble());
    const long step =
        std::max(1L, static_cast<long>(common::roundHalfEven(static_cast<double>(lines) / 200.0)));
    long next = 0;
    for (long line = 1; line <= lines; ++line) {
        if (askEscape(p)) {
            p.startup.statustext = "Finish";
            return;
        }
        chart.sortsymbols(line);
        if (line > next) {
            startup::showstatus(p, "Sorting: " + common::str(static_cast<double>(line)));
            next += step;
        }
    }
}

// The variant loops: no count, no links, no sorting; `keep` is the variant's own test.
template <typename Keep> bool putOutVariant(Program& p, platform::TaskList& tasks, Keep keep)
{
    // Returns false only when Esc stopped the loop, which tells the caller to leave out the
    // refresh. Empty entries in the task list are passed over and take no chart line.
    auto& b = p.builder;
    startup::showstatus(p, "Allocating memory, ESC to cancel");
    b.currentline = 0;
    b.taskprojectfile = b.objproject->fullname();
    for (const std::shared_ptr<platform::Task>& task : tasks) {
        if (task) {
            const bool escape = askEscape(p);
            if (keep(*task) && !beyondOutlineLimit(p, *task)) {
                if (escape) {
                    p.startup.statustext = "Finish";
                    return false;
                }
                if (passesFilter(p, task.get())) putOutLine(p, task);
            }
        }
        showTaskStatus(p, 0);
    }
    return true;
}

} // namespace

void startlinetables(Program& p)
{
    auto& b = p.builder;
    // One entry each, since index 0 belongs to no line; growlinetables adds the others as lines
    // are put out.
    b.successorcount.assign(1, 0);
    b.successorkey.assign(1, {});
    b.successortype.assign(1, {});
    b.lineuniquekeys.assign(1, {});
    b.linekeyindex.clear();
}

void growlinetables(Program& p)
{
    auto& b = p.builder;
    const size_t size = static_cast<size_t>(std::max(0L, b.currentline)) + 1;
    if (b.successorcount.size() < size) b.successorcount.resize(size, 0);
    if (b.successorkey.size() < size) b.successorkey.resize(size);
    if (b.successortype.size() < size) b.successortype.resize(size);
    if (b.lineuniquekeys.size() < size) b.lineuniquekeys.resize(size);
}

common::Variant GetSelectFlag(Program& p, platform::Task* task)
{
    const std::string& filter = p.wizard.taskfilterfield;
    if (common::charCount(filter) < 4 || task == nullptr) return common::Variant(true);
    try {
        const std::string key = common::keyOf(filter);
        for (const char* name : filterNames) {
            // The table mixes "flag1" and "Flag4", so its names are lowered for the comparison,
            // while the task is asked with the spelling of the table.
            if (key != common::lcase(name)) continue;
            if (key == "alltasks") return common::Variant(true);
            return task->get(name);
        }
        return {};
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        // After a failed read the empty answer counts as False in isTrue, so the task is left out.
        return {};
    }
}

void TasksDray1(Program& p)
{
    p.startup.statustext = "start";
    PutOutTasks(p);
    p.startup.statustext = "finish";
}

void PutOutTasks(Program& p)
{
    auto& b = p.builder;
    try {
        setUpLoop(p);
        std::shared_ptr<platform::TaskList> tasks = b.objproject->application()->activeselection()->tasks();

        // The count has to apply the same tests as the drawing loop below, or the "of:" figure
        // would not match the lines put out.
        long total = 0;
        try {
            for (const std::shared_ptr<platform::Task>& task : *tasks) {
                if (!task) continue;
                if (isCriticalChart(p) && !task->get("Critical").toBool()) continue;
                if (!passesFilter(p, task.get())) continue;
                if (beyondOutlineLimit(p, *task)) continue;
                ++total;
            }
        } catch (const common::AppError&) {
            // The total serves only the status text, so a failed count does not stop the drawing.
            total = 0;
        }

        startup::showstatus(p, "Allocating memory, ESC to cancel");
        b.currentline = 0;
        b.taskprojectfile = b.objproject->fullname();

        for (const std::shared_ptr<platform::Task>& task : *tasks) {
            if (task) {
                const bool escape = askEscape(p);
                // "Critical" is read only on the critical-tasks chart; on other charts the test is
                // true without asking the task.
                const bool critical = !isCriticalChart(p) || task->get("Critical").toBool();
                if (critical && !beyondOutlineLimit(p, *task)) {
                    // A stop keeps the lines already put out, with no links and no sorting.
                    if (escape) {
                        p.startup.statustext = "Finish";
                        return;
                    }
                    if (passesFilter(p, task.get())) putOutLine(p, task);
                }
            }
            showTaskStatus(p, total);
        }

        // Links wait until all lines are out, because a task's successor may lie on a later line.
        DoSuccessors(p);
        refreshchart(p);
    } catch (const common::AppError& error) {
        reportLoopError(p, error);
    }
    // Sorting has its own try block, so lines put out before an error above are still sorted.
    try {
        sortSymbols(p);
    } catch (const common::AppError& error) {
        reportLoopError(p, error);
    }
    p.startup.statustext = "Finish";
}

void PutOutSlippingTasks(Program& p)
{
    auto& b = p.builder;
    try {
        setUpLoop(p);
        p.wizard.bshowsummary = 1;
        // Only a start variance above 0 counts as slipped; tasks on time or early are left out.
        if (putOutVariant(p, *b.objproject->tasks(),
                          [](platform::Task& task) { return task.get("startvariance").toDouble() > 0; }))
            refreshchart(p);
    } catch (const common::AppError& error) {
        reportLoopError(p, error);
    }
    p.startup.statustext = "Finish";
}

void PutOutUnstartedTasks(Program& p)
{
    auto& b = p.builder;
    try {
        setUpLoop(p);
        p.wizard.bshowsummary = 1;
        if (putOutVariant(p, *b.objtasks,
                          [](platform::Task& task) { return !(task.get("percentcomplete").toDouble() > 0); }))
            refreshchart(p);
        // Stands outside the condition, so links are switched off after an Esc as well; the error
        // path repeats it and ignores a second failure.
        b.objdrayline->SetShowLinks("off");
    } catch (const common::AppError& error) {
        reportLoopError(p, error);
        common::ignoringErrors([&] { b.objdrayline->SetShowLinks("off"); });
    }
    p.startup.statustext = "Finish";
}

void setfixoutlinelevel(Program& p, long& line, int& level)
{
    auto& b = p.builder;
    p.startup.statustext = "Start";
    try {
        if (level < b.lowestoutlinelevel) b.lowestoutlinelevel = level;
        if (static_cast<double>(line) <= b.objdrayline->getnumberoflines().toDouble()) {
            // Once 0 is the lowest level met, levels move up by one: 0 becomes 1 and 3 becomes 4,
            // while 20 becomes 21 and is clamped back to 20. A line the chart does not have yet
            // leaves the caller's level unchanged.
            if (b.lowestoutlinelevel == 0) level += 1;
            level = std::clamp(level, 1, 20);
            b.objdrayline->setoutlinelevel(line, level);
        }
    } catch (const common::AppError&) {
        // The line keeps the level it had; the build goes on.
    }
    p.startup.statustext = "finish";
}

void checkforcancel(Program& p)
{
    auto& b = p.builder;
    b.escapeanswer = b.objdrayline->CheckForEscapeKey().toText();
    if (b.escapeanswer == "TRUE") {
        b.escapepressed = true;
        // The smart columns are dealt with before Endprogram, while the chart is still there to be
        // changed.
        std::int16_t restore = 1;
        setresetsmartcolumns(p, restore);
        startup::Endprogram(p);
    }
    b.escapepressed = false;
}

void refreshchart(Program& p)
{
    p.builder.objdrayline->Refresh();
}

void refreshtaskline(Program& p, long& line)
{
    p.builder.objdrayline->refreshtask(line);
}

void shadesingletask(Program& p, platform::Task&)
{
    p.startup.statustext = "Start";
    p.startup.statustext = "finish";
}

} // namespace builder
