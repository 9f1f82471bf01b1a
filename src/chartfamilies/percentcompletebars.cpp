// The percent complete bar chart: every task on a line with its name and percent complete, and a
// bar from the start of a fixed window of 100 days, one day for each percent, so that the time
// scale reads 0 to 100 percent.
#include "builder/charttags.h"
#include "builder/percentbarline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "common/dates.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace chartfamilies {

namespace {

using common::Variant;

// Serves a single run and keeps only references to the program's state, so the chart object must
// exist before construction.
class PercentBars {
  public:
    explicit PercentBars(Program& p) : p_(p), b_(p.builder), chart_(*p.builder.objdrayline), walk_(p) {}

    // An AppError from the setup or the walk ends the drawing there and goes to the error routine;
    // once that returns, the status still moves on to "finish".
    void run()
    {
        startup::setcurrentfunction(p_, "putoutpercentagebars");
        status("start");
        try {
            setup();
            walk();
        } catch (const common::AppError& error) {
            startup::handleerror(p_, error);
        }
        status("finish");
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }

    // Must run before the walk, which needs the task list, and before putouttask, which needs the
    // page counters.
    void setup()
    {
        tasks_ = b_.objproject->tasks();
        long lastline = 0;
        // Counts the lines the walk will use: blank rows keep theirs and filtered tasks give
        // theirs up. Five entries with one blank and one filtered give 4.
        for (const std::shared_ptr<platform::Task>& task : tasks_) {
            lastline += 1;
            if (task && filteredout(p_, *task)) lastline -= 1;
        }
        chart_.setcolumnproperty(1, "hidden", Variant("yes"));
        chart_.setstartandenddates(Variant(builder::percentbarwindowstart(p_)),
                                   Variant(builder::percentbarwindowend(p_)));
        chart_.SetDateHeading(1, "custom", 1);
        chart_.SetDateHeading(2, "daily", 3);
        b_.currentpage = 1;
        chart_.use20columns();
        if (p_.wizard.showlegend == 0) chart_.SetLegendHeight(Variant(0.0));
        // Held to at least 1 because putouttask divides by it.
        b_.linesperpage = std::max(1L, static_cast<long>(chart_.getlinesperpage().toDouble()));
        chart_.ResetEscapeKey();
        b_.numberofrows = tasks_->count();
        // Skipped when every entry is filtered out or the list is empty, as chart lines count from
        // 1.
        if (lastline > 0) chart_.putcell(lastline, 1, Variant("last task"));
    }

    // Advances the row for each entry before looking at it, so a blank row leaves an empty line on
    // the chart.
    void walk()
    {
        const std::shared_ptr<platform::TaskList> tasks = tasks_;
        bool escaped = false;
        walk_.eachentry(*tasks, [&](const std::shared_ptr<platform::Task>& task) {
            b_.currentrow += 1;
            b_.currentline = b_.currentrow;
            // The poll comes just before a task is put out, so the task during which Esc is
            // noticed is still drawn in full; the entry after it stops here.
            if (escaped) return false;
            if (!task) return true;
            if (filteredout(p_, *task)) {
                // Gives the row back, so that the next task takes this line and no gap shows for
                // the filtered one.
                b_.currentrow -= 1;
                return true;
            }
            escaped = walk_.poll();
            putouttask(task);
            return true;
        });
    }

    // Works on the row that the walk has just set in the shared state, and leaves the task there
    // as the current one.
    void putouttask(const std::shared_ptr<platform::Task>& task)
    {
        long line = b_.currentrow;
        builder::putouttaskcelltags(p_, line, *task);
        builder::putoutpercentbarcells(p_, *task, b_.currentrow);
        b_.objtask = task;
        int level = static_cast<int>(task->get("OutlineLevel").toDouble());
        // Read again from the shared row, so the outline level lands on this task's line whatever
        // the tag call did with the variable.
        line = b_.currentrow;
        builder::setfixoutlinelevel(p_, line, level);
        const std::string hyperlink = task->get("hyperlinkaddress").toText();
        if (!hyperlink.empty()) chart_.SetTasklineHyperlink(b_.currentrow, hyperlink);
        startup::showstatus(p_, "(ESC to Cancel) Task: " + common::trim(blanksigned(b_.currentrow)) +
                                    " of: " + common::trim(blanksigned(b_.numberofrows)));

        builder::putoutpercentbar(p_, *task, b_.currentrow);

        status("newpage");
        const long page = b_.currentrow / b_.linesperpage + 1;
        // The chart is told of a page only when the number rises, not for each task.
        if (page > b_.currentpage) {
            chart_.setcurrentpage(static_cast<int>(page));
            b_.currentpage = static_cast<int>(page);
        }
    }

    Program& p_;
    builder::State& b_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
    // Null until setup fills it; a failure in setup skips the walk, so the walk never meets it
    // unset.
    std::shared_ptr<platform::TaskList> tasks_;
};

} // namespace

void putoutpercentagebars(Program& p)
{
    PercentBars(p).run();
}

} // namespace chartfamilies
