#include "builder/schedulelayout.h"

#include "platform/drayline.h"
#include "program/program.h"
#include "startup/fieldlists.h"

namespace builder {

namespace {

bool isdatefield(Program& p, const std::string& field)
{
    return startup::isavaliddatefield(p, field);
}

// Legend items of one pair of optional symbols (items `first` and `second`).
void setpairlegend(Program& p, const std::string& field1, int type1, const std::string& field2, int type2,
                   int showbar, int connector, int first, int second, bool debugmode)
{
    auto& chart = *p.builder.objdrayline;
    if (!isdatefield(p, field2)) {
        chart.setlegendtext(first, field1);
        chart.setlegendsymbology(first, type1, 1, 1);
    } else if (showbar == 1) {
        chart.setlegendtext(first, field1, field2);
        chart.setlegendsymbology(first, type1, connector, type2);
    } else {
        chart.setlegendtext(first, field1);
        chart.setlegendtext(second, field2);
        if (debugmode) chart.setdebugmode("on");
        chart.setlegendsymbology(first, type1, 1, 1);
        chart.setlegendsymbology(second, type2, 1, 1);
        if (debugmode) chart.setdebugmode("off");
    }
}

} // namespace

void setdatesymbollegend(Program& p)
{
    auto& w = p.wizard;
    if (isdatefield(p, w.ganttoptionalsymbols1)) {
        setpairlegend(p, w.ganttoptionalsymbols1, w.ganttoptionalsymbols1type, w.ganttoptionalsymbols2,
                      w.ganttoptionalsymbols2type, w.ganttshowoptionalbar1, w.optionalconnector1, 4, 5, true);
        if (isdatefield(p, w.ganttoptionalsymbols3))
            setpairlegend(p, w.ganttoptionalsymbols3, w.ganttoptionalsymbols3type, w.ganttoptionalsymbols4,
                          w.ganttoptionalsymbols4type, w.ganttshowoptionalbar2, w.optionalconnector2, 9, 10,
                          false);
    }
    p.startup.statustext = "finish";
}

} // namespace builder
