// The compact sequential tasks chart: one line per selected task in plan order. A summary's line
// carries the bars of its direct children, each labelled with the child's name; a task without
// children gets its own bar, coloured from a cycle of four palette colours and filled to its
// percent complete.
#include "builder/charttags.h"
#include "builder/columns.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "startup/palette.h"

#include <algorithm>
#include <array>
#include <memory>

namespace chartfamilies {

namespace {

using common::DateTime;
using common::Variant;

// The limit is on children looked at, not on children shown, so blank or filtered ones use it up;
// each shown child adds two symbols, which keeps a line to 124 at most.
constexpr long maximumChildren = 62;
constexpr long cyan = 255L * 256 + 255L * 65536; // RGB 0, 255, 255
// Light cyan, spring green, light yellow, light grey: the bars of the tasks without children.
constexpr std::array<long, 4> cyclePalette = {17, 16, 15, 7};

// Works in one go through run: setup prepares the toolbox, countpass finds how many lines are
// needed and outputpass fills them. One object serves one chart, since the colour cycle carries on
// from task to task.
class CompactSequential {
  public:
    explicit CompactSequential(Program& p) : p_(p), b_(p.builder), chart_(*p.builder.objdrayline), walk_(p) {}

    void run()
    {
        startup::setcurrentfunction(p_, "PutOutTaskssummary1");
        for (size_t i = 0; i < cyclePalette.size(); ++i) {
            long index = cyclePalette[i];
            colours_[i] = static_cast<long>(startup::colorfromindex(index).toDouble());
        }
        status("start");
        b_.currentpage = 1;
        // Setup and both passes share one guard: an AppError from setup or countpass skips the
        // output altogether, while the walk inside outputpass handles those of single tasks
        // itself.
        reportingErrors(p_, [&] {
            setup();
            const long count = countpass();
            status("err 5");
            // The chart holds as many lines as the pass will fill; a blank, so that a last blank
            // row of the plan does not show a placeholder.
            if (count > 0) chart_.putcell(count, 1, Variant(std::string()));
            outputpass(count);
        });
        // Closed on every way out, so that a chart kept after Esc or a failure shows its links
        // and opens at its first page.
        reportingErrors(p_, [&] {
            status("err 19");
            chart_.setcurrentpage(1);
            chart_.SetShowLinks("On");
        });
        status("finish");
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }
    std::string at(const char* marker) const
    {
        return std::string(marker) + ", currentrow: " + blanksigned(b_.currentrow);
    }

    void setup()
    {
        chart_.settoolboxsymbolproperty(1, "Type", Variant(26));
        chart_.settoolboxsymbolproperty(2, "Type", Variant(26));
        chart_.setfontstyle(2, 0, 6);
        chart_.settoolboxHorizontalConnectorProperty(1, "Type", Variant(23));
        chart_.settoolboxHorizontalConnectorProperty(1, "FillColor", Variant(cyan));
        chart_.SetShowLinks("Off");
        builder::setfontandsymbolsizes(p_);
        status("err 1");
        builder::refreshchart(p_);
        chart_.settoolboxsymbolproperty(2, "Type", Variant(26));
        chart_.settoolboxsymbolproperty(2, "FillColor", Variant(0));
        chart_.settoolboxsymbolproperty(2, "OutlineColor", Variant(0));
        status("err 2");
        chart_.setglobalsymbolsize(Variant(0.5));
        chart_.ResetEscapeKey();
        builder::refreshchart(p_);
    }

    // Blank rows count: they take a line in the output pass too.
    long countpass()
    {
        // Must follow the same rules as outputpass, or the chart would be sized for the wrong
        // number of lines. Five entries with one blank and one left out give 4.
        long count = 0;
        for (const std::shared_ptr<platform::Task>& task : selectedTasks(p_)) {
            status("err 3");
            count += 1;
            if (!task) continue;
            status("err 4, maxrows: " + blanksigned(count));
            if (leftOut(p_, *task)) count -= 1;
            startup::showstatus(p_, "Scanning Task:" + blanksigned(count));
        }
        return count;
    }

    void outputpass(long count)
    {
        // Raised by one task and read at the next, so the task during which Esc was seen is still
        // finished.
        bool escaped = false;
        const std::shared_ptr<platform::TaskList> tasks = b_.objtasks;
        walk_.eachentry(*tasks, [&](const std::shared_ptr<platform::Task>& task) {
            // The row moves on first and is taken back only for a task left out; a blank keeps its
            // line. From row 0, a shown task, a left-out one and another shown one take currentrow
            // to 1, to 2 and back to 1, then to 2.
            b_.currentrow += 1;
            status(at("err 6"));
            b_.currentline = b_.currentrow;
            if (!task) return true;
            status(at("err 7"));
            if (escaped) return false;
            status(at("err 8"));
            if (leftOut(p_, *task)) {
                b_.currentrow -= 1;
                return true;
            }
            long line = b_.currentrow;
            builder::PutOutColumnValues(p_, *task, line);
            builder::putouttaskcelltags(p_, line, *task);
            // Polling before the drawing matters for errors too: once a poll has been made, a
            // failing task is passed over instead of ending the walk.
            escaped = walk_.poll();
            putouttask(*task, line, count);
            return true;
        });
    }

