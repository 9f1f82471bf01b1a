/*
 * Maps a chart-type key to the function that builds that chart and runs it. The row groups are
 * merged into one table on first use; a key found there runs its arm, and a key that is not found
 * runs the default arm. The arms defined here set up the page before they put out the task lines,
 * and they work on the shared Program, reading its wizard options and writing to its chart object.
 * Order matters most in the step-by-step arm, where the data graphs are read, switched off and
 * restored around the task loop.
 */
#include "builder/dispatch.h"

#include "builder/chartaccess.h"
#include "builder/dispatchrows.h"

#include "builder/chartdriver.h"
#include "builder/columns.h"
#include "builder/datetext.h"
#include "builder/indicators.h"
#include "builder/schedulelayout.h"
#include "builder/taskloop.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/registry.h"
#include "timephased/valuesets.h"
#include "wizard/wizardservices.h"

namespace builder {

namespace {

constexpr long red = 255; // RGB 255, 0, 0

void basicgantt(Program& p)
{
    setupchartpage(p);
    // Overwrites whatever the wizard held, ahead of the loop, so that the lines are put out with
    // both options on.
    p.wizard.bshowbaseline = 1;
    p.wizard.shadetoshowpercentcomplete = 1;
    TasksDray1(p);
}

// The step-by-step Gantt: the template's own toolbox on a custom template, the data graphs
// switched off while the lines are put out.
void ganttstepbystep(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = *b.objdrayline;
    setupchartpage(p);
    // On a custom template this same call waits until the end of the block below, after symbols 13
    // and 14 and connector 7 have been changed.
    if (!custom(p)) wizard::setuptoolboxsymbols(p);
    if (custom(p)) {
        setplanwindow(p, chart);
        if (w.showlegend == 0) chart.SetLegendHeight(common::Variant(0.0));
        refreshchart(p);

        w.bshowbaseline = 1;
        // Symbols 13 and 14 take over the shape of symbol 3. The property is read as text and
        // rounded half to even, so "2.5" would give 2.
        const int shape = static_cast<int>(common::roundHalfEven(
            common::val(chart.gettoolboxsymbolproperty(3, "shape", common::Variant(3)).toText())));
        chart.settoolboxsymbolproperty(13, "type", common::Variant(shape));
        chart.settoolboxsymbolproperty(14, "type", common::Variant(shape));
        // The stored number is cut to a whole number before 1 is added: the default "20" gives bar
        // type 21.
        const long bartype = static_cast<long>(common::val(
                                 startup::getregistrysetting(p, "BarTypeStepByStep1", "20").toText())) +
                             1;
        chart.settoolboxHorizontalConnectorProperty(7, "Type", common::Variant(bartype));
        chart.settoolboxHorizontalConnectorProperty(7, "Fillcolor", common::Variant(red));
        chart.settoolboxHorizontalConnectorProperty(7, "AfterStatusFillcolor", common::Variant(red));
        chart.settoolboxproperty("Combo", common::Variant(7));
        chart.settoolboxHorizontalConnectorProperty(7, "OutlineColor", common::Variant(red));
        chart.settoolboxsymbolproperty(13, "FillColor", common::Variant(red));
        chart.settoolboxsymbolproperty(14, "FillColorAfterStatus", common::Variant(red));
        chart.settoolboxsymbolproperty(13, "FillColorAfterStatus", common::Variant(red));
        chart.settoolboxsymbolproperty(14, "FillColor", common::Variant(red));
        chart.SetCurrentDate(common::Variant(chartdatetext(p, b.chartcurrentdate)));
        // The data graphs are built once, after the lines, on both roads.
        chart.setmiscproperty("summaryBarIgnoreFillToStatus", common::Variant(0));
        chart.SetHideBaselineSummaryBar("off");
        chart.setmiscproperty("Showcurrentdateline", common::Variant(w.showcurrentdateline == 1 ? 1 : 0));
        chart.setmiscproperty("ShowStatusDateLine", common::Variant(0));
        wizard::setuptoolboxsymbols(p);
    }

    // The symbology page's date line box, on the program's own template as on a custom one.
    if (!custom(p) && symbologychosen(p))
        chart.setmiscproperty("Showcurrentdateline", common::Variant(w.showcurrentdateline == 1 ? 1 : 0));

    // Both visibilities must be read before the graphs are switched off, because they decide after
    // the loop which graph comes back on. A graph that did not read 1 here stays off.
    const int showdatagraph1 =
        static_cast<int>(common::val(chart.getdatagraphproperty(1, "Visible").toText()));
    const int showdatagraph2 =
        static_cast<int>(common::val(chart.getdatagraphproperty(2, "Visible").toText()));
    chart.setdatagraphproperty(1, "showgraph", common::Variant("off"));
    chart.setdatagraphproperty(2, "showgraph", common::Variant("off"));
    refreshchart(p);
    chart.Refresh();

    // The stoplight column is set up once, here, on a custom template as on the program's own.
    if (w.stoplightcolumn == 1) setupstoplightcolumn(p);

    std::int16_t off = 0;
    setresetsmartcolumns(p, off);
    TasksDray1(p);
    setdatesymbollegend(p);

    if (showdatagraph1 == 1) chart.setdatagraphproperty(1, "showgraph", common::Variant("on"));
    if (showdatagraph2 == 1) chart.setdatagraphproperty(2, "showgraph", common::Variant("on"));

    if (custom(p)) {
        chart.SetSummaryBarDisplay(w.bshowsummary == 0 ? 2 : 0);
        rollupoutline(p);
    }

    // The data graphs under the schedule are built once, after the lines.
    timephased::createvaluesets(p);
}

} // namespace

// Two keys share the step-by-step arm, so a change to that arm affects both.
std::vector<DispatchRow> ganttrows()
{
    return {
        {"basicgantt", basicgantt},
        {"ganttstepbystep", ganttstepbystep},
        {"stepbystep", ganttstepbystep},
    };
}

const std::unordered_map<std::string_view, DispatchArm>& dispatchtable()
{
    // Built once from the row groups; a key named by two groups is a mistake the first one wins.
    static const std::unordered_map<std::string_view, DispatchArm> table = [] {
        // The keys are views and copy no text, so the text behind a row's key must live as long as
        // the program, as string literals do.
        std::unordered_map<std::string_view, DispatchArm> rows;
        // emplace leaves an existing entry alone, so the order of this list is the order of
        // precedence: a key in ganttrows beats the same key in resourcerows.
        for (auto group : {ganttrows(), tasklooprows(), earnedvaluerows(), familyrows(), resourcerows()})
            for (const auto& row : group)
                rows.emplace(row.key, row.arm);
        return rows;
    }();
    return table;
}

void defaultarm(Program& p)
{
    setupchartpage(p);
    // For a custom template the links are switched on again after the loop whatever their setting
    // was before, as nothing saves it.
    if (custom(p)) linksoff(p);
    PutOutTasks(p);
    if (custom(p)) p.builder.objdrayline->SetShowLinks("on");
}

void dispatchcharttype(Program& p, const std::string& key)
{
    // An unknown key is no error; it simply gets the default arm. The string converts to a view
    // for the lookup, so no copy is made.
    const auto& table = dispatchtable();
    auto arm = table.find(key);
    if (arm != table.end())
        arm->second(p);
    else
        defaultarm(p);
}

// False means that dispatchcharttype would run the default arm for this key.
bool hasdispatcharm(const std::string& key)
{
    return dispatchtable().count(key) > 0;
}

void rollupoutline(Program& p)
{
    const int level = p.wizard.maxoutlinelevel;
    // A limit of 3 rolls the lines up to level 3, while 0 or 20 makes no call and leaves the
    // outline as it stands.
    if (level >= 1 && level < 20) p.builder.objdrayline->RollUpTaskLines(level);
}

} // namespace builder
