// The space saver chart: the tasks of outline levels 1 and 2 on as few lines as possible. A task
// without children gets a line of its own; a task with children a group of lines, its name on the
// first and its direct children packed onto the group's lines as bars or single symbols.
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "chartfamilies/labelroom.h"
#include "chartfamilies/pagefitting.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace chartfamilies {

namespace {

using common::DateTime;
using common::Variant;

constexpr double lineHeight = 0.3;
// The size of a child's name beside its bar or symbol: the chart's symbols stand at half size,
// and their texts with them.
constexpr double namePoints = 6;

// A kept child of a group.
struct Child {
    std::string text;
    long uniqueid = 0;
    DateTime start{};
    DateTime finish{};
};

// A line of a group: where its last item ends, where that item's name would end right of it,
// whether the name has room left of the item instead, and how many symbols the line holds.
struct GroupLine {
    DateTime end{};
    DateTime nameend{};
    bool nameleft = false;
    int symbols = 0;
};

class SpaceSaver {
  public:
    explicit SpaceSaver(Program& p) : p_(p), b_(p.builder), chart_(*p.builder.objdrayline), walk_(p) {}

    void run()
    {
        startup::setcurrentfunction(p_, "PutOutTasksSpaceSaver");
        try {
            status("start");
            builder::SetTheStartAndEndDates(p_);
            b_.currentpage = 1;
            chart_.SetShowLinks("Off");
            status("err 1");
            if (b_.linesperpage > 2) chart_.setlinesperpage(Variant(b_.linesperpage));
            chart_.ResetEscapeKey();
            status("err 2");
            b_.currentrow = 1;
            if (walktasks()) {
                dropclosingmark();
                status("err 20");
                chart_.setcurrentpage(1);
                chart_.SetShowLinks("On");
            }
        } catch (const common::AppError& error) {
            startup::handleerror(p_, error);
        }
        // The closing runs on every way out: after the last task, after Esc and after a failure.
        status("finish");
        reportingErrors(p_, [&] {
            double height = lineHeight;
            dosymbolsizeslppanddates(p_, height);
        });
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }

    void setlevel(long line, int level)
    {
        // The task's level is handed over fresh for every line: setfixoutlinelevel changes its copy.
        builder::setfixoutlinelevel(p_, line, level);
    }

    // The walk over the plan's tasks; false when it ended early (Esc, or a failure before the
    // first poll).
    bool walktasks()
    {
        bool escaped = false;
        return walk_.eachentry(
            *selectedTasks(p_),
            [&](const std::shared_ptr<platform::Task>& task) {
                if (!task || filteredout(p_, *task)) return true;
                const int level = static_cast<int>(task->get("OutlineLevel").toDouble());
                if (level > 2) return true;
                // Esc is honoured before anything of this task is written.
                if (escaped) return false;
                b_.currentline = b_.currentrow;
                status("err 6");
                status("err 7");
                chart_.putcell(b_.currentrow, 1, task->get("Name"));
                setlevel(b_.currentrow, level);
                status("err 8");
                escaped = walk_.poll();
                putouttask(*task, level);
                nexttaskline();
                return true;
            },
            [&] { keepgrouplines(); });
    }

    void putouttask(platform::Task& task, int level)
    {
        status("err 10");
        const DateTime start = taskdatetime(task, "start");
        const DateTime finish = taskdatetime(task, "Finish");
        status("err 11");
        std::shared_ptr<platform::TaskList> children = task.outlinechildren();
        const long nchild = children->count();
        status("err 12");
        if (nchild == 0)
            ownline(task, level, start, finish);
        else
            group(task, level, *children, nchild);
    }

    // Step 24: the status, the next line marked in the hidden column 10, the page followed.
    void nexttaskline()
    {
        startup::showstatus(p_, "Task: " + blanksigned(b_.currentrow));
        b_.currentrow += 1;
        chart_.putcell(b_.currentrow, 10, Variant("x"));
        status("newpage");
        startup::checkpagebreak(p_);
    }

