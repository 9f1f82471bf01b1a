// The condensed finish dates and combination charts: one line per task of the selection; a
// summary's line carries one finish symbol per direct child, sorted by date and staggered over
// three levels with fixed text positions; a task without children its own start and finish.
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "common/graphemes.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/formatting.h"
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

constexpr long maximumChildren = 128;
constexpr long red = 255; // RGB 255, 0, 0

// The vertical level and text position of the k-th symbol of a summary line in date order: rows
// 1 to 12 as drawn, then every row repeats the one nine before it.
struct Stagger {
    int level;
    int position;
};
Stagger staggerof(long k)
{
    static constexpr std::array<Stagger, 12> rows = {
        {{1, 4}, {0, 4}, {2, 4}, {1, 2}, {0, 2}, {2, 2}, {1, 7}, {0, 7}, {2, 7}, {1, 3}, {0, 3}, {2, 3}}};
    while (k > 12)
        k -= 9;
    return rows[static_cast<size_t>(std::max(1L, k) - 1)];
}

std::string numbertext(long number)
{
    return common::str(static_cast<double>(number));
}

class CondensedChart {
  public:
    CondensedChart(Program& p, bool combination)
        : p_(p), b_(p.builder), chart_(*p.builder.objdrayline), walk_(p), combination_(combination)
    {
    }

    void run()
    {
        startup::setcurrentfunction(p_, combination_ ? "TasksCombosummary" : "TasksMultiLinesummary");
        status("start");
        try {
            setup();
            if (walktasks()) builder::refreshchart(p_);
        } catch (const common::AppError& error) {
            startup::handleerror(p_, error);
        }
        if (combination_) p_.wizard.bestfit = 0;
        status("finish");
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }

    void setup()
    {
        if (p_.wizard.majortypestring == "summary") {
            chart_.setglobalsymbolsize(Variant(0.65));
        } else if (!combination_) {
            for (int symbol = 1; symbol <= 3; ++symbol) {
                long index = symbol + 4;
                chart_.settoolboxsymbolproperty(symbol, "type", Variant(29));
                chart_.settoolboxsymbolproperty(symbol, "FillColor", startup::colorfromindex(index));
                chart_.settoolboxsymbolproperty(symbol, "OutlineColor", Variant(0));
                chart_.settoolboxsymbolproperty(symbol, "DatePosition", Variant(13));
            }
            chart_.settoolboxHorizontalConnectorProperty(1, "Type", Variant(7));
            chart_.settoolboxHorizontalConnectorProperty(6, "Type", Variant(8));
        }
        status("start");
        b_.currentpage = 1;
        if (combination_) {
            b_.earliestdate = b_.projectfinishdate;
            b_.latestdate = "0";
        } else {
            chart_.ResetEscapeKey();
            b_.linesperpage = 22;
            chart_.setlinesperpage(Variant(22));
            // The page set-up leaves the window at the plan's own span, which ends at the start
            // of its last day: the last finishes and their bars would be cut at the edge. The
            // margin of days round the plan holds every symbol, as on the task charts.
            builder::SetTheStartAndEndDates(p_);
        }
        if (!b_.objtasks) b_.objtasks = b_.objproject->application()->activeselection()->tasks();
        b_.numberofrows = b_.objtasks->count();
        // The combination's first task stands on the first line: an empty line at the top of
        // its page reads as a task without a name.
        b_.currentrow = combination_ ? 0 : 1;
    }

    // The walk; false when Esc or an early failure ended it.
    bool walktasks()
    {
        bool escaped = false;
        const std::shared_ptr<platform::TaskList> tasks = b_.objtasks;
        return walk_.eachentry(*tasks, [&](const std::shared_ptr<platform::Task>& task) {
            if (task && filteredout(p_, *task)) return true;
            // The combination's fixed limit uses no line; the condensed chart's leaves one.
            if (combination_ && task && task->get("OutlineLevel").toDouble() > 3) return true;
            b_.currentrow += 1;
            b_.currentline = b_.currentrow;
            if (escaped) return false;
            if (!task) return true;
            if (!combination_ && task->get("OutlineLevel").toDouble() > p_.wizard.maxoutlinelevel)
                return true;
            escaped = walk_.poll();
            putouttask(task);
            return true;
        });
    }

    std::string symboltext(platform::Task& task)
    {
        const std::string& field = p_.wizard.finishtextfield;
        std::string text;
        if (field == "none") {
            text = task.get("Name").toText();
        } else {
            std::string key = field;
            const std::string value = fieldvalues::columnvalue(p_, task, key).toText();
            key = field;
            text = fieldvalues::formatcolumnvalue(p_, value, key);
        }
        return combination_ ? std::string(common::headOfWholeLetters(text, 8)) : text;
    }

    void widendates(platform::Task& task, bool summary)
    {
        const DateTime start = taskdatetime(task, "start");
        const DateTime finish = taskdatetime(task, "Finish");
        if (summary) {
            const auto earliest = builder::chartdate(p_, b_.earliestdate);
            if (!earliest || start < *earliest) b_.earliestdate = builder::datetext(p_, start);
        }
        const auto latest = builder::chartdate(p_, b_.latestdate);
        if (!latest || finish > *latest) b_.latestdate = builder::datetext(p_, finish);
    }

