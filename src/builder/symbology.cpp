#include "builder/symbology.h"

#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/specialbars.h"
#include "builder/taskline.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/formatting.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/palette.h"

#include <array>
#include <optional>

namespace builder {

namespace {

using common::DateTime;

// The symbols of the line being drawn, with the hour and minute last passed to the chart.
struct LineSymbols {
    Program& p;
    long line;
    int lasthour = 0;
    int lastminute = 0;

    void add(DateTime when, int toolbox, int c1, int c2, int c3, int c4, int c5, int hour, int minute,
             const std::string& text, const std::string& tag)
    {
        p.builder.objdrayline->AddSymbol(line, datetext(p, when), toolbox, c1, c2, c3, c4, c5, hour, minute,
                                         text, "", "", tag);
        lasthour = hour;
        lastminute = minute;
    }
    // A symbol at the date's own hour and minute.
    void addat(DateTime when, int toolbox, int c1, int c2, int c3, int c4, int c5, const std::string& text,
               const std::string& tag)
    {
        add(when, toolbox, c1, c2, c3, c4, c5, common::hourOf(when), common::minuteOf(when), text, tag);
    }
    int count() { return common::clng(p.builder.objdrayline->getnumberofsymbolsinline(line)); }
    void set(int symbol, const std::string& name, const common::Variant& value,
             const common::Variant& slot = {})
    {
        p.builder.objdrayline->setsymbolproperty(line, symbol, name, value, slot);
    }
};

bool taskflag(platform::Task& task, const char* name)
{
    return task.get(name).toBool();
}

// A symbol text from a field choice: empty for "none" and for "NA".
std::string symboltext(Program& p, platform::Task& task, std::string& field, bool keepna)
{
    if (field == "none") return {};
    std::string value = fieldvalues::columnvalue(p, task, field).toText();
    std::string text = fieldvalues::formatcolumnvalue(p, value, field);
    if (text == "NA" && !keepna) return {};
    return text;
}

std::string normalisedtag(const std::string& tagvalue, const char* word, const std::string& textfield)
{
    return fieldvalues::normalizefieldname(tagvalue + word + nonetoblank(textfield));
}

std::string trimmedtag(const std::string& tagvalue, const std::string& word)
{
    return common::trim(tagvalue + word);
}

// The dates every row kind reads.
struct TaskDates {
    std::optional<DateTime> start, finish, baselinestart, baselinefinish;
};

// The line's tag value and symbol texts.
void preparerow(Program& p, platform::Task& task, bool keepna)
{
    auto& b = p.builder;
    b.linetagvalue = tagvalue(p, task);
    b.symbolstarttext = symboltext(p, task, p.wizard.starttextfield, keepna);
    b.symbolfinishtext = symboltext(p, task, p.wizard.finishtextfield, keepna);
}

// The optional date symbols of the step-by-step Gantt chart.
void putoutoptionalsymbols(Program& p, platform::Task& task, LineSymbols& symbols)
{
    auto& w = p.wizard;
    // A first symbol of a pair left unused switches off its second symbol and the pair's bar.
    if (w.ganttoptionalsymbols1 == "none") {
        w.ganttoptionalsymbols2 = "none";
        w.optionalconnector1 = 0;
    }
    if (w.ganttoptionalsymbols3 == "none") {
        w.ganttoptionalsymbols4 = "none";
        w.optionalconnector2 = 0;
    }
    std::array<std::string*, 4> fields{&w.ganttoptionalsymbols1, &w.ganttoptionalsymbols2,
                                       &w.ganttoptionalsymbols3, &w.ganttoptionalsymbols4};
    std::array<int*, 4> types{&w.ganttoptionalsymbols1type, &w.ganttoptionalsymbols2type,
                              &w.ganttoptionalsymbols3type, &w.ganttoptionalsymbols4type};
    for (int* type : types)
        if (*type < 0) *type = 1;
    if (w.optionalconnector1 < 0) w.optionalconnector1 = 1;

    // A value that is no date (NA, or a field that holds no date) gives no symbol.
    std::array<std::optional<DateTime>, 4> values;
    for (size_t n = 0; n < 4; ++n)
        if (*fields[n] != "none") values[n] = chartdate(p, fieldvalues::columnvalue(p, task, *fields[n]));

    auto addoptional = [&](size_t n, int connector, int endindex) {
        symbols.add(*values[n], *types[n], connector, endindex, 0, 0, 0, symbols.lasthour, symbols.lastminute,
                    "", trimmedtag(p.builder.linetagvalue, "," + *fields[n]));
    };
    auto putoutpair = [&](size_t first, int connector) {
        size_t second = first + 1;
        if (connector > 0 && values[first] && values[second]) {
            int endindex = symbols.count() + 2;
            addoptional(first, connector, endindex);
            addoptional(second, 0, 0);
            return;
        }
        if (values[first]) addoptional(first, 0, 0);
        if (values[second]) addoptional(second, 0, 0);
    };
    // A pair's bar is drawn only when its box in the optional symbols dialog is ticked, as the box
    // says; the legend lists it by the same box.
    putoutpair(0, w.ganttshowoptionalbar1 == 1 ? w.optionalconnector1 : 0);
    putoutpair(2, w.ganttshowoptionalbar2 == 1 ? w.optionalconnector2 : 0);
}

void putoutmilestonerow(Program& p, platform::Task& task, LineSymbols& symbols, const TaskDates& dates)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    p.startup.statustext = "milestone";
    // A milestone whose finish text is empty carries the start text itself, so that it is named
    // whether its baseline symbol is drawn or not; the baseline symbol then gets none.
    const bool ownlabel = !common::trim(b.symbolfinishtext).empty();
    const std::string milestonetext = ownlabel ? b.symbolfinishtext : b.symbolstarttext;
    if (dates.start) {
        auto latefinish = taskdate(task, "lateFinish");
        // The bar to the late-finish symbol is drawn only together with that symbol.
        bool withlatefinish = w.showlatefinish == 1 && latefinish && latefinish != dates.finish;
        symbols.addat(*dates.start, 7, withlatefinish ? 5 : 0, withlatefinish ? 2 : 0, 0, 0, 0, milestonetext,
                      normalisedtag(b.linetagvalue, ",Start,", w.finishtextfield));
        if (withlatefinish) {
            symbols.addat(*latefinish, 9, 0, 0, 1, 0, 0, "", trimmedtag(b.linetagvalue, ",LateFinish"));
            widendaterange(p, std::nullopt, latefinish);
        }
        if (taskflag(task, "Critical") && w.colorcriticalred == 1) {
            symbols.set(1, "Symboltype", 15);
            symbols.set(1, "HorizontalConnectorType", 7);
            int count = symbols.count();
            for (int i = 1; i <= count; ++i)
                symbols.set(i, "VerticalConnectorType", 2, 1);
        }
    }
    if (w.bshowbaseline == 1 && dates.baselinestart)
        symbols.addat(*dates.baselinestart, 8, 0, 0, 0, 0, 0,
                      ownlabel || !dates.start ? b.symbolstarttext : std::string(),
                      trimmedtag(b.linetagvalue, ",BaselineStart"));
    setlinepercentcomplete(p, task);
}

// Returns false when the task has no start or finish: such a line gets nothing more.
bool putoutordinaryrow(Program& p, platform::Task& task, LineSymbols& symbols, const TaskDates& dates)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    if (!dates.start || !dates.finish) return false;
    p.startup.statustext = "non-summary";
    symbols.addat(*dates.start, 3, 2, b.linesymbolcount + 2, 0, 0, 1, b.symbolstarttext,
                  normalisedtag(b.linetagvalue, ",Start,", w.starttextfield));
    b.linesymbolcount += 1;

