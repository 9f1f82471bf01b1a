// The colour-coded rollup charts: every selected task on a line with its name; a summary task's
// line twice as tall and without a symbol heads the tasks below it, every other task gets a
// coloured bar labelled with its outline level and name on its line's middle. Each task has a
// line of its own, so bars set on three levels in turn stood staggered against the rows, every
// third one high and the next low, and read with the line beside.
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "chartfamilies/pagefitting.h"
#include "chartfamilies/palettes.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <memory>

namespace chartfamilies {

namespace {

using common::DateTime;
using common::Variant;

// The light palette's own colours: its entries 14 to 20 repeat 1 to 7.
constexpr long distinctColours = 13;
constexpr int middleLevel = 0;
// A task line whose label stands above or below its bar: room for the bar on any of the three
// levels with its label, so that a page holds as many lines as fit.
constexpr double textlineheight = 0.7;

class ColorCodedRollup {
  public:
    explicit ColorCodedRollup(Program& p) : p_(p), b_(p.builder), chart_(*p.builder.objdrayline), walk_(p) {}

    void run()
    {
        startup::setcurrentfunction(p_, "ColorCodedTaskRollup");
        // Not trapped here: a chart whose page cannot be read goes to the driver's error handling.
        const double height = chart_.getscheduleheight().toDouble();
        b_.linesperpage = std::max(1L, static_cast<long>(chart_.getlinesperpage().toDouble()));
        summaryheight_ = 2 * height / static_cast<double>(b_.linesperpage);
        chart_.settoolboxsymbolproperty(4, "Type", Variant(49));
        chart_.settoolboxsymbolproperty(5, "Type", Variant(49));
        chart_.settoolboxsymbolproperty(5, "Special", Variant("Normal"));

        status("start");
        reportingErrors(p_, [&] {
            openWalk(p_, "ColorCodedTaskRollup");
            p_.wizard.maxoutlinelevel = 2;
            b_.currentrow = 0;
            walk();
        });
        reportingErrors(p_, [&] { closescatterpage(p_, textlineheight); });
        status("finish");
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }

    void walk()
    {
        walk_.eachentry(*selectedTasks(p_), [&](const std::shared_ptr<platform::Task>& task) {
            if (!task) return true;
            b_.currentrow += 1;
            // Kept with the line, so that a message names the line being built.
            b_.currentline = b_.currentrow;
            if (escaped_) return false;
            // The filter leaves a task out, as on every other summary chart.
            if (filteredout(p_, *task)) {
                b_.currentrow -= 1;
                return true;
            }
            putouttask(*task);
            return true;
        });
    }

    // The light palette run through task by task, over its distinct colours.
    long nextcolour()
    {
        colourturn_ = colourturn_ >= distinctColours ? 1 : colourturn_ + 1;
        return lightpalette(colourturn_);
    }

    void putouttask(platform::Task& task)
    {
        long line = b_.currentrow;
        const DateTime finish = taskdatetime(task, "Finish");
        const int hour = hourof(finish), minute = minuteof(finish);
        const int outline = static_cast<int>(task.get("OutlineLevel").toDouble());
        if (task.get("Summary").toBool()) {
            chart_.settasklineheight(line, summaryheight_);
        } else {
            const DateTime start = taskdatetime(task, "start");
            const long uniqueid = task.get("UniqueID").toLong();
            chart_.AddSymbol(line, Variant(builder::datetext(p_, start)), 3, 2, 2, 0, 0, 0, 8, minute,
                             "(" + blanksigned(outline) + ") " + task.get("Name").toText(), "", "",
                             uniqueidtag(uniqueid, ",Start"));
            chart_.AddSymbol(line, Variant(builder::datetext(p_, finish)), 4, 0, 0, 0, 0, 0, hour, minute, "",
                             "", "", uniqueidtag(uniqueid, ",Finish"));
            const Variant colour(nextcolour());
            chart_.setsymbolproperty(line, 1, "Connector1Color", colour);
            chart_.setsymbolproperty(line, 1, "SymbolColor", colour);
            chart_.setsymbolproperty(line, 2, "SymbolColor", colour);
            chart_.setsymbolproperty(line, 1, "VerticalLevel", Variant(middleLevel));
            chart_.setsymbolproperty(line, 2, "VerticalLevel", Variant(middleLevel));
        }

        escaped_ = walk_.poll();
        builder::putouttaskcelltags(p_, line, task);
        chart_.putcell(line, 1, task.get("Name"));
        if (outline > 0) chart_.setoutlinelevel(line, outline);
        startup::showstatus(p_, "(ESC to Cancel) Task:" + blanksigned(b_.currentrow));
        followPage(p_);
    }

    Program& p_;
    builder::State& b_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
    double summaryheight_ = 0;
    long colourturn_ = 0; // light palette entry of the last ordinary task
    bool escaped_ = false;
};

} // namespace

void ColorCodedTaskRollup(Program& p)
{
    ColorCodedRollup(p).run();
}

} // namespace chartfamilies
