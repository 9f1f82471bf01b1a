#pragma once
// How a refresh finds a chart line's or a symbol's task again: by unique ID, or by the value of the
// refresh key field through one index of the plan's tasks, built once per refresh.
#include <memory>
#include <string>

struct Program;

namespace platform {
class Task;
}

namespace existingchart {

// The refresh key field in key form ("uniqueid", "text5", "wbs").
std::string refreshkey(const Program& p);
// Lines are keyed by unique ID: their cell tags hold numbers.
bool linesbyuniqueid(const Program& p);
// Symbols are keyed by unique ID: the refresh key is "uniqueid", the chart is a dynamic rollup, or
// its type is one whose builder keys symbols by unique ID whatever the tag field.
bool symbolsbyuniqueid(const Program& p);
// The coded-symbols-with-slips chart, whose lines are rebuilt whole.
bool slipschart(const Program& p);
// The Compact Gantt, whose group lines draw the bar of a task their cells do not name.
bool compactganttchart(const Program& p);

// A key as a tag holds it, in the index's form: lower case, blanks removed, "%2c" and "%25" decoded.
std::string keyfromtag(const std::string& tagField);
// The task's value of the refresh key field in the index's form.
std::string taskkey(Program& p, platform::Task& task);
// Indexes the plan's tasks by their refresh key value; the first task in plan order wins.
void buildtaskindex(Program& p);
// The task whose refresh key value is the key (index form); nullptr when none.
std::shared_ptr<platform::Task> taskbykey(Program& p, const std::string& key);
// The task with the unique ID at the start of the text; nullptr when the plan has none.
std::shared_ptr<platform::Task> taskbyuniqueid(Program& p, const std::string& identifier);

// A field's text as the refresh writes it: the refresh's own text of the field, or, for a field
// that text does not know (the enterprise fields), the build's.
std::string refreshfieldtext(Program& p, const std::string& field, platform::Task& task);
// The same for a field already in its key form that is no figure (money, percentage, index).
std::string refreshkeytext(Program& p, const std::string& fieldkey, platform::Task& task);

} // namespace existingchart