    // The line after the last task is marked for a task that never came, after the blank line
    // that closes the last group: the two show nothing, and as the chart's last lines they would
    // take a page of their own (or halve the page before) once the groups fill a page.
    void dropclosingmark()
    {
        long last = static_cast<long>(chart_.getnumberoflines().toDouble());
        if (last != b_.currentrow) return;
        while (last > 1 && chart_.getnumberofsymbolsinline(last).toDouble() == 0 &&
               chart_.getcelltext(last, 1).toText().empty()) {
            const std::string mark = chart_.getcelltext(last, 10).toText();
            if (!mark.empty() && mark != "x") break;
            chart_.deletetaskline(last);
            --last;
        }
    }

    // A group that failed while its children were being placed keeps its lines: the walk goes on
    // after them, so that the next task does not draw over them.
    void keepgrouplines()
    {
        if (!placing_) return;
        placing_ = false;
        b_.currentrow = groupbase_ + static_cast<long>(grouplines_.size());
        common::ignoringErrors([&] { nexttaskline(); });
    }

    std::string starttag(long uniqueid) const
    {
        return fieldvalues::normalizefieldname(blanksigned(uniqueid) + ",Start," +
                                               builder::nonetoblank(p_.wizard.starttextfield));
    }
    std::string singletag(long uniqueid) const
    {
        return fieldvalues::normalizefieldname(blanksigned(uniqueid) + ",Finish," +
                                               builder::nonetoblank(p_.wizard.starttextfield));
    }

    std::string datetext(DateTime when) const { return builder::datetext(p_, when); }

    // A task without children: its line is the one above currentrow (line 1 for the first task).
    void ownline(platform::Task& task, int level, DateTime start, DateTime finish)
    {
        const std::string text = starttextorname(p_, task);
        if (b_.currentrow > 1) setlevel(b_.currentrow - 1, level);
        chart_.putcell(b_.currentrow, 10, Variant("x"));
        setlevel(b_.currentrow, level);
        chart_.putcell(b_.currentrow, 1, Variant(" "));
        if (b_.currentrow == 1) b_.currentrow = 2;
        long line = b_.currentrow - 1;
        builder::putouttaskcelltags(p_, line, task);
        builder::PutOutColumnValues(p_, task, line);

        const long uniqueid = task.get("UniqueID").toLong();
        if (datetext(start) == datetext(finish)) {
            addDatedSymbol(p_, line, finish, 3, 1, 0, text, blanksigned(uniqueid) + ",Finish");
        } else {
            addDatedSymbol(p_, line, start, 1, 1, 2, text, starttag(uniqueid));
            addDatedSymbol(p_, line, finish, 1, 1, 0, "", blanksigned(uniqueid) + ",Finish");
        }
    }

    void group(platform::Task& task, int level, platform::TaskList& children, long nchild)
    {
        status("err 13");
        const std::string name = task.get("Name").toText();
        std::vector<Child> kept;
        for (long index = 1; index <= nchild; ++index) {
            status("err 14, nchild: " + blanksigned(index) + " name: " + name);
            std::shared_ptr<platform::Task> child = children.Item(index);
            if (!child || filteredout(p_, *child)) continue;
            Child entry;
            entry.text = starttextorname(p_, *child);
            entry.uniqueid = child->get("UniqueID").toLong();
            entry.finish = taskdatetime(*child, "Finish");
            entry.start = taskdatetime(*child, "start");
            kept.push_back(std::move(entry));
        }
        startup::showstatus(p_, "sorting " + blanksigned(nchild));
        // A group without a kept child keeps its one line for its name, like a group of one line.
        if (kept.empty()) {
            b_.currentrow += 1;
            return;
        }

        status("err 15");
        exchangesortbyday(kept, [](const Child& child) { return child.start; });

        status("err 16");
        const long projectdays = daysbetween(projectstart(p_), projectfinish(p_));
        const long gap = -static_cast<long>(common::roundHalfEven(static_cast<double>(projectdays) / 20.0));
        grouplines_.assign(1, GroupLine{common::addDays(projectstart(p_), -1), {}, false, 0});
        groupbase_ = b_.currentrow;
        readscale();
        placing_ = true;

        for (size_t k = 0; k < kept.size(); ++k) {
            const Child& child = kept[k];
            status("err 17, nchild: " + blanksigned(static_cast<long>(k + 1)));
            setlevel(groupbase_, level);
            const DateTime candidate = common::addDays(child.start, gap);
            bool placed = false;
            for (size_t l = 0; l < grouplines_.size() && !placed; ++l) {
                GroupLine& line = grouplines_[l];
                // A child stands clear of the item before it by the gap, and where that item's
                // name has no room before its bar, after the name: a name with no room beside
                // its bar would be cut short.
                if (line.symbols != 0 &&
                    !(line.end < candidate && (line.nameleft || line.nameend < child.start)))
                    continue;
                placeinuse(groupbase_ + static_cast<long>(l), line, child);
                placed = true;
            }
            if (!placed) {
                // The group grows as far as its children need; the next task starts after it.
                grouplines_.push_back(GroupLine{});
                const long line = groupbase_ + static_cast<long>(grouplines_.size()) - 1;
                chart_.putcell(line, 10, Variant("x"));
                setlevel(line, level);
                placeonnewline(line, grouplines_.back(), child);
            }
        }
        b_.currentrow = groupbase_ + static_cast<long>(grouplines_.size());
        placing_ = false;
        status("err 18, drayrow: " + blanksigned(0));
    }

