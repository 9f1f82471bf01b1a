#pragma once
// The vocabulary of task fields: every field key with the task property it reads and the
// conversion that turns the property into chart text. The build's chain answers from this table;
// the assignment and refresh chains start from it and keep their differences in their own tables.
#include <map>
#include <string>

namespace fieldvalues {

enum class Conversion {
    AsRead,               // the property's value, unchanged
    DateText,             // formatted with the chart's date format; "NA" stays "NA"
    BaselineFinishText,   // date text; the short date format on the schedule variance chart
    DurationText,         // minutes written in the plan's default duration units
    WorkText,             // minutes written in the plan's default work units
    WholePercent,         // rounded down, " 50"
    WholePercentWithSign, // rounded down, " 50%"
    TwoDecimals,          // "1.25", regional
    ConstraintTypeText,   // code tables
    TaskTypeText,
    StatusText,
    AccrualText,
    FixedEmpty,           // "" without reading anything
    FixedBlank,           // " " without reading anything
    FixedNA,              // "NA" without reading anything
    FlagTrueFalse,        // "True" / "False"
    FlagYesNo,            // "Yes" / "no"
    Notes,                // the task's notes while notes can be read
    DaysToBaselineFinish, // calendar days from Finish to baselinefinish, a number
};

struct FieldRow {
    std::string property; // the task property read (Microsoft Project matches names without case)
    Conversion conversion;
};

// key -> row, for every field key the build knows.
const std::map<std::string, FieldRow>& taskFieldTable();
// The row of a key, or nullptr when the build does not know the key.
const FieldRow* findTaskField(const std::string& key);

// Appends "<prefix><n><suffix>" for n = first .. last to the table.
void addNumberedFamily(std::map<std::string, FieldRow>& table, const std::string& prefix, int first, int last,
                       const std::string& suffix, Conversion conversion);

} // namespace fieldvalues
