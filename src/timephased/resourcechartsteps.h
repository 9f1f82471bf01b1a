#pragma once
// What the resource charts share: the date headings and value-set alignment from the plan's span,
// work as text in the plan's work unit, and the steps every resource chart runs the same way
// (views, time window, the resource walk with its Esc test, resource and assignment lines).
#include "common/variant.h"
#include "fieldvalues/conversions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Program;

namespace common {
struct AppError;
}
namespace platform {
class Assignment;
class AssignmentList;
class Resource;
class ResourceList;
} // namespace platform

namespace timephased {

// Switches the four date headings off and sets two from the plan's span; a chart of at least
// three lines gets its lines per page fitted to them (linecount becomes the chart's line count).
void setdateheadings(Program& p, long& linecount);
// The value sets' date alignment and graphunits from the plan's span.
void setresourcevaluesetalignment(Program& p);
// The plan's default work unit: its minutes and its letter ("h" for hours; months read as days).
struct WorkUnit {
    double minutes;
    std::string letter;
};
WorkUnit planworkunit(Program& p);
// Minutes of work as text in the plan's default work unit: mode 1 with its unit letter
// ("40 h", "5 d"), mode 2 the number only (minutes keep their " m"). The empty text after a failure, which is
// reported.
std::string getworkstring(Program& p, const common::Variant& work, std::int16_t mode);
// The plan's resource types, as Microsoft Project numbers them (a resource's "Type").
inline constexpr long kMaterialResource = 1;
inline constexpr long kCostResource = 2;
// The work of a resource as its kind shows it: a work resource's as getworkstring gives it, a
// material resource's as its units and, in mode 1, its material label ("12 tons"), and a cost
// resource's as nothing, since it has no work.
std::string workstringof(Program& p, platform::Resource& resource, const common::Variant& work,
                         std::int16_t mode);
// The same for an assignment, by the kind of its resource.
std::string workstringof(Program& p, platform::Assignment& assignment, const common::Variant& work,
                         std::int16_t mode);
// The resource of an assignment; nullptr when the plan has none of its unique ID.
std::shared_ptr<platform::Resource> resourceof(Program& p, platform::Assignment& assignment);

// Days from the plan's start to its finish (projectstartdate, projectfinishdate); 0 when either
// is not a date.
long planspandays(const Program& p);
// A number as blank-signed text: " 250", "-3.5".
std::string blanksigned(double number);
// A value the plan does not have: the text "NA".
using fieldvalues::isNA;

// The resources the charts walk: those the build bound, else all of the plan's.
std::shared_ptr<platform::ResourceList> resourcestowalk(Program& p);

// The opening steps: the procedure's name, statustext "start", the assignment rows off.
void startresourcechart(Program& p, const char* procedure);
// The frame of a resource chart: the opening steps, then the build; a failure is shown with the
// common error message and ends the build with statustext "finish".
void buildresourcechart(Program& p, const char* procedure, const std::function<void()>& build);
void applyganttviewandselection(Program& p); // the first task view; objtasks := the task selection
void bindtaskselection(Program& p);          // objtasks := the task selection
void applyresourceview(Program& p);          // all tasks shown, then the first resource view
// The chart's time window from the plan's start and finish; with `compare`, only when they differ.
void setresourcetimewindow(Program& p, bool compare);
// The resource view over the plan: the view applied, the time window from the plan's start and
// finish (when they differ), the value sets aligned to its span.
void resourceviewoverplan(Program& p);

// Columns 3 and 4 of the program's own templates show the two symbol-text fields: headed by
// the field when one is chosen, hidden when not (the finish field only beside the start field).
void showtextfieldcolumns(Program& p);

// Polls Esc once; true when the user pressed it.
bool escapetest(Program& p);
// The resources in turn, each after the Esc test: its ID kept as the current resource (it steers
// the cells of its lines), counted in `shown` and handed to `lines`. False when Esc stopped the walk.
bool eachresource(Program& p, int& shown, const std::function<void(platform::Resource&)>& lines);
// Each assignment handed to `line`; one that fails is left out (its line, if it had one, stays)
// and the first failure of the build is reported.
void eachassignment(Program& p, const std::shared_ptr<platform::AssignmentList>& assignments,
                    const std::function<void(platform::Assignment&)>& line);

// The resource line: " Name", cost, work text, level 1; the grid only for a resource with
// assignments.
void resourceline(Program& p, platform::Resource& resource, long line, bool grid);
// Column 1 indented and aligned left, columns 11 and 12 headed "Cost" and "Work".
void costandworkheadings(Program& p);

// The grid of a resource line (last 0) or of an assignment line (last 1), for the three parts.
void linegrid(Program& p, long line, int last);
// A bar from the start to the finish date of a line: start symbol 3 joined by connector 2 to the
// line's second symbol, finish symbol `finishsymbol`. A date that is not one puts out no symbol.
void addbar(Program& p, long line, const common::Variant& start, const common::Variant& finish,
            int finishsymbol = 3);
// "row: " and the line, in the status line.
void rowstatus(Program& p, long line);
// The end of an assignment line: its bar (see addbar), its grid and its row in the status line. The
// line keeps the plan's figures of a work resource's assignment: its task's duration and its work,
// which an export gives back to the task the line becomes.
void assignmentbar(Program& p, long line, platform::Assignment& assignment, const common::Variant& start,
                   const common::Variant& finish, int finishsymbol = 3);
// What assignmentbar keeps of the assignment drawn from `start` to `finish` on the line.
void keepassignment(Program& p, long line, platform::Assignment& assignment, const common::Variant& start,
                    const common::Variant& finish);
// The closing steps: refresh, keep the chart open, statustext "finish".
void closeresourcechart(Program& p);

// Reports the first failing assignment or task line of a build through the error routine; the
// later ones are skipped without a message. The caller takes the failed line back.
void reportskippedline(Program& p, const common::AppError& error);

} // namespace timephased