    void placeinuse(long line, GroupLine& groupline, const Child& child)
    {
        keepend(groupline, child);
        if (datetext(child.start) == datetext(child.finish)) {
            addDatedSymbol(p_, line, child.finish, 3, 1, groupline.symbols + 1, child.text,
                           singletag(child.uniqueid));
            groupline.symbols += 1;
        } else {
            addDatedSymbol(p_, line, child.start, 1, 1, groupline.symbols + 2, child.text,
                           starttag(child.uniqueid));
            addDatedSymbol(p_, line, child.finish, 1, 1, 0, "", blanksigned(child.uniqueid) + ",Finish");
            groupline.symbols += 2;
        }
        chart_.sortsymbols(line);
    }

    void placeonnewline(long line, GroupLine& groupline, const Child& child)
    {
        keepend(groupline, child);
        if (datetext(child.start) == datetext(child.finish)) {
            addDatedSymbol(p_, line, child.start, 3, 0, 0, child.text, singletag(child.uniqueid));
            groupline.symbols += 1;
        } else {
            addDatedSymbol(p_, line, child.start, 1, 1, 2, child.text, starttag(child.uniqueid));
            addDatedSymbol(p_, line, child.finish, 1, 1, 2, "", blanksigned(child.uniqueid) + ",finish ");
            groupline.symbols += 2;
        }
    }

    // The line's last item: its finish, the end of its name right of it, and whether its name
    // has room left of it, after what the line holds before it (the item before and that item's
    // name where it stands right of it) and within the chart's window. The name stands right of
    // the item where the next child leaves it the room, else left of it, as the chart places it.
    void keepend(GroupLine& groupline, const Child& child) const
    {
        DateTime before = windowstart_;
        if (groupline.symbols > 0) {
            before = groupline.end;
            if (!groupline.nameleft || groupline.nameend < child.start)
                before = std::max(before, groupline.nameend);
        }
        groupline.end = child.finish;
        groupline.nameend = common::addMinutes(child.finish, namelength(child));
        groupline.nameleft = before < common::addMinutes(child.start, -namelength(child));
    }

    // The minutes of the time scale a child's name takes beside it.
    long namelength(const Child& child) const
    {
        const std::string name = common::trim(child.text);
        if (name.empty()) return 0;
        const double inches = labelInches(name, namePoints) + labelGapInches;
        return static_cast<long>(std::ceil(inches * daysperinch_ * 24 * 60));
    }

    // The chart's window start, and the days an inch of its time scale holds.
    void readscale()
    {
        daysperinch_ = 0;
        const auto start = builder::chartdate(p_, chart_.getstartdate());
        const auto end = builder::chartdate(p_, chart_.getenddate());
        windowstart_ = start.value_or(projectstart(p_));
        if (!start || !end) return;
        const double inches = timeScaleInches(chart_);
        const long days = common::daysBetween(*start, *end);
        if (inches > 0 && days > 0) daysperinch_ = static_cast<double>(days) / inches;
    }

    Program& p_;
    builder::State& b_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
    std::vector<GroupLine> grouplines_; // the lines of the group being placed
    long groupbase_ = 0;                // chart line of the group's first line
    bool placing_ = false;              // children are being placed on the group's lines
    double daysperinch_ = 0;            // of the time scale, for the room the names take
    DateTime windowstart_{};            // the time scale's first day
};

} // namespace

void PutOutTasksSpaceSaver(Program& p)
{
    SpaceSaver(p).run();
}

} // namespace chartfamilies
