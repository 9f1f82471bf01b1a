#include "builder/schedulelayout.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/fieldlists.h"

#include <array>
#include <vector>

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

void dropundrawnbaselinelegend(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    std::array<bool, 33> baseline{}; // toolbox symbols 1 to 32 that draw baselines
    for (int symbol = 1; symbol <= 32; ++symbol)
        baseline[static_cast<size_t>(symbol)] =
            common::lcase(chart.gettoolboxsymbolproperty(symbol, "Special").toText()) == "baseline";
    // An item without symbology (or an engine that keeps none) answers no number.
    auto isbaseline = [&](const common::Variant& value) {
        const long symbol = value.isNumber() ? value.toLong() : 0;
        return symbol >= 1 && symbol <= 32 && baseline[static_cast<size_t>(symbol)];
    };
    std::vector<int> items;
    for (int item = 1; item <= 10; ++item)
        if (isbaseline(chart.getlegendproperty(item, "Symbol"))) items.push_back(item);
    if (items.empty()) return;
    const long lines = chart.getnumberoflines().toLong();
    for (long line = 1; line <= lines; ++line) {
        const long symbols = chart.getnumberofsymbolsinline(line).toLong();
        for (int symbol = 1; symbol <= symbols; ++symbol)
            if (isbaseline(chart.getsymbolproperty(line, symbol, "SymbolType"))) return;
    }
    for (const int item : items) {
        chart.setlegendtext(item, "", "");
        chart.setlegendsymbology(item, 0, 0, 0);
    }
}

} // namespace builder
