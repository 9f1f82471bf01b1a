#pragma once
// One task to one chart line: successors, symbol texts, tags, outline level, hyperlink, the
// symbology row of the chart type, and the cells of the tagged columns.
#include <memory>
#include <string>

struct Program;

namespace platform {
class Task;
}

namespace builder {

// Draws line currentline for the task; on road maps the caller's task number becomes currentline.
void PutOutSingleTask(Program& p, const std::shared_ptr<platform::Task>& task, long& tasknumber);
// Fills the cells of the line from the fields its columns are tagged with.
void PutOutColumnValues(Program& p, platform::Task& task, long& line);
// The cells of the line that the chart type works out from the task, not from a column's field:
// the indicator writers' figures and the status cells (the task line writes them after the
// symbols, before the tagged columns; a refresh writes them again the same way).
void putoutcomputedcells(Program& p, platform::Task& task, long line);
// The task field an earned-value column of the dashboards shows (a column whose smart kind is
// "EV-PV", "EV-EV", "EV-AC" ...): "bcws", "bcwp", "acwp" ...; empty for any other column.
std::string earnedvaluecolumnfield(Program& p, int column);
// The text, or the empty text for "none" and for a text that sorts before a blank.
std::string nonetoblank(const std::string& text);
// Copies the task's notes into the symbol; after one failure no symbol of the build gets notes.
void setsymbolnotes(Program& p, platform::Task& task, long& line, int& symbol);

} // namespace builder
