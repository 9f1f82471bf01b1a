#include "chartfamilies/milestonecharts.h"

#include "builder/chartaccess.h"
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/indicators.h"
#include "builder/statuscells.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familysteps.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/formatting.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <optional>
#include <string>

namespace chartfamilies {

namespace {

using builder::chartof;
using builder::custom;

using common::Variant;

// What sets the three builders apart; the loop, the filters, the summary symbols, Esc and the
// failure handling are the same for all of them.
struct MilestoneRules {
    const char* procedure;
    bool setsnotesavailable; // task notes reach the symbols again even after an earlier failed read
    bool statuscell;         // "Complete", "Not Started" or "In Progress" in column 2
    bool rollsup;            // the finish symbol rolls up to the summary bar
    bool countsrows;         // the status count is numberofrows, not the entries of objtasks
    enum class Indicators { everyTask, customTemplateOnly, none } indicators;
    bool alldates; // the date comparison's seven symbols for an ordinary task
};

using Indicators = MilestoneRules::Indicators;
constexpr MilestoneRules finishDatesRules{"FinishDates",         true, false, true, false,
                                          Indicators::everyTask, false};
constexpr MilestoneRules finishPlusStatusRules{
    "FinishPlusStatus", false, true, false, true, Indicators::customTemplateOnly, false};
constexpr MilestoneRules manyDatesRules{"ManyDates", false, false, false, true, Indicators::none, true};

bool isNone(const std::string& field)
{
    return field == "none";
}

// The field's value as the symbol shows it; empty for "none". The field name is left in key form.
std::string symboltext(Program& p, platform::Task& task, std::string& field)
{
    const std::string value = fieldvalues::columnvalue(p, task, field).toText();
    return fieldvalues::formatcolumnvalue(p, value, field);
}

// A tag lower-cased and stripped of blanks as a whole.
std::string normalisedtag(const std::string& tagvalue, const char* word, const std::string& field = {})
{
    return fieldvalues::normalizefieldname(tagvalue + word + builder::nonetoblank(field));
}

// Adds a symbol at the task's date and its time of day, so that an hourly time scale shows it
// where the task's bar would be. A date that is not set ("NA") or cannot be read gives no symbol:
// the chart goes on with the task's other dates instead of stopping at the task. True when the
// symbol was added.
bool addsymbol(Program& p, platform::Task& task, const char* datefield, int toolbox, int c1, int c2,
               const std::string& text, const std::string& tag)
{
    const std::optional<common::DateTime> when = builder::taskdate(task, datefield);
    if (!when) return false;
    addDatedSymbol(p, p.builder.currentrow, *when, toolbox, c1, c2, text, tag);
    return true;
}

// Hyperlink and notes go on symbol 1 of the line, when the line has one.
void setfirstsymbolproperties(Program& p, platform::Task& task, const std::string& hyperlink)
{
    auto& b = p.builder;
    if (chartof(p).getnumberofsymbolsinline(b.currentrow).toDouble() < 1) return;
    chartof(p).setsymbolproperty(b.currentrow, 1, "SymbolHyperlink", Variant(hyperlink));
    long line = b.currentrow;
    int symbol = 1;
    builder::setsymbolnotes(p, task, line, symbol);
}

// A summary task: its start (labelled from the finish text field, or with its name) and its finish.
void putoutsummary(Program& p, platform::Task& task, const std::string& tagvalue, const std::string& text)
{
    std::string& field = p.wizard.finishtextfield;
    const bool none = isNone(field);
    const std::string starttext = none ? task.get("Name").toText() : text;
    const std::string starttag = none ? tagvalue + ",start,name" : normalisedtag(tagvalue, ",Start,", field);
    addsymbol(p, task, "start", 1, 1, 2, starttext, starttag);
    addsymbol(p, task, "Finish", 2, 0, 0, "", tagvalue + ",Finish");
}

// An ordinary task of the finish-date charts: one symbol at its finish, critical tasks apart.
void putoutfinish(Program& p, platform::Task& task, const std::string& tagvalue, const std::string& text,
                  const MilestoneRules& rules)
{
    auto& b = p.builder;
    std::string& field = p.wizard.finishtextfield;
    const std::string tag =
        isNone(field) ? tagvalue + ",finish,name" : normalisedtag(tagvalue, ",finish,", field);
    const int toolbox = task.get("Critical").toBool() ? 4 : 3;
    if (!addsymbol(p, task, "Finish", toolbox, 0, 0, text, tag)) return;
    chartof(p).setsymbolproperty(b.currentrow, 1, "SymbolHyperlink",
                                 Variant(task.get("hyperlinkaddress").toText()));
    if (rules.rollsup) chartof(p).setsymbolproperty(b.currentrow, 1, "RollUpToSummaryBar", Variant("On"));
    long line = b.currentrow;
    int symbol = 1;
    builder::setsymbolnotes(p, task, line, symbol);
}

// An ordinary task of the date comparison: each of its dates that is set, in a fixed order.
void putoutalldates(Program& p, platform::Task& task, const std::string& tagvalue,
                    const std::string& starttext, const std::string& finishtext)
{
    struct OtherDate {
        const char* field;
        int toolbox;
        const char* word;
    };
    static constexpr OtherDate otherdates[] = {{"baselinestart", 5, ",baselinestart"},
                                               {"baselinefinish", 6, ",baselinefinish"},
                                               {"actualstart", 7, ",actualstart"},
                                               {"Actualfinish", 8, ",actualfinish"},
                                               {"deadline", 9, ",deadline"}};
    auto& w = p.wizard;
    addsymbol(p, task, "start", 3, 0, 0, starttext, normalisedtag(tagvalue, ",start,", w.starttextfield));
    addsymbol(p, task, "Finish", 4, 0, 0, finishtext, normalisedtag(tagvalue, ",finish,", w.finishtextfield));
    setfirstsymbolproperties(p, task, task.get("hyperlinkaddress").toText());
    for (const OtherDate& date : otherdates)
        addsymbol(p, task, date.field, date.toolbox, 0, 0, "", normalisedtag(tagvalue, date.word));
}

// The line of one task: cells, hyperlink, cell tags, outline level, then its symbols.
void putouttaskline(Program& p, platform::Task& task, const MilestoneRules& rules)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = chartof(p);
    std::string tagvalue;
    if (!rules.alldates) tagvalue = builder::tagvalue(p, task);