    // An ordinary task gets its late finish as a milestone does: a symbol joined to the finish by
    // connector 5, for as long as the mode is on.
    auto latefinish = w.showlatefinish == 1 ? taskdate(task, "lateFinish") : std::nullopt;
    bool withlatefinish = latefinish && latefinish != dates.finish;
    symbols.addat(*dates.finish, 4, 5, withlatefinish ? b.linesymbolcount + 2 : 0, 1, 0, 1,
                  b.symbolfinishtext, normalisedtag(b.linetagvalue, ",Finish,", w.finishtextfield));
    b.linesymbolcount += 1;
    if (withlatefinish) {
        symbols.addat(*latefinish, 9, 0, 0, 1, 0, 0, "", trimmedtag(b.linetagvalue, ",LateFinish"));
        b.linesymbolcount += 1;
        widendaterange(p, std::nullopt, latefinish);
    }

    if (taskflag(task, "Critical")) {
        symbols.set(1, "VerticalConnectorType", 2, 1);
        symbols.set(2, "VerticalConnectorType", 2, 1);
        if (w.colorcriticalred != 0) {
            symbols.set(1, "Symboltype", 15);
            symbols.set(2, "Symboltype", 15);
            symbols.set(1, "HorizontalConnectorType", 8);
            symbols.set(2, "HorizontalConnectorType", 8);
        }
    }

