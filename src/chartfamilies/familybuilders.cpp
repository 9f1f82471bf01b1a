/*
 * Three chart builders end alike: status text set to start, then timephased::endnotdrawnyet, which
 * must not return because familychart is declared noreturn.
 */
#include "chartfamilies/familybuilders.h"

#include "program/program.h"
#include "timephased/notdrawn.h"

namespace chartfamilies {

namespace {

[[noreturn]] void familychart(Program& p)
{
    p.startup.statustext = "start";
    timephased::endnotdrawnyet(p);
}

} // namespace

void ZeroDurationTasks(Program& p)
{
    familychart(p);
}
void TasksBaselinemilestones(Program& p)
{
    familychart(p);
}
void putoutpercentagebars(Program& p)
{
    familychart(p);
}

} // namespace chartfamilies
