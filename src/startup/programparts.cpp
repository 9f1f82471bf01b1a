// Program is made here, at the top of the line of libraries, because only the top links every
// library whose procedures the lower ones reach through `Program::up`.
#include "chartfamilies/indicatorwriters.h"
#include "existingchart/refreshreport.h"
#include "program/program.h"
#include "startup/startup.h"
#include "timephased/valuesets.h"
#include "wizard/optionalsymbols.h"

Program::Program(platform::Services& os) : os(os)
{
    up.logrefresherror = existingchart::logrefresherror;
    up.PutOutValueSets = timephased::PutOutValueSets;
    up.putouttasksindicatorType2 = chartfamilies::putouttasksindicatorType2;
    up.putouttasksindicatorType3 = chartfamilies::putouttasksindicatorType3;
    up.KillTempFiles = wizard::KillTempFiles;
    up.makedraylinechart = startup::makedraylinechart;
    up.refreshbybuildingagain = startup::refreshbybuildingagain;
}
