#include "builder/schedulelayout.h"

#include "builder/indicators.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/fieldlists.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace builder {

namespace {

bool isdatefield(Program& p, const std::string& field)
{
    return startup::isavaliddatefield(p, field);
}

// The name the date field list shows for a field, whichever form the build holds it in
// ("Baseline Start" for "baselinestart"); a field the list does not hold keeps its text.
std::string fieldname(Program& p, const std::string& field)
{
    const std::string key = common::keyOf(field);
    for (const std::string& name : p.startup.datefields)
        if (!name.empty() && common::keyOf(name) == key) return name;
    return field;
}

bool holdsanything(platform::DraylineObject& chart, int item)
{
    const common::Variant symbol = chart.getlegendproperty(item, "Symbol");
    return !chart.getlegendproperty(item, "Text1").toText().empty() ||
           !chart.getlegendproperty(item, "Text2").toText().empty() ||
           (symbol.isNumber() && symbol.toLong() > 0);
}

// The items of the optional symbols, pair by pair: 4 and 5, 9 and 10; where the stoplight column
// keys its lights in one of them, the symbols take the first items from 7 on that hold nothing,
// so that neither legend loses a key to the other.
std::array<int, 4> optionalitems(Program& p)
{
    std::array<int, 4> items = {4, 5, 9, 10};
    if (p.builder.stoplightcolumnnumber <= 0) return items;
    const auto& lights = stoplightlegenditems;
    auto islight = [&](int item) { return std::find(lights.begin(), lights.end(), item) != lights.end(); };
    std::set<int> taken(lights.begin(), lights.end());
    for (const int item : items)
        if (!islight(item)) taken.insert(item);
    int next = 7;
    for (int& item : items) {
        if (!islight(item)) continue;
        while (taken.count(next) || holdsanything(*p.builder.objdrayline, next))
            ++next;
        item = next;
        taken.insert(next);
    }
    return items;
}

// Legend items of one pair of optional symbols (items `first` and `second`), named by their fields.
void setpairlegend(Program& p, const std::string& fieldkey1, int type1, const std::string& fieldkey2,
                   int type2, int showbar, int connector, int first, int second, bool debugmode)
{
    auto& chart = *p.builder.objdrayline;
    const std::string field1 = fieldname(p, fieldkey1), field2 = fieldname(p, fieldkey2);
    if (!isdatefield(p, fieldkey2)) {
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
        const std::array<int, 4> items = optionalitems(p);
        setpairlegend(p, w.ganttoptionalsymbols1, w.ganttoptionalsymbols1type, w.ganttoptionalsymbols2,
                      w.ganttoptionalsymbols2type, w.ganttshowoptionalbar1, w.optionalconnector1, items[0],
                      items[1], true);
        if (isdatefield(p, w.ganttoptionalsymbols3))
            setpairlegend(p, w.ganttoptionalsymbols3, w.ganttoptionalsymbols3type, w.ganttoptionalsymbols4,
                          w.ganttoptionalsymbols4type, w.ganttshowoptionalbar2, w.optionalconnector2,
                          items[2], items[3], false);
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
