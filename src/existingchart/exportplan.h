#pragma once
// One chart made into one new plan: a task per chart line with the line's cell texts and outline
// level, dated from its symbols; the chart's titles and weekend; a task table after its columns.
#include <memory>
#include <string>

struct Program;

namespace platform {
class DraylineObject;
class Project;
} // namespace platform

namespace existingchart {

// Fills the new, empty plan from the chart. Esc at the start of a line ends the conversion with
// "Cancelled" (existing.exportcancelled); any other failure shows the error message and ends
// the program.
void CreateProjectScheduleFromdrayline(Program& p, std::shared_ptr<platform::Project>& plan,
                                       std::shared_ptr<platform::DraylineObject>& chart);
// Adds one column to the plan's task table "AFEntry1"; a width outside 0..50 becomes 20.
void setuptable(Program& p, platform::Project& plan, const std::string& fieldname, const std::string& title,
                int& width);

} // namespace existingchart