    void add(long line, DateTime when, int toolbox, int c1, int c2, const std::string& text,
             const std::string& tag)
    {
        chart_.AddSymbol(line, Variant(builder::datetext(p_, when)), toolbox, c1, c2, 0, 0, 0, 12, 0, text,
                         "", "", tag);
    }

    void putouttask(const std::shared_ptr<platform::Task>& taskobject)
    {
        platform::Task& task = *taskobject;
        long line = b_.currentrow;
        std::shared_ptr<platform::TaskList> children = task.outlinechildren();
        const long nchild = std::min(children->count(), maximumChildren);
        widendates(task, nchild > 0);
        const int level = static_cast<int>(task.get("OutlineLevel").toDouble());
        builder::PutOutColumnValues(p_, task, line);
        if (combination_ && level > 0) chart_.setoutlinelevel(line, level);
        builder::putouttaskcelltags(p_, line, task);
        const std::string hyperlink = task.get("hyperlinkaddress").toText();
        if (!hyperlink.empty()) chart_.SetTasklineHyperlink(line, hyperlink);
        b_.objtask = taskobject;

        if (nchild > 0)
            putoutchildren(*children, nchild, line);
        else
            putoutownsymbols(task, line);

        if (!combination_) {
            int outline = level;
            builder::setfixoutlinelevel(p_, line, outline);
        }
        startup::showstatus(p_, "(ESC to Cancel) Task:" + numbertext(b_.currentrow));
        pagestep();
    }

    void putoutchildren(platform::TaskList& children, long nchild, long line)
    {
        chart_.settasklineheight(line, combination_ ? 0.8 : 0.7);
        long added = 0;
        for (long index = 1; index <= nchild; ++index) {
            std::shared_ptr<platform::Task> child = children.Item(index);
            if (!child) continue;
            if (combination_ && p_.startup.numbersymboltext == 1 && !child->get("Milestone").toBool())
                continue;
            const std::string text = symboltext(*child);
            add(line, taskdatetime(*child, "Finish"), combination_ ? 7 : 1, 0, 0, text,
                uniqueidtag(child->get("UniqueID").toLong(), ",Finish"));
            added += 1;
            // Red goes to the symbol just added, whatever the children before it gave.
            if (child->get("Critical").toBool()) {
                const int symbol = static_cast<int>(chart_.getnumberofsymbolsinline(line).toDouble());
                chart_.setsymbolproperty(line, symbol, "SymbolColor", Variant(red));
            }
        }
        chart_.sortsymbols(line);
        for (long k = 1; k <= added; ++k) {
            const Stagger stagger = staggerof(k);
            chart_.setsymbolproperty(line, static_cast<int>(k), "VerticalLevel", Variant(stagger.level));
            chart_.setsymbolproperty(line, static_cast<int>(k), "SymbolTextPosition",
                                     Variant(stagger.position));
        }
    }

    void putoutownsymbols(platform::Task& task, long line)
    {
        const std::string text = symboltext(task);
        const long uniqueid = task.get("UniqueID").toLong();
        if (!combination_) chart_.settasklineheight(line, 0.2);
        add(line, taskdatetime(task, "start"), combination_ ? 3 : 2, combination_ ? 2 : 6, 2, "",
            uniqueidtag(uniqueid, ",Start"));
        chart_.setsymbolproperty(line, 1, "SymbolText", Variant(text), Variant(1));
        add(line, taskdatetime(task, "Finish"), combination_ ? 4 : 2, 0, 0, "",
            uniqueidtag(uniqueid, ",Finish"));
        if (!combination_) builder::refreshtaskline(p_, line);
    }

    void pagestep()
    {
        status("newpage");
        if (combination_ && b_.linesperpage < 2) b_.linesperpage = 12;
        const long page = pageofline(b_.currentrow, b_.linesperpage);
        status("setpagestartandenddates earliest:" + b_.earliestdate + " latest: " + b_.latestdate);
        if (page <= b_.currentpage) return;
        chart_.setcurrentpage(static_cast<int>(page));
        b_.currentpage = static_cast<int>(page);
        // The combination puts no spacer line at a new page: the pages are cut by the lines'
        // heights, so it fell inside a page, and after the last task it made a page of its own.
        if (!combination_ && chart_.getcolumnproperty(10, "ColumnTag").toText().empty()) {
            // Only into a column that shows no field: on the user's own template column 10 may
            // hold a task's cell.
            chart_.putcell(b_.numberofrows, 10, Variant("x"));
        }
    }

    Program& p_;
    builder::State& b_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
    bool combination_;
};

} // namespace

void TasksMultiLinesummary(Program& p)
{
    CondensedChart(p, false).run();
}

void TasksCombosummary(Program& p)
{
    CondensedChart(p, true).run();
}

} // namespace chartfamilies
