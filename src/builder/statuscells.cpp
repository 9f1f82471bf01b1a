/*
 * Turns a task's field values into short codes, words or money texts and writes most of them into
 * cells of its chart line. setstatuscolumnsoftype has to run before putoutstatuscells, because the
 * two share the column numbers kept in the builder state and a column still at -1 gets no cell.
 * putoutstatuscells then asks the value functions for each code and passes it to the chart object,
 * which must already exist. The finish status functions write nothing themselves; they only return
 * their answer to the caller.
 */
#include "builder/statuscells.h"

#include "builder/datetext.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/conversions.h"
#include "fieldvalues/formatting.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"

namespace builder {

namespace {

std::string fieldText(Program& p, platform::Task& task, const std::string& field)
{
    // The lookup gets a local copy of the name, so a wizard choice passed in as the field cannot
    // be changed through it.
    std::string name = field;
    return fieldvalues::columnvalue(p, task, name).toText();
}

// "1" below zero, "2" at zero, "3" above.
std::string bySign(double value)
{
    return value < 0 ? "1" : value == 0 ? "2" : "3";
}

using fieldvalues::isNA;

} // namespace

std::string stoplightcellvalue(Program& p, platform::Task& task)
{
    auto& w = p.wizard;
    const std::string kind = common::lcase(w.stoplighttype);
    if (kind == "singlenumber") {
        // Exactly zero falls through all three tests and gives no cell: -0.2 gives "1", 0.4 gives
        // "2" and 1 gives "3".
        const double value = common::val(fieldText(p, task, w.stoplight1));
        if (value < 0) return "1";
        if (value > 0 && value < 1) return "2";
        if (value >= 1) return "3";
        return {};
    }
    if (kind == "comparetwodatecolumns") {
        const std::string from = fieldText(p, task, w.stoplight2);
        const std::string to = fieldText(p, task, w.stoplight3);
        // A text under six characters, such as "NA", is not taken for a date, and one missing date
        // means no cell at all.
        if (common::charCount(from) < 6 || common::charCount(to) < 6) return {};
        const auto first = chartdate(p, common::Variant(from));
        const auto second = chartdate(p, common::Variant(to));
        if (!first || !second) return {};
        return bySign(static_cast<double>(common::daysBetween(*first, *second)));
    }
    if (kind == "comparetwonumbercolumns") {
        const double difference =
            common::val(fieldText(p, task, w.stoplight4)) - common::val(fieldText(p, task, w.stoplight5));
        // Rounding comes before the sign test, so small differences count as equal: 10.5 against
        // 10 gives 0.5, rounds to 0 and yields "2", while 10.6 against 10 rounds to 1 and yields
        // "3".
        return bySign(common::roundHalfEven(difference));
    }
    return {};
}

std::string coststatusvalue(platform::Task& task)
{
    const common::Variant cost = task.get("COST");
    const common::Variant actual = task.get("actualcost");
    if (isNA(cost) || isNA(actual)) return {};
    const double planned = cost.toDouble();
    const double spent = actual.toDouble();
    // A cost of 100 gives 2 at an actual cost of 100, 3 at 120 and 1 at 80.
    const double status = planned == spent ? 2 : planned < spent ? 3 : 1;
    return common::str(status);
}

std::string schedulestatusvalue(platform::Task& task)
{
    if (isNA(task.get("start"))) return common::str(4);
    const common::Variant baselinestart = task.get("baselinestart");
    const common::Variant baselinefinish = task.get("baselinefinish");
    const common::Variant finish = task.get("Finish");
    // A task without a baseline start counts as on time, so this test must precede the date
    // comparison.
    if (isNA(baselinestart) || baselinefinish == finish) return common::str(2);
    if (baselinefinish.isDate() && finish.isDate() && baselinefinish.date() > finish.date())
        return common::str(3);
    // Reached when the finish is later than its baseline, and also when either value is not a
    // date. Every path returns a code, so the caller needs no check for empty text.
    return common::str(1);
}

void setstatuscolumnsoftype(Program& p)
{
    auto& b = p.builder;
    const std::string& key = p.wizard.minortypestring;
    if (key == "topleveltasks") {
        b.schedulestatuscolumn = 11;
        b.coststatuscolumn = 12;
    } else if (key == "projectstatusreport1") {
        b.schedulestatuscolumn = 13;
        b.coststatuscolumn = 14;
    } else if (key == "variancestoplights") {
        // Only the schedule column is set here; the cost column keeps its value, and at -1 no cost
        // cell is written.
        b.schedulestatuscolumn = 14;
    }
}

std::string finishstatusvalue(platform::Task& task)
{
    const double done = task.get("percentcomplete").toDouble();
    if (done >= 100) return "Complete";
    if (done <= 0) return "Not Started";
    return "In Progress";
}

bool showsfinishstatus(const std::string& typekey)
{
    return typekey == "finishdatesplusstatus" || typekey == "finishdates+cost";
}

void putoutearnedvaluecells(Program& p, platform::Task& task, long line)
{
    auto& chart = *p.builder.objdrayline;
    auto money = [&](const char* field) {
        return common::Variant(fieldvalues::formatcurrencyvalue(p, fieldText(p, task, field)));
    };
    const auto children = task.outlinechildren();
    // A missing child list counts as no children. Tasks with children skip these four cells and
    // get only the two variances below.
    if (!children || children->count() == 0) {
        int column = 11;
        // The order of the names fixes the columns: baselinecost goes to 11 and each later field
        // one column further right, up to bcws in 14.
        for (const char* field : {"baselinecost", "acwp", "bcwp", "bcws"})
            chart.putcell(line, column++, money(field));
    }
    chart.putcell(line, 2, money("cv"));
    chart.putcell(line, 3, money("sv"));
}

void putoutstatuscells(Program& p, platform::Task& task, long line)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    if (p.wizard.minortypestring == "graphonschedule") putoutearnedvaluecells(p, task, line);
    if (b.stoplightcolumnnumber >= 1) {
        const std::string value = stoplightcellvalue(p, task);
        // An empty value skips the write, so whatever the cell already holds stays.
        if (!value.empty()) chart.putcell(line, b.stoplightcolumnnumber, common::Variant(value));
    }
    if (b.coststatuscolumn >= 0) {
        const std::string value = coststatusvalue(task);
        if (!value.empty()) chart.putcell(line, b.coststatuscolumn, common::Variant(value));
    }
    if (b.schedulestatuscolumn >= 0)
        chart.putcell(line, b.schedulestatuscolumn, common::Variant(schedulestatusvalue(task)));
}

} // namespace builder
