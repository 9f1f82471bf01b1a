// The compact Gantt chart: tasks on lines of height 0.2; a summary whose children are on the
// chart gets a block, its name line carrying the first rolled-up child and one more line for each
// further one, each child with its own bar, baseline and percent complete.
#include "chartfamilies/compactgantt.h"

#include "builder/barname.h"
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace chartfamilies {

namespace {

using common::DateTime;
using common::Variant;

// Counts positions in the child list, not children drawn. With 70 children, positions 63 to 70 are
// not looked at, and a child within the first 62 that is not on the chart still uses up its place.
constexpr long maximumChildren = 62;
constexpr double compactHeight = 0.2;

std::string numbertext(long number)
{
    return common::str(static_cast<double>(number));
}

// A rolled-up child as its block line needs it.
struct Child {
    // Kept as text because percentstep tests whether it is a number and hands the chart the text
    // itself.
    std::string percent;
    std::string tag; // the child's tag value
    DateTime start{};
    DateTime finish{};
    std::string name;
    int level = 0;
    // Empty when the field holds no date; the child then gets no baseline symbols, whatever its
    // baseline finish says.
    std::optional<DateTime> baselinestart;
    std::optional<DateTime> baselinefinish;
    std::shared_ptr<platform::Task> task;
};

// Any text that is neither empty nor exactly "NA" passes; nothing is parsed here, so baselineof
// leaves the conversion to taskdatetime.
bool isdatetext(const Variant& value)
{
    return value.isDate() || (!value.toText().empty() && value.toText() != "NA");
}

// Builds the chart in two passes over one task list. The count pass must be complete before the
// output pass starts, because a summary decides which children to roll up by looking their unique
// IDs up in the list that the count pass fills. The current row in the builder state is the shared
// cursor: the walk moves it on by one for each entry that takes a line, and putouttask and
// childline move it further for the extra lines of a block, so the next task starts below whatever
// the last one used.
class CompactGantt {
  public:
    // The drawing object must exist before this is constructed, since it is dereferenced here and
    // kept as a reference.
    explicit CompactGantt(Program& p)
        : p_(p), b_(p.builder), f_(p.families), chart_(*p.builder.objdrayline), walk_(p)
    {
    }

    void run()
    {
        startup::setcurrentfunction(p_, "PutOutTaskssummary2");
        status("start");
        // Stands outside the try so that it outlives a failure. An error in the set-up or the
        // count pass leaves it false and skips the closing steps; an error in the output pass
        // leaves it true and the chart is still closed.
        bool counted = false;
        try {
            setup();
            counted = countpass();
            if (counted) outputpass();
        } catch (const common::AppError& error) {
            startup::handleerror(p_, error);
        }
        // Nothing counted: nothing drawn. Otherwise closed on every way out, so that a chart kept
        // after Esc or a failure shows its links.
        if (counted) {
            // Has a trap of its own, so that a failure while closing is shown like one while
            // building and the final status is still set.
            try {
                chart_.setfontstyle(2, 0, 4);
                chart_.setcurrentpage(1);
                chart_.SetShowLinks("On");
                chart_.toolbox("On");
            } catch (const common::AppError& error) {
                startup::handleerror(p_, error);
            }
        }
        status("finish");
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }
    bool custom() const { return b_.customtemplatemode == 1; }

    void setup()
    {
        b_.currentpage = 1;
        chart_.setfontstyle(2, 0, 4);
        // Links stay off while lines are filled; the closing steps in run turn them on again.
        chart_.SetShowLinks("Off");
        f_.lastnameputout.clear();
        status("PutOutTaskssummaryChart2");
        chart_.ResetEscapeKey();
        // The flag lives in the program's state and outlasts this object, so a value left by an
        // earlier chart has to be cleared before the count pass may set it.
        f_.percentfromnumber17 = false;
        chart_.settoolboxsymbolproperty(3, "TextBack", Variant("Opaque"));
        chart_.settoolboxsymbolproperty(4, "TextBack", Variant("Opaque"));
        chart_.settoolboxsymbolproperty(3, "DateBack", Variant("Opaque"));
        chart_.settoolboxsymbolproperty(4, "DateBack", Variant("Opaque"));
        // The window with its margin of days round the plan, not the plan's bare span that the
        // page set-up leaves: the last bars and their names need room before the edge.
        builder::SetTheStartAndEndDates(p_);
        // A list already loaded is used as it is. Both passes read this same list, which keeps the
        // recorded IDs in line with the tasks put out.
        if (!b_.objtasks) b_.objtasks = b_.objproject->application()->activeselection()->tasks();
    }

    // Records the unique IDs of the tasks the chart puts out and reserves their lines; false when
    // there are none.
    bool countpass()
    {
        b_.numberofrows = 0;
        // IDs left from an earlier chart would let children roll up that this chart does not hold.
        f_.scheduleidlist.clear();
        for (const std::shared_ptr<platform::Task>& task : b_.objtasks) {
            // Blank entries are not counted, although the output pass gives them a line once the
            // first row is out, so the number of rows counts tasks rather than lines.
            if (!task || task->get("OutlineLevel").toDouble() > p_.wizard.maxoutlinelevel) continue;
            b_.numberofrows += 1;
            const std::string where =
                ", task: " + task->get("Name").toText() + " rows: " + numbertext(b_.numberofrows);
            status("Error location 1" + where);
            // The first counted task decides for the whole chart: with its Flag19 set, percentof
            // reads number17 instead of percentcomplete for tasks and children alike.
            if (b_.numberofrows == 1 && task->get("Flag19").toBool()) f_.percentfromnumber17 = true;
            status("Error location 1b" + where);
            // The roll-up asks by unique ID, whatever field tags the chart.
            f_.scheduleidlist.insert(task->get("UniqueID").toLong());
            status("Error location 1c" + where);
            startup::showstatus(p_, "Scanning: " + numbertext(b_.numberofrows));
        }
        status("Error location 2, DRLdrayrlmain.numberofrows:" + numbertext(b_.numberofrows));
        startup::showstatus(p_, "Allocating:" + numbertext(b_.numberofrows) + " rows");
        if (b_.numberofrows == 0) return false;
        // The chart holds the lines; a blank, so that no placeholder shows when no task lands there.
        chart_.putcell(b_.numberofrows, 1, Variant(std::string()));
        return true;
    }

    void outputpass()
    {
        b_.currentrow = 0;
        bool escaped = false;
        // A second owner of the list, so that it stays alive through the walk even if the
        // builder's pointer is changed meanwhile.
        const std::shared_ptr<platform::TaskList> tasks = b_.objtasks;
        walk_.eachentry(*tasks, [&](const std::shared_ptr<platform::Task>& task) {
            // Blank entries ahead of the first task take no line; later ones pass this test and
            // leave an empty line.
            if (!task && b_.currentrow < 1) return true;
            int level = 0;
            if (task) {
                // Set before the row moves on, so the row named here is the last one used: for the
                // first task it reads 0.
                p_.startup.errorcontext =
                    "Error on MS Project Unique ID:" + numbertext(task->get("UniqueID").toLong()) +
                    " Drayline Row: " + numbertext(b_.currentrow);
                level = static_cast<int>(task->get("OutlineLevel").toDouble());
                // The project summary task has outline level 0 and takes no line.
                if (level < 1) return true;
                // A limit outside 1 to 20 becomes 1, which leaves only top-level tasks: a setting
                // of 25 drops a task on level 2. The corrected value is written back to the shared
                // setting.
                if (p_.wizard.maxoutlinelevel < 1 || p_.wizard.maxoutlinelevel > 20)
                    p_.wizard.maxoutlinelevel = 1;
                startup::showstatus(p_, "Summarizing: " + numbertext(b_.currentrow) +
                                            " of: " + numbertext(b_.numberofrows));
                if (level > p_.wizard.maxoutlinelevel) return true;
            }
            b_.currentrow += 1;
            b_.currentline = b_.currentrow;
            status("Error location 3 rlwizmain.currentrow:" + numbertext(b_.currentrow));
            // Esc is polled just before a task is drawn, so that task is still completed; the walk
            // stops at the next entry that would take a line, when the row has already moved on by
            // one.
            if (escaped) return false;
            if (!task) return true;
            escaped = walk_.poll();
            putouttask(*task, level);
            return true;
        });
    }

    // The three groups of cell writes.
    void namecells(platform::Task& task, long line)
    {
        // Under a custom template the columns belong to the template, so the name goes into column
        // 1 only without one.
        builder::putouttaskcelltags(p_, line, task);
        if (custom())
            builder::PutOutColumnValues(p_, task, line);
        else
            chart_.putcell(line, 1, task.get("Name"));
    }
    // Column 2 is free for the ID only when no custom template lays out the columns.
    bool showsuniqueid() const { return !custom() && p_.startup.showuniqueidonsummary2 != 0; }
    void uniqueidcell(long line, const std::string& value)
    {
        if (showsuniqueid()) chart_.putcell(line, 2, Variant(value));
    }
    void hyperlink(platform::Task& task, long line)
    {
        const std::string address = task.get("hyperlinkaddress").toText();
        if (!address.empty()) chart_.SetTasklineHyperlink(line, address);
    }
    void setlevel(long line, int level) { builder::setfixoutlinelevel(p_, line, level); }
    // Symbols are addressed by their number in the line, which follows the order they were added.
    // Tags and sizes therefore have to be set before the line is sorted by date.
    void tag(long line, int symbol, const std::string& text)
    {
        chart_.setsymbolproperty(line, symbol, "SymbolTag", Variant(common::trim(text)));
    }
    void size(long line, int symbol, double value)
    {
        chart_.setsymbolproperty(line, symbol, "SymbolSize", Variant(value));
    }
    int symbolsof(long line) { return static_cast<int>(chart_.getnumberofsymbolsinline(line).toDouble()); }
    std::string datetext(DateTime when) const { return builder::datetext(p_, when); }

    std::string percentof(platform::Task& task)
    {
        return task.get(f_.percentfromnumber17 ? "number17" : "percentcomplete").toText();
    }
    // Set only within 0..100 for a child, above 0 up to 100 for a task; a text that is no number sets
    // nothing.
    void percentstep(long line, const std::string& percent, bool child)
    {
        if (!common::isNumeric(percent)) return;
        const double value = common::val(percent);
        // A child at 0 percent gets the value set, a task at 0 does not; 101 sets nothing for
        // either.
        if ((child ? value >= 0 : value > 0) && value <= 100)
            chart_.setpercentcomplete(line, Variant(percent));
    }

    // The value is tested before it is converted, so the "NA" of a task without a baseline gives
    // an empty result instead of reaching taskdatetime.
    std::optional<DateTime> baselineof(platform::Task& task, const char* field)
    {
        const Variant value = task.get(field);
        if (!isdatetext(value)) return std::nullopt;
        return taskdatetime(task, field);
    }

    // Gathers what each child line needs, in the order of the child list, which is numbered from
    // 1. The result may be shorter than the number of children, even empty, and putouttask chooses
    // the layout from both counts.
    std::vector<Child> rolledup(platform::Task& task, platform::TaskList& children, long nchild)
    {
        std::vector<Child> entries;
        for (long index = 1; index <= std::min(nchild, maximumChildren); ++index) {
            std::shared_ptr<platform::Task> child = children.Item(index);
            // Children deeper than the outline limit were never recorded. With a limit of 2, a
            // summary on level 2 finds none of its level 3 children here and is drawn as a plain
            // line.
            if (!child || !IsIdOnSchedule(p_, child->get("UniqueID").toLong())) continue;
            status("Error location 5 nchild:" + numbertext(index));
            Child entry;
            status("Error location 5A nchild:" + numbertext(index));
            entry.percent = percentof(*child);
            entry.tag = builder::tagvalue(p_, *child);
            entry.start = taskdatetime(*child, "start");
            entry.finish = taskdatetime(*child, "Finish");
            entry.name = child->get("Name").toText();
            entry.level = static_cast<int>(child->get("OutlineLevel").toDouble());
            status("Error location 5B nchild:" + numbertext(index));
            entry.baselinestart = baselineof(*child, "baselinestart");
            entry.baselinefinish = baselineof(*child, "baselinefinish");
            entry.task = child;
            status("Error location 5C nchild:" + numbertext(index));
            entries.push_back(std::move(entry));
        }
        (void)task;
        status("Error location 6");
        return entries;
    }

    void putouttask(platform::Task& task, int level)
    {
        // The line the walk has just taken for this task. It stays the block's first line while
        // the current row moves down.
        const long L = b_.currentrow;
        const DateTime start = taskdatetime(task, "start");
        const DateTime finish = taskdatetime(task, "Finish");
        builder::widendaterange(p_, start, finish);
        // The child count is read at once, so a task without children has to give an empty list
        // rather than a null one.
        std::shared_ptr<platform::TaskList> children = task.outlinechildren();
        const long nchild = children->count();
        status("Error location 4 rlwizmain.currentrow:" + numbertext(b_.currentrow));
        const std::string name = task.get("Name").toText();
        const std::string uniqueid = numbertext(task.get("UniqueID").toLong());
        const std::vector<Child> block =
            nchild > 0 ? rolledup(task, *children, nchild) : std::vector<Child>{};
        // Differs from the child count whenever children are off the chart. With five children of
        // which three are on it, nchild is 5 and rolled is 3, and the block takes four lines: a
        // head and one per child.
        const size_t rolled = block.size();

        // The lead-in: with one child the task moves down a line; with several rolled up, the
        // summary's cells go on the line below the block's head. With several children of which at
        // most one rolls up nothing goes there: the next task would take that line.
        if (nchild == 1 || rolled > 1) {
            namecells(task, L + 1);
            uniqueidcell(L + 1, common::trim(uniqueid));
            // With a single child the link is set further down, once the row has moved to the same
            // line.
            if (nchild > 1) hyperlink(task, L + 1);
            chart_.settasklineheight(L, compactHeight);
            setlevel(L, level);
            setlevel(L + 1, level);
            // Only the single-child case moves on here. With several rolled up the row stays on
            // the head, which is written next, and moves after that.
            if (nchild == 1) b_.currentrow += 1;
            f_.lastnameputout = name;
        }

        if (nchild > 0) {
            if (rolled > 1) {
                chart_.putcell(b_.currentrow, 1, Variant(" "));
                chart_.setoutlinelevel(b_.currentrow, 9);
                b_.currentrow += 1;
                b_.numberofrows += 1;
            } else {
                // At most one child rolls up here, so its bar shares the line with the task's
                // cells. After the single-child lead-in this writes the same cells to the same
                // line again.
                namecells(task, b_.currentrow);
                hyperlink(task, b_.currentrow);
                f_.lastnameputout = name;
            }
            for (size_t j = 1; j <= rolled; ++j) {
                childline(task, block[j - 1], level, j, rolled);
            }
        }

        status("putting out a single task " + uniqueid);
        // The task's own bar is drawn only when no child stands in for it; this covers tasks
        // without children and summaries whose children are all off the chart.
        if (rolled == 0) plainline(task, level, start, finish, name, uniqueid);

        // The current row is now the last line used, which for a block is the last child's.
        // Sorting comes after all symbols of that line have been tagged and sized by number.
        setlevel(b_.currentrow, level);
        chart_.sortsymbols(b_.currentrow);
        startup::showstatus(p_, "(ESC to Cancel) Task:" + numbertext(b_.currentrow));
        startup::checkpagebreak(p_);
    }

    // Draws one child on the current row and moves on only if another follows. It counts on that
    // line having no symbols yet, because the two ends of the bar are addressed as symbols 1 and
    // 2.
    void childline(platform::Task& task, const Child& child, int level, size_t j, size_t rolled)
    {
        long line = b_.currentrow;
        status("Error location 7 realnumberofchildren:" + numbertext(static_cast<long>(rolled)));
        // A child that is not exactly one level below the summary draws nothing, but the step to
        // the next line below still happens.
        if (child.level - 1 == level) {
            // The child's symbols share the line with no cells of its own.
            builder::keepplantask(p_, line, *child.task);
            const std::string index = numbertext(static_cast<long>(j));
            // Compares the dates as the chart writes them, not the moments: a start and finish
            // that give the same text become one symbol. The task's own line compares the moments
            // instead.
            if (datetext(child.finish) == datetext(child.start)) {
                status("Error location 8 nchild:" + index);
                chart_.AddSymbol(line, Variant(datetext(child.start)), 3, 0, 0, 0, 0, 0, hourof(child.start),
                                 minuteof(child.start), child.name, "", "",
                                 common::trim(child.tag + ",Start"));
                if (showsuniqueid()) {
                    // On the first child's line of a block this replaces the summary's unique ID,
                    // which the lead-in wrote into the same cell.
                    uniqueidcell(line, common::trim(child.tag));
                    hyperlink(task, line);
                }
                if (child.baselinestart)
                    chart_.AddSymbol(line, Variant(datetext(*child.baselinestart)), 8, 0, 0, 0, 0, 0,
                                     hourof(*child.baselinestart), minuteof(*child.baselinestart), "", "", "",
                                     common::trim(child.tag + ",BaselineStart"));
                percentstep(line, child.percent, true);
                // Runs after the baseline symbol is added, so that it is made as small as the
                // child's own.
                for (int k = 1, n = symbolsof(line); k <= n; ++k)
                    size(line, k, 0.5);
                setlevel(line, level);
            } else {
                status("Error location 9 nchild:" + index);
                status("Error location 10 nchild:" + index);
                // The name is written once, at one end of the bar: the start symbol takes it when
                // this is true, the finish symbol otherwise.
                const bool atstart = builder::nameatbarstart(child.name, child.start, child.finish,
                                                             projectstart(p_), projectfinish(p_));
                status("Error location 11 rlwizmain.currentrow:" + numbertext(b_.currentrow));
                chart_.AddSymbol(line, Variant(datetext(child.start)), 3, 2, 2, 0, 0, 0, hourof(child.start),
                                 minuteof(child.start), atstart ? child.name : "");
                if (showsuniqueid()) {
                    uniqueidcell(line, common::trim(child.tag));
                    hyperlink(task, line);
                }
                tag(line, 1, child.tag + ",Start");
                chart_.setsymbolproperty(line, 1, "SymbolTextPosition", Variant(11));
                chart_.AddSymbol(line, Variant(datetext(child.finish)), 4, 0, 0, 0, 0, 0,
                                 hourof(child.finish), minuteof(child.finish), atstart ? "" : child.name);
                chart_.setsymbolproperty(line, 2, "SymbolTextPosition", Variant(7));
                tag(line, 2, child.tag + ",Finish");
                size(line, 1, 0.1);
                size(line, 2, 0.1);
                setlevel(line, level);
                // Comes after the settings on symbols 1 and 2, so the baseline ends become symbols
                // 3 and 4 and keep the size the chart gives them.
                if (child.baselinestart)
                    baselinebar(line, child.tag, *child.baselinestart, child.baselinefinish);
                percentstep(line, child.percent, true);
            }
            status("Error location 12 nchild:" + index + "name: " + task.get("Name").toText());
        }
        // The last child leaves the row where it is, so that putouttask sets the level of that
        // line and sorts it. The row total grows with each added line, which keeps the "of" figure
        // in the progress text in step.
        if (j < rolled) {
            if (j == 2) {
                setlevel(line, level);
                chart_.sortsymbols(line);
            }
            b_.currentrow += 1;
            b_.numberofrows += 1;
        }
    }

    // The baseline bar; a baseline finish that is no date leaves the baseline start alone. Its ends
    // keep the plan's times, as the task's own bar does: the chart draws both at their day.
    void baselinebar(long line, const std::string& tagvalue, DateTime start, std::optional<DateTime> finish)
    {
        chart_.AddSymbol(line, Variant(datetext(start)), 5, 3, 4, 0, 0, 0, hourof(start), minuteof(start));
        // The symbol just added is the last, so the count is its number. After the two ends of a
        // bar that is 3, and the baseline finish added next is 4.
        const int k = symbolsof(line);
        tag(line, k, tagvalue + ",BaselineStart");
        if (!finish) return;
        chart_.AddSymbol(line, Variant(datetext(*finish)), 6, 0, 0, 0, 0, 0, hourof(*finish),
                         minuteof(*finish));
        tag(line, k + 1, tagvalue + ",BaselineFinish");
    }

    // Draws a task that has no rolled-up child on the current row, either as one symbol or as a
    // bar, and writes its cells itself because a task without children has had none written yet.
    void plainline(platform::Task& task, int level, DateTime start, DateTime finish, const std::string& name,
                   const std::string& uniqueid)
    {
        (void)level;
        long line = b_.currentrow;
        const std::string percent = percentof(task);
        const std::optional<DateTime> baselinestart = baselineof(task, "baselinestart");
        // A true milestone only: a task that starts and finishes at different times of one day
        // still gets a bar.
        if (start == finish) {
            chart_.AddSymbol(line, Variant(datetext(start)), 7, 0, 0, 0, 0, 0, hourof(start), minuteof(start),
                             name);
            namecells(task, line);
            hyperlink(task, line);
            uniqueidcell(line, common::trim(uniqueid));
            f_.lastnameputout = name;
            chart_.settasklineheight(line, compactHeight);
            const std::string tagvalue = builder::tagvalue(p_, task);
            tag(line, 1, tagvalue + ",Start");
            if (baselinestart) {
                chart_.AddSymbol(line, Variant(datetext(*baselinestart)), 8, 0, 0, 0, 0, 0,
                                 hourof(*baselinestart), minuteof(*baselinestart));
                // The milestone is symbol 1, so the count taken here gives the baseline symbol its
                // number, 2.
                tag(line, symbolsof(line), tagvalue + ",BaselineStart");
            }
            percentstep(line, percent, false);
            for (int k = 1, n = symbolsof(line); k <= n; ++k)
                size(line, k, 0.5);
            // Leaves before the bar is drawn, which would add a second set of symbols to the line.
            return;
        }
        // The start symbol carries no text; the name always goes with the finish symbol, without
        // the choice of ends a child's bar has.
        chart_.AddSymbol(line, Variant(datetext(start)), 3, 2, 2, 0, 0, 0, hourof(start), minuteof(start));
        size(line, 1, 0.5);
        chart_.AddSymbol(line, Variant(datetext(finish)), 4, 0, 0, 0, 0, 0, hourof(finish), minuteof(finish),
                         name);
        if (showsuniqueid()) {
            uniqueidcell(line, common::trim(uniqueid));
            hyperlink(task, line);
        }
        chart_.setsymbolproperty(line, 2, "SymbolTextPosition", Variant(7));
        const std::string tagvalue = builder::tagvalue(p_, task);
        tag(line, 1, tagvalue + ",Start");
        tag(line, 2, tagvalue + ",Finish");
        size(line, 2, 0.5);
        namecells(task, line);
        f_.lastnameputout = name;
        chart_.settasklineheight(line, compactHeight);
        // The baseline finish is read only when there is a baseline start, since the bar is drawn
        // from the start.
        if (baselinestart) baselinebar(line, tagvalue, *baselinestart, baselineof(task, "baselinefinish"));
        percentstep(line, percent, false);
    }

    Program& p_;
    builder::State& b_;
    // Belongs to the program, not to this object: the ID list, the percent switch and the last
    // name put out are still there after the chart is done.
    State& f_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
};

} // namespace

// Answers from the list as it stands, so it means something only after the count pass of the
// current chart. Each call also overwrites the current function name and the status text.
bool IsIdOnSchedule(Program& p, long id)
{
    startup::setcurrentfunction(p, "IsIdOnSchedule");
    p.startup.statustext = "start";
    const bool found = p.families.scheduleidlist.count(id) > 0;
    p.startup.statustext = "finish";
    return found;
}

void PutOutTaskssummary2(Program& p)
{
    CompactGantt(p).run();
}

} // namespace chartfamilies
