// The zero-duration tasks chart and the baseline finish chart: one line per task with its cells
// and its finish symbol, and on the baseline finish chart the baseline finish beside it, so that a
// slip shows as the distance between the two.
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/indicators.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "timephased/valuesets.h"

#include <memory>
#include <optional>

namespace chartfamilies {

namespace {

using common::Variant;

constexpr long fallbackLinesPerPage = 12;

// The steps both charts share: lines per page on a custom template, the symbol at a date, the page
// advance, the custom template's value sets and indicators.
class FinishSymbolChart {
  public:
    FinishSymbolChart(Program& p, const char* procedure)
        : p_(p), b_(p.builder), chart_(*p.builder.objdrayline), walk_(p)
    {
        startup::setcurrentfunction(p_, procedure);
        status("start");
    }

  protected:
    void status(const std::string& text) { p_.startup.statustext = text; }
    bool custom() const { return b_.customtemplatemode == 1; }
    bool deeperthanlimit(platform::Task& task) const
    {
        return task.get("OutlineLevel").toDouble() > p_.wizard.maxoutlinelevel;
    }

    void setup()
    {
        b_.numberofrows = b_.objtasks ? b_.objtasks->count() : 0;
        if (custom() && b_.linesperpage >= 4 && b_.linesperpage <= 299)
            chart_.setlinesperpage(Variant(b_.linesperpage));
    }

    void newline()
    {
        b_.currentrow += 1;
        b_.currentline = b_.currentrow;
    }

    void cellsandlink(platform::Task& task)
    {
        long line = b_.currentrow;
        builder::PutOutColumnValues(p_, task, line);
        line = b_.currentrow;
        builder::putouttaskcelltags(p_, line, task);
        const std::string hyperlink = task.get("hyperlinkaddress").toText();
        if (!hyperlink.empty()) chart_.SetTasklineHyperlink(b_.currentrow, hyperlink);
    }

    // A date that is not set ("NA") gives no symbol; true when the symbol was added. The symbol
    // keeps the date's time of day, for the charts on an hourly time scale.
    bool addsymbol(platform::Task& task, const char* field, int toolbox, const std::string& text,
                   const std::string& tag, const std::string& text2 = {})
    {
        const std::optional<common::DateTime> when = builder::taskdate(task, field);
        if (!when) {
            // A date that cannot be read fails the task, naming the field.
            if (task.get(field).toText() != "NA") taskdatetime(task, field);
            return false;
        }
        chart_.AddSymbol(b_.currentrow, Variant(builder::datetext(p_, *when)), toolbox, 0, 0, 0, 0, 0,
                         hourof(*when), minuteof(*when), text, text2, "", tag);
        return true;
    }

    void pageadvance()
    {
        if (b_.linesperpage < 2) b_.linesperpage = fallbackLinesPerPage;
        const long page = (b_.currentrow - 1) / b_.linesperpage + 1;
        if (page > b_.currentpage) {
            chart_.setcurrentpage(static_cast<int>(page));
            b_.currentpage = static_cast<int>(page);
        }
    }

    void customtemplatesteps(const std::shared_ptr<platform::Task>& task)
    {
        b_.objtask = task;
        if (!custom()) return;
        timephased::PutOutValueSets(p_);
        builder::PutOutIndicatorStuff(p_);
    }

    // The walk over the bound tasks: `entry` puts out one entry of the list and says whether the
    // walk goes on. It ends early without tasks, after Esc and after a failure that stops it
    // (statustext "finish" for the last two); true when it went over every entry.
    template <typename Entry> bool walktasks(Entry entry)
    {
        try {
            setup();
            const std::shared_ptr<platform::TaskList> tasks = b_.objtasks;
            if (!tasks) return false;
            if (!walk_.eachentry(*tasks, entry)) return stopped();
        } catch (const common::AppError& error) {
            startup::handleerror(p_, error);
            return stopped();
        }
        return true;
    }

    // Esc was pressed at the poll of the task before; else this task's poll.
    bool escapedbefore()
    {
        if (escaped_) return true;
        escaped_ = walk_.poll();
        return false;
    }

    Program& p_;
    builder::State& b_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;

  private:
    bool stopped()
    {
        status("finish");
        return false;
    }

    bool escaped_ = false;
};

class ZeroDurationChart : public FinishSymbolChart {
  public:
    explicit ZeroDurationChart(Program& p) : FinishSymbolChart(p, "ZeroDurationTasks") {}

