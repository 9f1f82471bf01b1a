#include "builder/indicators.h"

#include "program/program.h"

namespace builder {

// Only the stoplight chart types have stoplight cells; the basic task road writes none and reads
// nothing for them.
void putoutspecialindicatorcolumns(Program&, platform::Task&, long&) {}

void PutOutIndicatorStuff(Program& p)
{
    p.startup.statustext = "Start";
    p.startup.statustext = "Finish";
}

void setupstoplightcolumn(Program& p)
{
    auto& b = p.builder;
    if (p.wizard.minortypestring == "ganttstepbystep") {
        b.stoplightcolumnnumber = b.nextcolumn;
        b.nextcolumn += 1;
    }
}

} // namespace builder