    // The baseline bar needs both of its dates.
    if (w.bshowbaseline == 1 && dates.baselinestart && dates.baselinefinish) {
        symbols.addat(*dates.baselinestart, 5, 3, b.linesymbolcount + 2, 0, 0, 0, "",
                      trimmedtag(b.linetagvalue, ",BaselineStart"));
        b.linesymbolcount += 1;
        symbols.addat(*dates.baselinefinish, 6, 0, 0, 0, 0, 0, "",
                      trimmedtag(b.linetagvalue, ",BaselineFinish"));
        b.linesymbolcount += 1;
    }
    return true;
}

void putoutsummaryrow(Program& p, LineSymbols& symbols, const TaskDates& dates)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    b.linesymbolcount = 0;
    if (w.bshowsummary != 1 || !dates.start || !dates.finish) return;
    b.objdrayline->SetSummaryBarDisplay(0);
    symbols.addat(*dates.start, 1, 1, 2, 2, 0, 1, b.symbolstarttext,
                  normalisedtag(b.linetagvalue, ",Start,", w.starttextfield));
    symbols.addat(*dates.finish, 2, 2, 0, 1, 0, 1, b.symbolfinishtext,
                  normalisedtag(b.linetagvalue, ",Finish,", w.finishtextfield));
    b.linesymbolcount = 2;
    if (w.bshowbaseline != 1) return;
    int count = symbols.count();
    b.linesymbolcount = count;
    if (dates.baselinestart && dates.baselinefinish) {
        symbols.addat(*dates.baselinestart, 11, 6, count + 2, 0, 0, 0, "",
                      trimmedtag(b.linetagvalue, ",BaselineStart"));
        b.linesymbolcount += 1;
        symbols.addat(*dates.baselinefinish, 12, 0, 0, 0, 0, 0, "",
                      trimmedtag(b.linetagvalue, ",BaselineFinish"));
        b.linesymbolcount += 1;
    }
}

// The task's hyperlink goes to its finish symbol (symbol 2 of a task or summary bar), its notes to
// the line's first symbol, whatever style the symbols were given.
void putouthyperlinkandnotes(Program& p, platform::Task& task, LineSymbols& symbols)
{
    auto& b = p.builder;
    if (b.linesymbolcount < 2) return;
    symbols.set(2, "SymbolHyperlink", task.get("hyperlinkaddress").toText());
    long line = b.currentline;
    int first = 1;
    setsymbolnotes(p, task, line, first);
}

} // namespace

void PutOutSingleRowOfSymbology(Program& p, platform::Task& task, long& tasknumber)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    if (w.minortypestring == "baselineplusactualswithstatus") {
        PutOutSingleRowOfSymbologyBCC(p, task, tasknumber);
        p.startup.statustext = "finish";
        return;
    }
    p.startup.statustext = "start, taskno: " + common::str(static_cast<double>(tasknumber));
    bool summary = false;
    try {
        summary = taskflag(task, "Summary");
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
        return;
    }
    if (w.minortypestring == "schedulevariance" && summary) {
        p.startup.statustext = "finish";
        return;
    }

    LineSymbols symbols{p, b.currentline};
    // From here on an error ends the row quietly; what was drawn stays.
    common::ignoringErrors([&] {
        preparerow(p, task, false);
        TaskDates dates{taskdate(task, "start"), taskdate(task, "Finish"), taskdate(task, "baselinestart"),
                        taskdate(task, "baselinefinish")};
        bool rolledup = summary && common::cint(task.get("OutlineLevel")) < w.maxoutlinelevel &&
                        w.minortypestring != "slippingtasks";
        if (!rolledup) widendaterange(p, dates.start, dates.finish);

        if (summary) {
            putoutsummaryrow(p, symbols, dates);
            putouthyperlinkandnotes(p, task, symbols);
            setlinepercentcomplete(p, task);
        } else if (taskflag(task, "milestone")) {
            putoutmilestonerow(p, task, symbols, dates);
        } else {
            if (!putoutordinaryrow(p, task, symbols, dates)) return;
            putouthyperlinkandnotes(p, task, symbols);
            setlinepercentcomplete(p, task);
        }
        if (w.minortypestring == "ganttstepbystep") putoutoptionalsymbols(p, task, symbols);
    });
    p.startup.statustext = "finish";
}

