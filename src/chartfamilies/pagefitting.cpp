#include "chartfamilies/pagefitting.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"

#include <algorithm>
#include <string>
#include <vector>

namespace chartfamilies {

namespace {

constexpr double symbolSize = 0.7;
constexpr double fallbackLineHeight = 0.5;
constexpr double globalSymbolSize = 0.5;
constexpr double plainLineHeight = 0.3; // a line whose texts stand beside its symbols

// Whether a symbol's texts need room above or below it: a text placed round the symbol (not
// beside it), or texts of more than one slot, which stand one under the other.
bool textsneedroom(platform::DraylineObject& chart, long line, int symbol)
{
    int slots = 0;
    bool shown = false;
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string text =
            chart.getsymbolproperty(line, symbol, "SymbolText", common::Variant(slot)).toText();
        if (text.empty()) continue;
        ++slots;
        shown = shown || !common::trim(text).empty();
    }
    if (!shown) return false;
    const long position = chart.getsymbolproperty(line, symbol, "SymbolTextPosition").toLong();
    return slots > 1 || (position >= 1 && position <= 12 && position != 3 && position != 9);
}

// `textlineheight` above 0 and below `lineheight`: the height a line without one of its own
// gets where its texts need room above or below its symbols.
void fitpage(Program& p, double& lineheight, const char* name, const char* links, double textlineheight = 0)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    startup::setcurrentfunction(p, name);
    chart.setcurrentpage(1);
    chart.SetShowLinks(links);
    const long lines = static_cast<long>(chart.getnumberoflines().toDouble());
    // A line that the builder gave no height of its own takes the chart's line height only when
    // its texts need room above or below its symbols; else it is a plain line, so that a page
    // holds as many lines as fit at their heights.
    std::vector<long> plain, roomy;
    for (long line = 1; line <= lines; ++line) {
        const int symbols = static_cast<int>(chart.getnumberofsymbolsinline(line).toDouble());
        bool room = false;
        for (int symbol = 1; symbol <= symbols; ++symbol) {
            chart.setsymbolproperty(line, symbol, "SymbolSize", common::Variant(symbolSize));
            room = room || textsneedroom(chart, line, symbol);
        }
        (room ? roomy : plain).push_back(line);
    }
    const double height = chart.getscheduleheight().toDouble();
    if (!(lineheight > 0)) lineheight = fallbackLineHeight;
    // Held to 1..32767: no page of no lines (later page steps divide by it), no 16-bit overflow.
    double perPage = common::roundHalfEven(height / lineheight);
    if (!(perPage >= 1)) perPage = 1;
    perPage = std::min(perPage, 32767.0);
    b.linesperpage = static_cast<long>(perPage);
    chart.setlinesperpage(common::Variant(b.linesperpage));
    if (lineheight > plainLineHeight)
        for (const long line : plain)
            if (!(chart.gettasklineheight(line).toDouble() > 0))
                chart.settasklineheight(line, plainLineHeight);
    if (textlineheight > 0 && textlineheight < lineheight)
        for (const long line : roomy)
            if (!(chart.gettasklineheight(line).toDouble() > 0))
                chart.settasklineheight(line, textlineheight);
    chart.setglobalsymbolsize(common::Variant(globalSymbolSize));
}

} // namespace

void dosymbolsizeslppanddates(Program& p, double& lineheight)
{
    fitpage(p, lineheight, "dosymbolsizeslppanddates", "On");
}

void dosymbolsizeslppanddatesScatter(Program& p, double& lineheight)
{
    fitpage(p, lineheight, "dosymbolsizeslppanddatesScatter", "off");
}

void closescatterpage(Program& p, double textlineheight)
{
    double lineheight = 1.2;
    fitpage(p, lineheight, "dosymbolsizeslppanddatesScatter", "off", textlineheight);
    auto& chart = *p.builder.objdrayline;
    chart.setglobalsymbolsize(common::Variant(1.0));
    // The wizard's plan's; the unattended road opens no wizard plan and has the built plan's.
    const auto& s = p.startup;
    chart.settitle1(s.wizardprojecttitle.empty() ? p.builder.projecttitle : s.wizardprojecttitle);
    chart.settitle2(s.wizardprojectsubject.empty() ? p.builder.projectsubject : s.wizardprojectsubject);
}

} // namespace chartfamilies