    long line = b.currentrow;
    builder::PutOutColumnValues(p, task, line);
    if (rules.statuscell) chart.putcell(b.currentrow, 2, Variant(builder::finishstatusvalue(task)));
    const std::string hyperlink = task.get("hyperlinkaddress").toText();
    if (!hyperlink.empty()) chart.SetTasklineHyperlink(b.currentrow, hyperlink);
    line = b.currentrow;
    builder::putouttaskcelltags(p, line, task);
    line = b.currentrow;
    int level = static_cast<int>(task.get("OutlineLevel").toDouble());
    builder::setfixoutlinelevel(p, line, level);

    if (rules.alldates) {
        const std::string starttext = symboltext(p, task, w.starttextfield);
        const std::string finishtext = symboltext(p, task, w.finishtextfield);
        tagvalue = builder::tagvalue(p, task);
        if (task.get("Summary").toBool())
            putoutsummary(p, task, tagvalue, finishtext);
        else
            putoutalldates(p, task, tagvalue, starttext, finishtext);
        return;
    }
    const std::string text = symboltext(p, task, w.finishtextfield);
    if (task.get("Summary").toBool())
        putoutsummary(p, task, tagvalue, text);
    else
        putoutfinish(p, task, tagvalue, text, rules);
}

bool passesfilters(Program& p, platform::Task& task)
{
    if (task.get("OutlineLevel").toDouble() > p.wizard.maxoutlinelevel) return false;
    if (common::charCount(p.wizard.taskfilterfield) > 3 && !builder::GetSelectFlag(p, &task).toBool())
        return false;
    return true;
}

void showtaskstatus(Program& p, const MilestoneRules& rules)
{
    auto& b = p.builder;
    const long count = rules.countsrows ? b.numberofrows : b.objtasks->count();
    startup::showstatus(p, "(ESC to Cancel) Task: " + std::to_string(b.currentrow) +
                               " of:  " + std::to_string(count));
}

// One line per selected task. Esc stops the loop at the next task that passes the filters, a
// failure after its message; either way the driver keeps the lines already put out.
void putoutmilestones(Program& p, const MilestoneRules& rules)
{
    auto& b = p.builder;
    p.startup.statustext = "start";
    startup::setcurrentfunction(p, rules.procedure);
    try {
        if (rules.setsnotesavailable) p.fields.notesavailable = true;
        if (custom(p) && b.linesperpage > 3 && b.linesperpage < 300)
            chartof(p).setlinesperpage(Variant(b.linesperpage));
        if (!b.objtasks) return;
        for (const std::shared_ptr<platform::Task>& task : *b.objtasks) {
            if (!task || !passesfilters(p, *task)) continue;
            b.currentrow += 1;
            b.currentline = b.currentrow;
            if (b.escapepressed) {
                p.startup.statustext = "finish";
                return;
            }
            b.escapeanswer = chartof(p).CheckForEscapeKey().toText();
            b.escapepressed = b.escapeanswer == "TRUE";

            putouttaskline(p, *task, rules);

            showtaskstatus(p, rules);
            startup::checkpagebreak(p);
            b.objtask = task;
            if (rules.indicators == Indicators::everyTask ||
                (rules.indicators == Indicators::customTemplateOnly && custom(p)))
                builder::PutOutIndicatorStuff(p);
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
    }
}

} // namespace

void FinishDates(Program& p)
{
    putoutmilestones(p, finishDatesRules);
}

void FinishPlusStatus(Program& p)
{
    putoutmilestones(p, finishPlusStatusRules);
}

void ManyDates(Program& p)
{
    putoutmilestones(p, manyDatesRules);
}

} // namespace chartfamilies
