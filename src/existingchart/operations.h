#pragma once
#include "existingchart/exportscreen.h"
#include "existingchart/refreshstart.h"

// The operations on an existing chart that the start-up dispatches to: refresh, export to a plan,
// the copy of chart pages to PowerPoint and the presentation opener.
struct Program;

namespace existingchart {

// Opens the presentation at the slide named by the invocation values; ends the program.
[[noreturn]] void startPPT(Program& p);
// Copies the chart's pages into PowerPoint and ends the program; does nothing after a build
// cancelled with Esc, and runs once a process.
void copydraytopower(Program& p);

} // namespace existingchart
