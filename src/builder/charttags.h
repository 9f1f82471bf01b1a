#pragma once
// The tags a built chart carries so that a later refresh, export or build can find out what it was
// built from: the schedule tag of the whole chart, the cell tags of each task line and the column
// tags. The symbol tags are made by the symbology rows from tagvalue() and the words below.
#include "platform/drayline.h"

#include <optional>
#include <string>
#include <vector>

struct Program;

namespace platform {
class Task;
}

namespace builder {

// The schedule tag's eleven fields (0 to 10) joined: "," after field 0, ", " after the others.
// Every field is trimmed first.
std::string scheduletagtext(const std::vector<std::string>& fields);
// The fields of a schedule tag as readscheduletag splits it: at every ",", pieces untrimmed.
std::vector<std::string> scheduletagpieces(const std::string& tag);

// A task's tag value as it goes into every tag: its value of the tag field `refreshwith`, with "%"
// and "," written as "%25" and "%2c", because "," separates the parts of a symbol tag. A value
// without either character is unchanged, so charts of comma-free values read as they always did.
std::string tagvaluetext(const std::string& value);
// The tag value back from its tag form.
std::string tagvaluefromtag(const std::string& tagText);
// tagvaluetext of the task's value of `refreshwith`.
std::string tagvalue(Program& p, platform::Task& task);

// Writes the schedule tag of the chart in objdrayline.
void writescheduletag(Program& p);
// Reads the schedule tag of the chart in objdrayline (a custom template) into the build's settings.
void readscheduletag(Program& p);
// Tags every cell of the line with the task's tag value, and keeps the task's plan figures there.
void putouttaskcelltags(Program& p, long& line, platform::Task& task);
// Keeps on the line what the plan says of a task the line draws: its dates, its working time and
// its work, which the chart's bar cannot say of a task whose work stops and starts again. An export
// gives them back to the task while the chart still draws it over those dates.
void keepplantask(Program& p, long line, platform::Task& task);
// What keepplantask keeps of the task; nothing for a task without dates.
std::optional<platform::PlanTaskFigures> plantaskfigures(platform::Task& task);
// Tags the columns of the wizard's ten columns with their field names.
void setcolumntags(Program& p);
void setnewcolumntags(Program& p, int& column, std::string& field);

} // namespace builder
