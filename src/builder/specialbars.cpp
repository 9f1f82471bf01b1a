/*
 * Draws one task at a time onto the chart: percent-complete shading, road-map bars, the finish and
 * baseline-finish pair, and the index-driven bar. The shading, road-map and finish-pair functions
 * work on the builder's `currentline`, so it must stand on the task's line before they are called.
 * The index bar takes its line from its argument instead, and its mode and field from the settings
 * `readspibarsettings` stores. Tasks lacking the dates or values a drawing needs are left undrawn
 * or unchanged.
 */
#include "builder/specialbars.h"

#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"

#include <optional>

namespace builder {

namespace {

using common::DateTime;

// The road-map and ahead/behind symbols keep their texts beside the symbol.
void settextpositions(Program& p)
{
    common::ignoringErrors([&] {
        p.builder.objdrayline->settoolboxsymbolproperty(1, "TextPosition", 10);
        p.builder.objdrayline->settoolboxsymbolproperty(2, "TextPosition", 13);
    });
}

} // namespace

// Works on the builder's current task; with none set, only the status text changes.
void DraySetPercentComplete(Program& p)
{
    p.startup.statustext = "percent complete";
    if (p.builder.objtask) setlinepercentcomplete(p, *p.builder.objtask);
}

void setlinepercentcomplete(Program& p, platform::Task& task)
{
    auto& b = p.builder;
    p.startup.statustext = "percent complete";
    double percent = common::cdbl(task.get("percentcomplete"));
    // A percentage outside 0 to 100 leaves the line's shading as it was.
    if (percent < 0 || percent > 100) return;
    auto& chart = *b.objdrayline;
    long symbols = common::clng(chart.getnumberofsymbolsinline(b.currentline));
    // Positive when the task starts after the chart's current date; it stays 0 when either date is
    // missing, so such a task is not taken for a future one.
    long daystostart = 0;
    auto current = chartdate(p, chart.getcurrentdate());
    auto start = taskdate(task, "start");
    if (current && start) daystostart = common::daysBetween(*current, *start);
    if (percent <= 0 && daystostart > 0) return; // not started, and starts after the current date
    // A task at 0 percent whose start has come still gets a mark: started three days ago,
    // `daystostart` is -3, the return above is passed and 0.001 is set.
    if (percent < 0.001) percent = 0.001;
    if (symbols > 0) chart.setpercentcomplete(b.currentline, percent);
}

void PutOutRoadMap(Program& p, platform::Task& task, long& tasknumber)
{
    auto& b = p.builder;
    p.startup.statustext = "start, taskno: " + common::str(static_cast<double>(tasknumber));
    // Errors after the task is taken end the drawing quietly.
    common::ignoringErrors([&] {
        // Set before the dates are checked, so an undated task also leaves its tag in the builder.
        b.linetagvalue = tagvalue(p, task);
        auto start = taskdate(task, "start");
        auto finish = taskdate(task, "Finish");
        bool summary = task.get("Summary").toBool();
        // Summaries above the deepest charted level do not stretch the date range: with
        // `maxoutlinelevel` 3, a level 2 summary is skipped while a level 3 summary counts.
        if (!(summary && common::cint(task.get("OutlineLevel")) < p.wizard.maxoutlinelevel))
            widendaterange(p, start, finish);
        // Leaves only the lambda; the text positions below are still set.
        if (!start || !finish) return;
        p.startup.statustext = "non-summary";
        std::string name = "  " + task.get("Name").toText() + "  ";
        auto& chart = *b.objdrayline;
        long line = b.currentline;
        auto add = [&](DateTime when, int toolbox, int connector, int endindex, const std::string& text,
                       const std::string& word) {
            chart.AddSymbol(line, datetext(p, when), toolbox, connector, endindex, 0, 0, 1, 12, 0, text, "",
                            "", b.linetagvalue + word);
        };
        // The order of the four calls matters: the end indices 2 and 4 match the second and fourth
        // symbols added, each the finish of the start before it.
        if (summary) {
            // The summary bar runs from the start to the finish, as a task's bar does.
            add(*start, 1, 1, 2, name, ",start,name");
            add(*finish, 2, 0, 0, "", ",finish");
            add(*start, 9, 6, 4, " ", ",start");
            add(*finish, 10, 0, 0, "", ",finish");
        } else {
            add(*start, 3, 2, 2, name, ",start,name");
            add(*finish, 4, 0, 0, "", ",finish");
            add(*start, 9, 5, 4, " ", ",start");
            add(*finish, 9, 0, 0, "", ",finish");
        }
        // Sorting waits until all four symbols are on the line, since the end indices follow the
        // order of adding.
        chart.sortsymbols(line);
    });
    settextpositions(p);
    p.startup.statustext = "finish";
}

void PutOutAheadBehind(Program& p, platform::Task& task, long& tasknumber)
{
    auto& b = p.builder;
    p.startup.statustext = "start, taskno: " + common::str(static_cast<double>(tasknumber));
    // Errors end the drawing quietly; these symbols carry no tag.
    common::ignoringErrors([&] {
        auto start = taskdate(task, "start");
        auto finish = taskdate(task, "Finish");
        widendaterange(p, start, finish);
        // A missing start also stops the drawing, although only finishes are placed.
        if (!start || !finish) return;
        p.startup.statustext = "non-summary";
        auto& chart = *b.objdrayline;
        chart.AddSymbol(b.currentline, datetext(p, *finish), 2, 1, 0, 0, 0, 1, 12, 0, "", "", "");
        // Without a baseline finish the line keeps the single finish symbol.
        if (auto baselinefinish = taskdate(task, "baselinefinish"))
            chart.AddSymbol(b.currentline, datetext(p, *baselinefinish), 1, 1, 0, 0, 0, 1, 12, 0, "", "", "");
    });
    settextpositions(p);
    p.startup.statustext = "finish";
}

void readspibarsettings(Program& p)
{
    // The text "date" makes `PutOutSPIPercentageBar` move symbols; any other value makes it shade
    // by a factor.
    p.builder.spibartype = startup::getregistrysetting(p, "spibartype", "number").toText();
    p.builder.spibarstring = startup::getregistrysetting(p, "spibarstring", "spi").toText();
}

bool spipercentagebarchart(const std::string& typekey)
{
    return typekey == "evspipercentagebar" || typekey == "spipercentagebar";
}

// `tasknumber` serves as the chart line here, not `currentline`.
void PutOutSPIPercentageBar(Program& p, platform::Task& task, long& tasknumber, bool percent, bool figures)
{
    auto& b = p.builder;
    p.startup.statustext = "start, taskno: " + common::str(static_cast<double>(tasknumber));
    try {
        if (b.spibartype != "date") {
            std::string field = b.spibarstring; // the stored choice stays as the user wrote it
            // The field's value is the factor on the elapsed share: 5 of 10 days elapsed at 0.8
            // gives an expected 40 percent.
            const common::Variant value = fieldvalues::columnvalue(p, task, field);
            // A task without an index (no planned value yet) expects nothing of its bar.
            if (!(value.isText() && common::trim(value.text()).empty()))
                setexpectedpercentcomplete(p, tasknumber, common::cdbl(value), percent, figures);
        } else if (percent) {
            // The date form writes no figures, so a refresh of figures alone skips it.
            putoutspipercentagebardate(p, task, tasknumber);
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

// Errors here are reported by the handler in `PutOutSPIPercentageBar`.
void putoutspipercentagebardate(Program& p, platform::Task& task, long& line)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    long symbols = common::clng(chart.getnumberofsymbolsinline(line));
    if (symbols < 1) return;
    std::string field = b.spibarstring;
    common::Variant value = fieldvalues::columnvalue(p, task, field);
    // "NA" in any letter case means there is no date to show, so the symbols stay where they are.
    if (common::lcase(value.toText()) == "na") return;
    // Symbols count from 1, and every one of type 32 on the line moves to the same date; the
    // others keep theirs.
    for (int i = 1; i <= symbols; ++i)
        if (common::clng(chart.getsymbolproperty(line, i, "symboltype")) == 32)
            chart.setsymbolproperty(line, i, "date", value);
}

} // namespace builder
