/*
 * Works out the cells that the stoplight chart types show for a task, and sets up the stoplight
 * column with its legend. For a task line, the chart type selects which values are read; small
 * rule functions without side effects turn them into letters or numbers, which are then written to
 * the chart. The column set-up is a separate path: it checks the stoplight kind, claims a free
 * column, ties the numbers 1 to 3 to toolbox symbols and words the legend to match. Task values
 * arrive as variants, so helpers settle how text and numbers count before a rule is applied.
 */
#include "builder/indicators.h"

#include "builder/columns.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"

#include <array>

namespace builder {

namespace {

using common::Variant;

// Toolbox symbols that show the stoplight numbers 1, 2 and 3.
constexpr std::array<int, 3> stoplightSymbols = {19, 20, 21};
// Legend items that explain them, in the same order.
constexpr std::array<int, 3> stoplightLegendItems = stoplightlegenditems;

// The number 2 and the text "2" both match 2. Text that is not numeric matches no value, so
// callers treat such a status as none of the known ones.
bool statusIs(const Variant& status, int value)
{
    if (status.isNumber()) return status.toDouble() == value;
    if (status.isText() && common::isNumeric(status.text())) return common::val(status.text()) == value;
    return false;
}

// Anything that is not a number or numeric text counts as 0, so an unreadable percent complete is
// taken as not complete instead of raising an error.
double numberOf(const Variant& value)
{
    if (value.isNumber()) return value.toDouble();
    if (value.isText() && common::isNumeric(value.text())) return common::val(value.text());
    return 0;
}

// No variance counts as OK here, although costvarianceletter gives it a letter of its own.
bool costOK(double costvariance)
{
    return !(costvariance > 0);
}

// Only status 2 fails the test; an unknown or unreadable status passes as on schedule.
bool scheduleOK(const Variant& status)
{
    return !statusIs(status, 2);
}

// One legend entry in two parts: the left-hand name with its operator, then what it is compared
// with, such as "Cost<" and "Budget".
struct LegendText {
    std::string text1;
    std::string text2;
};

// The legend says what the cells of the stoplight column hold (statuscells.h): number 1, 2 and 3
// for the kind's comparison, each shown by its toolbox symbol.
std::array<LegendText, 3> legendtexts(const Program& p, const std::string& kind)
{
    const auto& w = p.wizard;
    if (kind == "singlenumber")
        return {{{w.stoplight1 + "<", "0"}, {w.stoplight1 + ">", "0 and < 1"}, {w.stoplight1 + ">=", "1"}}};
    if (kind == "comparetwodatecolumns")
        // 1 when the second date is earlier than the first, 3 when it is later.
        return {{{w.stoplight2 + ">", w.stoplight3},
                 {w.stoplight2 + "=", w.stoplight3},
                 {w.stoplight2 + "<", w.stoplight3}}};
    // Reached by any kind not matched above. setupstoplightcolumn admits just three kinds, so on
    // that path this is the comparison of two number columns.
    return {{{w.stoplight4 + "<", w.stoplight5},
             {w.stoplight4 + "=", w.stoplight5},
             {w.stoplight4 + ">", w.stoplight5}}};
}

} // namespace

// Stricter than numberOf: even numeric text such as "12" counts as 0 and so leads to the letter
// "Y".
double costvariancevalue(const Variant& value)
{
    if (value.isText()) return 0;
    return value.toDouble();
}

std::string costvarianceletter(double costvariance)
{
    // Zero is tested exactly, so a variance of 0.01 already gives "R".
    if (costvariance == 0) return "Y";
    return costvariance > 0 ? "R" : "G";
}

std::string progressletter(double percentcomplete, const Variant& status)
{
    // Completion is tested first: a finished task shows "C" even with status 2, while 99.5 percent
    // is not yet complete.
    if (percentcomplete == 100) return "C";
    return statusIs(status, 2) ? "L" : "O";
}

std::string costandschedulenumber(double costvariance, const Variant& status, double percentcomplete)
{
    // Completion outranks both checks. Below 100 percent, a variance of 50 with status 2 gives
    // "3", and a variance of 0 with status 2 gives "2".
    if (percentcomplete == 100) return "4";
    const bool cost = costOK(costvariance);
    const bool schedule = scheduleOK(status);
    if (cost && schedule) return "1";
    if (!cost && !schedule) return "3";
    return "2";
}

// The known statuses come back as numbers even when they arrive as text, so "1" becomes 1, while a
// status outside 0 to 3 keeps its own type.
Variant statusstoplightvalue(const Variant& status)
{
    if (statusIs(status, 1)) return Variant(1);
    if (statusIs(status, 0)) return Variant(4);
    if (statusIs(status, 2)) return Variant(2);
    if (statusIs(status, 3)) return Variant(3);
    return status;
}

// In each branch the task's values are read before the first cell is written, so a failing read
// leaves the line's cells as they were.
void putoutspecialindicatorcolumns(Program& p, platform::Task& task, long& line)
{
    auto& b = p.builder;
    const std::string& key = p.wizard.minortypestring;
    if (key == "stoplightindicators") {
        const double cv = costvariancevalue(task.get("costvariance"));
        const Variant status = task.get("Status");
        const double percent = numberOf(task.get("percentcomplete"));
        b.objdrayline->putcell(b.currentline, 11, Variant(costvarianceletter(cv)));
        b.objdrayline->putcell(b.currentline, 13, Variant(progressletter(percent, status)));
    } else if (key == "costandschedulestoplight") {
        const double cv = costvariancevalue(task.get("costvariance"));
        const Variant status = task.get("Status");
        const double percent = numberOf(task.get("percentcomplete"));
        b.objdrayline->putcell(line, 11, Variant(costandschedulenumber(cv, status, percent)));
    } else if (key == "statusstoplight") {
        b.objdrayline->putcell(line, 11, statusstoplightvalue(task.get("Status")));
    }
}

void PutOutIndicatorStuff(Program& p)
{
    p.startup.statustext = "Start";
    p.startup.statustext = "Finish";
}

void setupstoplightcolumn(Program& p)
{
    auto& b = p.builder;
    if (p.wizard.minortypestring == "ganttstepbystep") {
        // For a known kind, setupstoplightcolumn2 replaces this number with the free column it
        // finds; for any other kind it stands. The next column has moved on by one in both cases.
        b.stoplightcolumnnumber = b.nextcolumn;
        b.nextcolumn += 1;
    }
    // Lower-casing makes the match ignore case. A kind outside the three gets neither column
    // properties nor legend.
    const std::string kind = common::lcase(p.wizard.stoplighttype);
    if (kind == "singlenumber" || kind == "comparetwodatecolumns" || kind == "comparetwonumbercolumns")
        setupstoplightcolumn2(p);
}

void setupstoplightcolumn2(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = *b.objdrayline;
    b.stoplightcolumnnumber = findfreecolumn(p);
    const int column = b.stoplightcolumnnumber;
    // With no free column the stored number stays -1, and column and legend are left untouched.
    if (column == -1) return;

    auto calc = [&](const char* name, const Variant& value) {
        chart.setcalculationcolumnproperties(column, name, value);
    };
    chart.setcolumnproperty(column, "width", Variant(1));
    chart.setcolumnproperty(column, "SmartColumn", Variant("Stoplight"));
    calc("JustShowKeyedValueInSummaryLines", Variant(1));
    calc("IndicatorType", Variant(2));
    calc("DisplaynumberAlso", Variant(0));
    // The column is compared with itself: the conditions below test the number in its own cells.
    calc("ColumnToCompare", Variant(column));
    calc("Condition1Symbol", Variant(stoplightSymbols[0]));
    calc("Condition2Symbol", Variant(stoplightSymbols[1]));
    calc("Condition3Symbol", Variant(stoplightSymbols[2]));
    // Each condition is a narrow band around a whole number, so 2 falls between 1.99 and 2.01 and
    // takes the second symbol, while 1.5 falls in no band and matches none.
    calc("Condition1LowValue", Variant(0.99));
    calc("Condition1HighValue", Variant(1.01));
    calc("Condition1Status", Variant(1));
    calc("Condition2LowValue", Variant(1.99));
    calc("Condition2HighValue", Variant(2.01));
    calc("Condition2Status", Variant(1));
    calc("Condition3LowValue", Variant(2.99));
    calc("Condition3HighValue", Variant(3.01));
    calc("Condition3Status", Variant(1));
    chart.setcolumnproperty(column, "DisplayColumnAsCurrency", Variant(0));
    chart.setcolumnproperty(column, "ColumnHeadingLine1", Variant(w.ganttstoplighttitle));
    chart.setcolumnproperty(column, "JustShowKeyedValueInSummaryLines", Variant(1));

    const auto texts = legendtexts(p, common::lcase(w.stoplighttype));
    // One index ties number, symbol and legend item together: i = 2 stands for number 3, symbol 21
    // and legend item 10. The three arrays must therefore keep the same order.
    for (size_t i = 0; i < texts.size(); ++i) {
        chart.setlegendtext(stoplightLegendItems[i], texts[i].text1, texts[i].text2);
        chart.setlegendsymbology(stoplightLegendItems[i], stoplightSymbols[i], 0, 0);
    }
    chart.SetLegendHeight(Variant(1));
}

} // namespace builder
