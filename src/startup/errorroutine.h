#pragma once
// The common error message, the status line and the end of the program.
#include "common/errors.h"

#include <string>

struct Program;

namespace startup {

// Shows the one error message; for 429 and 438 the program ends after OK (ProgramEnd is thrown),
// for every other error control returns to the caller's handler.
void handleerror(Program& p, const common::AppError& error);
// The text handleerror shows, for the error and the program's current context.
std::string errormessagetext(const Program& p, const common::AppError& error);
// Ends the program; the reason says whether the run did its work.
[[noreturn]] void Endprogram(Program& p, common::EndReason reason = common::EndReason::done);
// The Cancel routine of every wizard page (and the end after a step that stops the run): deletes the
// temporary bitmaps and ends the program for the reason given.
[[noreturn]] void cleanup(Program& p, common::EndReason reason);
// Progress text in the charting application's status line.
void showstatus(Program& p, const std::string& text);
// Moves the chart's current page forward when the current row has passed it.
void checkpagebreak(Program& p);

} // namespace startup
