#pragma once
// The start of a run: the invocation values decide whether the wizard opens or which operation
// runs; Finish on a wizard page hands the wizard's choices to the chart driver.
#include "common/errors.h"

struct Program;

namespace startup {

// Fills in the calls that go up the line of libraries (Program::up) with the procedures above;
// whoever makes the whole program's Program calls it first.
void fillupward(Program& p);
// The entry point, run once per process.
void main(Program& p);
// Starts one operation by the mode and by who asked for it.
void DRLMain(Program& p);
// Prepares the builder side from what the wizard has bound, then builds the chart.
void GetTheObjectsAlready(Program& p);
// What a build without the wizard reads before it builds: the plan's information and tasks, the
// stored choices of the pages, and the type's own formatting on the chart as it stands.
void prepareunattendedbuild(Program& p);
// A resource chart's refresh: its lines built again from the changed plan with the chart's own
// type and fields, after which the program ends; returns at once for any other chart.
void refreshbybuildingagain(Program& p);
// Reopens the wizard for the charting application or Microsoft Project.
void backtowizard(Program& p);
// Binds the wizard's plan and lists its resources on the first page.
void getresources(Program& p);
// Lets the user pick the plan in Microsoft Project's File Open dialog.
void openprojectserverobject(Program& p);

// The Finish routine of every wizard page.
void makedraylinechart(Program& p);
// Saves the hand-over values and every wizard setting, then builds.
void StartDRL(Program& p);
// Runs the dispatcher, then deletes the temporary symbol bitmaps.
void CleanupNoQuit(Program& p);

} // namespace startup
