/*
 * Turns a property of a task or an assignment into the value a chart shows, by the conversion
 * named in its field row. The property comes through a reader function, so the same code serves
 * different objects. Dates are formatted here, durations and work are reduced to whole minutes and
 * handed to computedays3, and coded values are looked up in word tables that differ between build
 * and refresh. Errors thrown by the reader are not caught here but pass to the caller.
 */
#include "fieldvalues/conversions.h"

#include "common/dates.h"
#include "common/errors.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/regional.h"
#include "program/program.h"

#include <cmath>
#include <vector>

namespace fieldvalues {

namespace {

// Words for a run of consecutive codes; `first` is the code of the first word, as not every table
// starts at 0.
struct CodeTable {
    long first;
    std::vector<const char*> words; // words[code - first]
};

// The build and refresh texts differ in places, for example "Future Task" against "Future", so the
// pairs cannot be merged without changing what is shown. Any conversion not named in the switch
// falls to the accrual words, so pass only the four coded conversions.
const CodeTable& tableOf(CodeWords words, Conversion table)
{
    static const CodeTable buildConstraint{0,
                                           {"As Soon As Possible", "As Late As Possible", "Must Start On",
                                            "Must Finish On", "Start no Earlier Than", "Start no Later Than",
                                            "Finish no Earlier Than", "Finish no Later Than"}};
    static const CodeTable refreshConstraint{
        0,
        {"As Soon as Possible", "As Late as Possible", "Must Start On", "Must Finish On",
         "Start no Earlier Than", "Start no Later Than", "Finish no Earlier Than", "Finish no Later Than"}};
    static const CodeTable taskTypes{0, {"Fixed Units", "Fixed Duration", "Fixed Work"}};
    static const CodeTable buildStatus{0, {"Complete", "On Schedule", "Late", "Future Task", "no Data"}};
    static const CodeTable refreshStatus{0, {"Complete", "On Schedule", "Late", "Future", "no Data"}};
    static const CodeTable buildAccrual{1, {"Start", "End", "Prorated"}};
    static const CodeTable refreshAccrual{1, {"start", "end", "prorated"}};
    bool refresh = words == CodeWords::Refresh;
    switch (table) {
    case Conversion::ConstraintTypeText:
        return refresh ? refreshConstraint : buildConstraint;
    case Conversion::TaskTypeText:
        return taskTypes;
    case Conversion::StatusText:
        return refresh ? refreshStatus : buildStatus;
    default:
        return refresh ? refreshAccrual : buildAccrual;
    }
}

// Minutes of a duration or work value, whole, as computedays3 takes them.
std::int32_t wholeMinutes(const common::Variant& value)
{
    // Text is read for its number by common::val; other kinds are converted directly.
    double minutes = value.isText() ? common::val(value.text()) : value.toDouble();
    return common::clng(common::Variant(common::roundHalfEven(minutes)));
}

} // namespace

std::optional<std::string> codeWord(CodeWords words, Conversion table, long code)
{
    const CodeTable& t = tableOf(words, table);
    // With the accrual table, which starts at 1, code 3 gives index 2 and "Prorated", while code 0
    // gives -1 and so no word.
    long index = code - t.first;
    if (index < 0 || index >= static_cast<long>(t.words.size())) return std::nullopt;
    return std::string(t.words[static_cast<size_t>(index)]);
}

common::Variant dateText(const common::Variant& value, const std::string& format)
{
    if (value.isDate()) return common::formatDate(value.date(), format);
    if (value.kind() == common::Variant::Kind::Integer || value.kind() == common::Variant::Kind::Double) {
        // A serial date: days since 30 December 1899, the fraction being the time of day.
        long minutes = std::lround(value.toDouble() * 24 * 60);
        // Serial 1.5 is 2160 minutes after the base date, that is noon on 31 December 1899.
        // Rounding to the nearest minute keeps a tiny floating-point error from showing the minute
        // before.
        return common::formatDate(common::addMinutes(common::makeDate(1899, 12, 30), minutes), format);
    }
    return value;
}

// Most cases read the row's property, but the fixed ones never call the reader, so they cannot
// fail on a missing property.
common::Variant convertField(Program& p, const FieldRow& row, const PropertyReader& read, CodeWords words)
{
    using C = Conversion;
    switch (row.conversion) {
    case C::AsRead:
        return read(row.property);
    case C::DateText:
        return dateText(read(row.property), p.builder.dateformat);
    case C::BaselineFinishText: {
        common::Variant text = dateText(read(row.property), p.builder.dateformat);
        // Only this one chart, matched on both wizard strings, takes the short format. The
        // property is read a second time and the new text replaces the first.
        if (p.wizard.majortypestring == "performance" && p.wizard.minortypestring == "schedulevariance")
            text = dateText(read(row.property), p.builder.shortdateformat);
        return text;
    }
    case C::DurationText:
        // Kind 1 picks the plan's duration units, the 2 in the next case its work units; form 1
        // asks for text with the unit.
        return computedays3(p, wholeMinutes(read(row.property)), 1, 1);
    case C::WorkText:
        return computedays3(p, wholeMinutes(read(row.property)), 2, 1);
    case C::WholePercent:
        // Rounds down, so 99.9 shows as 99 and not as finished; a negative value moves away from
        // zero, -12.5 to -13.
        return common::str(std::floor(read(row.property).toDouble()));
    case C::WholePercentWithSign:
        return common::str(std::floor(read(row.property).toDouble())) + "%";
    case C::TwoDecimals: {
        // An index the plan leaves empty (nothing to divide by) shows blank, not as 0.00.
        const common::Variant value = read(row.property);
        if (value.isEmpty()) return "";
        return twoDecimalText(p.fields.regional, value.toDouble());
    }
    case C::ConstraintTypeText:
    case C::TaskTypeText:
    case C::StatusText:
    case C::AccrualText: {
        auto word = codeWord(words, row.conversion, common::clng(read(row.property)));
        if (word) return *word;
        // A code outside the table leaves the cell empty on refresh but gives "NA" in the build.
        return words == CodeWords::Refresh ? "" : "NA";
    }
    case C::FixedEmpty:
        return "";
    case C::FixedBlank:
        return " ";
    case C::FixedNA:
        return "NA";
    case C::FlagTrueFalse:
        return read(row.property).toBool() ? "True" : "False";
    case C::FlagYesNo:
        return read(row.property).toBool() ? "Yes" : "no";
    // Reads both dates by name and ignores the row's property. If either is "NA" the answer is 0,
    // tested before toDate is asked of a text.
    case C::DaysToBaselineFinish: {
        common::Variant finish = read("Finish");
        common::Variant baseline = read("baselinefinish");
        if (isNA(finish) || isNA(baseline)) return 0;
        return common::daysBetween(finish.toDate(), baseline.toDate());
    }
    case C::Notes:
        break;
    }
    // Notes as read: the build's latch around them is the task chain's own.
    return read(row.property);
}

} // namespace fieldvalues