    void run()
    {
        const bool walked = walktasks([&](const std::shared_ptr<platform::Task>& task) {
            newline();
            if (escapedbefore()) return false;
            if (!task || deeperthanlimit(*task) || !task->get("milestone").toBool() ||
                task->get("Summary").toBool()) {
                b_.currentrow -= 1;
                b_.currentline = b_.currentrow;
                return true;
            }
            putouttask(task);
            return true;
        });
        if (walked && b_.currentrow == 0) chart_.DisplayMessageBox("No zero duration tasks");
    }

  private:
    void putouttask(const std::shared_ptr<platform::Task>& task)
    {
        // The tag value is read only for a task that takes a line: a blank row's has none.
        const std::string tag = builder::tagvalue(p_, *task);
        cellsandlink(*task);
        const std::string text = fieldsymboltext(p_, *task, p_.wizard.finishtextfield);
        if (addsymbol(*task, "Finish", 3, text, tag + ",Finish")) {
            chart_.setsymbolproperty(b_.currentrow, 1, "SymbolHyperlink",
                                     Variant(task->get("hyperlinkaddress").toText()));
            long line = b_.currentrow;
            int symbol = 1;
            builder::setsymbolnotes(p_, *task, line, symbol);
        }
        startup::showstatus(p_, "(ESC to Cancel) Task:" + blanksigned(b_.currentrow));
        pageadvance();
        customtemplatesteps(task);
    }
};

class BaselineFinishChart : public FinishSymbolChart {
  public:
    explicit BaselineFinishChart(Program& p) : FinishSymbolChart(p, "TasksBaselinemilestones") {}

    void run()
    {
        walktasks([&](const std::shared_ptr<platform::Task>& task) {
            if (!task || deeperthanlimit(*task) || filteredout(p_, *task)) return true;
            newline();
            if (escapedbefore()) return false;
            putouttask(task);
            return true;
        });
        if (!baselinedrawn_) dropbaselinelegend();
    }

  private:
    // A plan without baselines shows no baseline finish: its legend keys none either.
    void dropbaselinelegend()
    {
        for (int item = 1; item <= 10; ++item) {
            const common::Variant symbol = chart_.getlegendproperty(item, "Symbol");
            if (!symbol.isNumber() || symbol.toLong() != kBaselineFinishSymbol) continue;
            chart_.setlegendtext(item, "", "");
            chart_.setlegendsymbology(item, 0, 0, 0);
        }
    }

    static constexpr int kBaselineFinishSymbol = 1;
    bool baselinedrawn_ = false;

    void putouttask(const std::shared_ptr<platform::Task>& task)
    {
        long line = b_.currentrow;
        builder::putouttaskcelltags(p_, line, *task);
        const std::string tag = builder::tagvalue(p_, *task);
        line = b_.currentrow;
        builder::PutOutColumnValues(p_, *task, line);
        const std::string hyperlink = task->get("hyperlinkaddress").toText();
        if (!hyperlink.empty()) chart_.SetTasklineHyperlink(b_.currentrow, hyperlink);
        int level = static_cast<int>(task->get("OutlineLevel").toDouble());
        line = b_.currentrow;
        // A summary keeps its indent and roll-up on a custom template too, where it gets no symbol.
        builder::setfixoutlinelevel(p_, line, level);
        if (!(custom() && task->get("Summary").toBool())) {
            const auto& w = p_.wizard;
            const std::string label = fieldsymboltext(p_, *task, w.starttextfield);
            const std::string finishtext = fieldsymboltext(p_, *task, w.finishtextfield);
            // Without a baseline symbol the finish symbol carries the line's label, so that a task
            // without a baseline is still named.
            if (addsymbol(*task, "baselinefinish", kBaselineFinishSymbol, label, tag + ",BaselineFinish")) {
                baselinedrawn_ = true;
                addsymbol(*task, "Finish", 2, finishtext, tag + ",Finish");
            } else if (label.empty() || finishtext.empty())
                addsymbol(*task, "Finish", 2, label.empty() ? finishtext : label, tag + ",Finish");
            else
                addsymbol(*task, "Finish", 2, label, tag + ",Finish", finishtext);
            startup::showstatus(p_, "(ESC to Cancel) Task:" + blanksigned(b_.currentrow) +
                                        " of: " + blanksigned(b_.numberofrows));
            pageadvance();
            customtemplatesteps(task);
        }
        builder::shadesingletask(p_, *task);
    }
};

} // namespace

void ZeroDurationTasks(Program& p)
{
    ZeroDurationChart(p).run();
}

void TasksBaselinemilestones(Program& p)
{
    BaselineFinishChart(p).run();
}

} // namespace chartfamilies
