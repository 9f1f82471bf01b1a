// The calls that go up the line of libraries are filled in here, at the top, because only the top
// links every library whose procedures the lower ones reach through `Program::up`.
#include "chartfamilies/indicatorwriters.h"
#include "existingchart/refreshreport.h"
#include "program/program.h"
#include "startup/startup.h"
#include "timephased/valuesets.h"
#include "wizard/optionalsymbols.h"

void startup::fillupward(Program& p)
{
    p.up.logrefresherror = existingchart::logrefresherror;
    p.up.PutOutValueSets = timephased::PutOutValueSets;
    p.up.putouttasksindicatorType2 = chartfamilies::putouttasksindicatorType2;
    p.up.putouttasksindicatorType3 = chartfamilies::putouttasksindicatorType3;
    p.up.KillTempFiles = wizard::KillTempFiles;
    p.up.makedraylinechart = startup::makedraylinechart;
    p.up.refreshbybuildingagain = startup::refreshbybuildingagain;
}
