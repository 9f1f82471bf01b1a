#include "chartfamilies/pagefitting.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"

#include <algorithm>

namespace chartfamilies {

namespace {

constexpr double symbolSize = 0.7;
constexpr double fallbackLineHeight = 0.5;
constexpr double globalSymbolSize = 0.5;

void fitpage(Program& p, double& lineheight, const char* name, const char* links)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    startup::setcurrentfunction(p, name);
    chart.setcurrentpage(1);
    chart.SetShowLinks(links);
    const long lines = static_cast<long>(chart.getnumberoflines().toDouble());
    for (long line = 1; line <= lines; ++line) {
        const int symbols = static_cast<int>(chart.getnumberofsymbolsinline(line).toDouble());
        for (int symbol = 1; symbol <= symbols; ++symbol)
            chart.setsymbolproperty(line, symbol, "SymbolSize", common::Variant(symbolSize));
    }
    const double height = chart.getscheduleheight().toDouble();
    if (!(lineheight > 0)) lineheight = fallbackLineHeight;
    // Held to 1..32767: no page of no lines (later page steps divide by it), no 16-bit overflow.
    double perPage = common::roundHalfEven(height / lineheight);
    if (!(perPage >= 1)) perPage = 1;
    perPage = std::min(perPage, 32767.0);
    b.linesperpage = static_cast<long>(perPage);
    chart.setlinesperpage(common::Variant(b.linesperpage));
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

void closescatterpage(Program& p)
{
    double lineheight = 1.2;
    dosymbolsizeslppanddatesScatter(p, lineheight);
    auto& chart = *p.builder.objdrayline;
    chart.setglobalsymbolsize(common::Variant(1.0));
    // The wizard's plan's; the unattended road opens no wizard plan and has the built plan's.
    const auto& s = p.startup;
    chart.settitle1(s.wizardprojecttitle.empty() ? p.builder.projecttitle : s.wizardprojecttitle);
    chart.settitle2(s.wizardprojectsubject.empty() ? p.builder.projectsubject : s.wizardprojectsubject);
}

} // namespace chartfamilies
