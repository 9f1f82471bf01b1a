#pragma once
// What the resource charts share: the date headings and value-set alignment from the plan's span,
// work as text in the plan's work unit, and the steps every resource chart runs the same way
// (views, time window, the resource walk with its Esc test, resource and assignment lines).
#include "common/variant.h"

#include <cstdint>
#include <memory>
#include <string>

struct Program;

namespace common {
struct AppError;
}
namespace platform {
class ResourceList;
}

namespace timephased {

// Switches the four date headings off and sets two from the plan's span; a chart of at least
// three lines gets its lines per page fitted to them (linecount becomes the chart's line count).
void setdateheadings(Program& p, long& linecount);
// The value sets' date alignment and graphunits from the plan's span.
void setresourcevaluesetalignment(Program& p);
// Minutes of work as text in the plan's default work unit: mode 1 with its unit letter
// ("40 h", "5 d"), mode 2 the number only. The empty text after a failure, which is reported.
std::string getworkstring(Program& p, const common::Variant& work, std::int16_t mode);

// Days from the plan's start to its finish (projectstartdate, projectfinishdate); 0 when either
// is not a date.
long planspandays(const Program& p);
// A number as blank-signed text: " 250", "-3.5".
std::string blanksigned(double number);

// The resources the charts walk: those the build bound, else all of the plan's.
std::shared_ptr<platform::ResourceList> resourcestowalk(Program& p);

// The opening steps: the procedure's name, statustext "start", the assignment rows off.
void startresourcechart(Program& p, const char* procedure);
void applyganttviewandselection(Program& p); // the first task view; objtasks := the task selection
void bindtaskselection(Program& p);          // objtasks := the task selection
void applyresourceview(Program& p);          // all tasks shown, then the first resource view
// The chart's time window from the plan's start and finish; with `compare`, only when they differ.
void setresourcetimewindow(Program& p, bool compare);

// Columns 3 and 4 of the program's own templates show the two symbol-text fields: headed by
// the field when one is chosen, hidden when not (the finish field only beside the start field).
void showtextfieldcolumns(Program& p);

// Polls Esc once; true when the user pressed it.
bool escapetest(Program& p);

// The grid of a resource line (last 0) or of an assignment line (last 1), for the three parts.
void linegrid(Program& p, long line, int last);
// A bar from the start to the finish date of a line: start symbol 3 joined by connector 2 to the
// line's second symbol, finish symbol `finishsymbol`. A date that is not one puts out no symbol.
void addbar(Program& p, long line, const common::Variant& start, const common::Variant& finish,
            int finishsymbol = 3);
// "row: " and the line, in the status line.
void rowstatus(Program& p, long line);
// The closing steps: refresh, keep the chart open, statustext "finish".
void closeresourcechart(Program& p);

// Reports the first failing assignment or task line of a build through the error routine; the
// later ones are skipped without a message. The caller takes the failed line back.
void reportskippedline(Program& p, const common::AppError& error);

} // namespace timephased