void PutOutSingleRowOfSymbologyBCC(Program& p, platform::Task& task, long& tasknumber)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    p.startup.statustext = "start, taskno: " + common::str(static_cast<double>(tasknumber));
    LineSymbols symbols{p, b.currentline};
    // This row reports nothing: an error ends it quietly.
    common::ignoringErrors([&] {
        b.objdrayline->setsymbolfilltostatus("on");
        b.objdrayline->setconnectorfilltostatus("on");
        bool summary = taskflag(task, "Summary");
        if (summary && (common::cint(task.get("OutlineLevel")) < w.maxoutlinelevel || w.bshowsummary == 0))
            return;
        preparerow(p, task, true);
        TaskDates dates{taskdate(task, "start"), taskdate(task, "Finish"), taskdate(task, "baselinestart"),
                        taskdate(task, "baselinefinish")};
        widendaterange(p, dates.start, dates.finish);

        long black = 18;
        if (dates.start && dates.finish) {
            symbols.addat(*dates.start, 3, 2, b.linesymbolcount + 2, 0, 0, 1, b.symbolstarttext,
                          normalisedtag(b.linetagvalue, ",Start,", w.starttextfield));
            b.linesymbolcount += 1;
            if (taskdate(task, "actualstart"))
                symbols.set(symbols.count(), "SymbolColor", startup::colorfromindex(black));
            // The late-finish bar ends at a late-finish symbol of its own, as on the ordinary row;
            // without one it would run back to whatever symbol came third.
            auto latefinish = w.showlatefinish == 1 ? taskdate(task, "lateFinish") : std::nullopt;
            bool withlatefinish = latefinish && latefinish != dates.finish;
            symbols.addat(*dates.finish, 4, 5, withlatefinish ? b.linesymbolcount + 2 : 0, 1, 0, 1,
                          b.symbolfinishtext, normalisedtag(b.linetagvalue, ",Finish,", w.finishtextfield));
            b.linesymbolcount += 1;
            if (common::cdbl(task.get("percentcomplete")) == 100)
                symbols.set(symbols.count(), "SymbolColor", startup::colorfromindex(black));
            if (withlatefinish) {
                symbols.addat(*latefinish, 9, 0, 0, 1, 0, 0, "", trimmedtag(b.linetagvalue, ",LateFinish"));
                b.linesymbolcount += 1;
                widendaterange(p, std::nullopt, latefinish);
            }
        }

        int count = symbols.count();
        int baselinestartindex = 0;
        if (dates.baselinestart && dates.baselinefinish) {
            symbols.addat(*dates.baselinestart, 11, 6, count + 2, 0, 0, 0, "",
                          trimmedtag(b.linetagvalue, ",BaselineStart"));
            baselinestartindex = count + 1;
            symbols.addat(*dates.baselinefinish, 12, 0, 0, 0, 0, 0, "",
                          trimmedtag(b.linetagvalue, ",BaselineFinish"));
        }
        if (auto finish5 = taskdate(task, "Finish5")) {
            symbols.addat(*finish5, 16, 0, 0, 0, 0, 0, "", trimmedtag(b.linetagvalue, ",finish5"));
            // The second bar runs from the baseline start, when the line has one.
            if (baselinestartindex > 0) {
                int last = symbols.count();
                symbols.set(baselinestartindex, "HorizontalConnection", last, 2);
                symbols.set(baselinestartindex, "HorizontalConnectortype", 7, 2);
            }
        }
        setlinepercentcomplete(p, task);
    });
    p.startup.statustext = "finish";
}

} // namespace builder