    void putouttask(platform::Task& task, long& line, long count)
    {
        status(at("err 9"));
        builder::putouttaskcelltags(p_, line, task);
        const std::string name = task.get("Name").toText();
        chart_.putcell(line, 1, Variant(name));
        const std::string text = starttextorname(p_, task);
        const int level = static_cast<int>(task.get("OutlineLevel").toDouble());

        std::shared_ptr<platform::TaskList> children = task.outlinechildren();
        const long nchild = children->count();
        // The count takes in filtered and blank children, so a summary whose children are all
        // filtered out gets a line without bars, not a bar of its own.
        if (nchild > 0)
            putoutchildren(*children, std::min(nchild, maximumChildren), line, level, name);
        else
            putoutownbar(task, line, text, name);

        int outline = level;
        builder::setfixoutlinelevel(p_, line, outline);
        startup::showstatus(p_, "(ESC to Cancel) Task:" + blanksigned(b_.currentrow) +
                                    " of: " + blanksigned(count));
        builder::PutOutColumnValues(p_, task, line);
        status("newpage");
        startup::checkpagebreak(p_);
    }

    void putoutchildren(platform::TaskList& children, long considered, long line, int level,
                        const std::string& name)
    {
        // The number of the last symbol on the line, which must start empty. The first shown child
        // gets symbols 1 and 2, the second 3 and 4; each start is given ordinal + 1 so that its
        // bar runs to the finish added next.
        int ordinal = 0;
        long kept = 0;
        for (long index = 1; index <= considered; ++index) {
            const std::string where = at("") + " nchild: " + blanksigned(index) + " name: " + name;
            status("err 10" + where);
            std::shared_ptr<platform::Task> child = children.Item(index);
            // Only the filter is asked here, not the outline limit: with maxoutlinelevel 2, a
            // level 2 summary still shows its level 3 children as bars.
            if (!child || filteredout(p_, *child)) continue;
            if (child->get("OutlineLevel").toDouble() != level + 1) continue;
            status("err 11" + where);
            const long uniqueid = child->get("UniqueID").toLong();
            // Both dates are read before a symbol is added, so a child without a valid date throws
            // without leaving a start that has no finish.
            const DateTime start = taskdatetime(*child, "start");
            const DateTime finish = taskdatetime(*child, "Finish");
            kept += 1;
            ordinal += 1;
            status("err 12" + where);
            addDatedSymbol(p_, line, start, 1, 1, ordinal + 1, child->get("Name").toText(),
                           uniqueidtag(uniqueid, ",start,name"));
            chart_.setsymbolproperty(line, ordinal, "SymbolTextPosition", Variant(10));
            status("err 13" + where);
            addDatedSymbol(p_, line, finish, 2, 0, 0, "", uniqueidtag(uniqueid, ",Finish"));
            ordinal += 1;
        }
        // Sorting has to wait until the end, because the calls above address symbols by the order
        // in which they were added.
        if (kept > 1) chart_.sortsymbols(line);
    }

    void putoutownbar(platform::Task& task, long line, const std::string& text, const std::string& name)
    {
        // Runs 1, 2, 3, 4 and back to 1, so the fifth task without children has the first one's
        // colour again; the index into colours_ is cycle_ - 1.
        cycle_ = cycle_ >= 4 ? 1 : cycle_ + 1;
        status(at("err 17") + " name: " + name);
        const long uniqueid = task.get("UniqueID").toLong();
        addDatedSymbol(p_, line, taskdatetime(task, "start"), 1, 1, 2, text, uniqueidtag(uniqueid, ",Start"));
        chart_.setsymbolproperty(line, 1, "SymbolTextPosition", Variant(10));
        chart_.setsymbolproperty(line, 1, "Connector1Color",
                                 Variant(colours_[static_cast<size_t>(cycle_ - 1)]));
        addDatedSymbol(p_, line, taskdatetime(task, "Finish"), 2, 0, 0, "", uniqueidtag(uniqueid, ",Finish"));
        const Variant percent = task.get("percentcomplete");
        // 0 and 100 are both accepted; a value outside them, or one that is not a number, sets no
        // percent complete on the line.
        if (percent.isNumber() && percent.toDouble() >= 0 && percent.toDouble() <= 100)
            chart_.setpercentcomplete(line, percent);
        status(at("err 18") + " name: " + name);
    }

    Program& p_;
    builder::State& b_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
    std::array<long, 4> colours_{};
    int cycle_ = 0; // position in the colour cycle of the last task without children
};

} // namespace

void PutOutTaskssummary1(Program& p)
{
    CompactSequential(p).run();
}

} // namespace chartfamilies
