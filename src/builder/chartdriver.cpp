#include "builder/chartdriver.h"

#include "builder/chartaccess.h"
#include "builder/charttags.h"
#include "builder/columns.h"
#include "builder/datetext.h"
#include "builder/dispatch.h"
#include "builder/planconnection.h"
#include "builder/schedulelayout.h"
#include "builder/taskloop.h"
#include "common/text.h"
#include "existingchart/operations.h"
#include "fieldvalues/conversions.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"
#include "timephased/calendar.h"

#include <utility>

namespace builder {

namespace {

int wholeNumber(const common::Variant& value)
{
    return static_cast<int>(common::roundHalfEven(common::val(value.toText())));
}

using fieldvalues::isNA;

// The plan file the build reads, as the chart records it. The wizard and the builder keep the same
// setting under two names; the one the build opened wins.
std::string lastUsedPlanFile(const Program& p)
{
    const std::string builderFile = common::trim(p.startup.MSProjectFilename);
    return builderFile.empty() ? p.wizard.MSProjectFileName : builderFile;
}

void startofbuild(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = *b.objdrayline;

    if (!symbologychosen(p)) w.bshowbaseline = 1;
    b.skipdependencies = 0;
    b.autodateheadings = 1;
    if (w.maxoutlinelevel < 1 || w.maxoutlinelevel > 20) w.maxoutlinelevel = 20;
    b.schedulestatuscolumn = -1;
    b.coststatuscolumn = -1;
    b.stoplightcolumnnumber = -1;
    clearchartpages(p, chart);
    p.fields.notesavailable = true;
    b.chartfontsize = wholeNumber(chart.getfontsize(1));
    if (w.majortypestring != "custom") setfontandsymbolsizes(p);
    chart.use20columns();
    b.chartrefreshable = true;
    chart.SetLastUsedMPPFile(lastUsedPlanFile(p));
    if (w.majortypestring == "custom") {
        b.autodateheadings = 0;
        b.customtemplatemode = 1;
        readscheduletag(p);
    } else {
        b.customtemplatemode = 0;
    }
    initchartbuild(p);

    const common::Variant status = b.objproject->statusdate();
    const common::Variant current = b.objproject->currentdate();
    if (!isNA(status))
        b.statusdate = status.toText();
    else if (!isNA(current))
        b.statusdate = current.toText();
    else
        b.statusdate = chart.getcurrentdate().toText();

    if (w.minortypestring == "aheadbehindschedule" || w.minortypestring == "baseline+scheduledfinish")
        w.minortypestring = "finishvariance2";
}

void commonend(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = *b.objdrayline;
    // A refresh stopped with Esc keeps the chart as it was, whatever lines its build had put out.
    if (b.buildforrefresh && b.escapepressed) {
        common::ignoringErrors([&] { chart.DisplayMessageBox("drayline Refresh Cancelled"); });
        startup::Endprogram(p, common::EndReason::failed);
    }

    chart.setfontsize(1, common::Variant(b.chartfontsize));
    chart.Refresh();
    if (w.bestfit == 1) chart.autosizerows(w.shrink == 1 ? 1 : 0);
    setsymbolshadows(p);
    std::int16_t restore = 1;
    setresetsmartcolumns(p, restore);
    chart.setcurrentpage(1);
    for (int column = 1; column <= 20; ++column) {
        const std::string tag = chart.getcolumnproperty(column, "columntag").toText();
        if (tag == "percentcomplete") chart.setcolumnproperty(column, "NumberDecimals", common::Variant(0));
        if (tag == "name") chart.setcolumnproperty(column, "Indent", common::Variant(0.15));
    }
    chart.settoolboxproperty("Combo", common::Variant(9));
    if (b.autodateheadings == 1) setdateheadings2(p);
    dropundrawnbaselinelegend(p);
    writescheduletag(p);
    refreshchart(p);
    // Kept first: where the chart is written at once, the message follows the write.
    chart.KeepScheduleOpen();
    // A refresh says its own word when it is done, and copies no pages to slides.
    if (b.buildforrefresh) return;
    chart.setstatusmessage("Import Complete");
    // The copy itself does nothing after a build stopped with Esc.
    const std::string powerpoint = startup::getregistrysetting(p, "PowerPoint", "no").toText();
    if (common::lcase(powerpoint) == "yes")
        existingchart::copydraytopower(p);
    else
        chart.maximizewindow();
}

} // namespace

void buildchart(Program& p)
{
    auto& b = p.builder;
    // One build per process: a build that failed is not started again.
    if (b.buildstarted) startup::Endprogram(p, common::EndReason::failed);
    b.buildstarted = true;
    try {
        if (!b.objdrayline)
            throw common::AppError(common::err::objectRequired, "Object required", "buildchart");
        if (!b.objproject)
            throw common::AppError(common::err::objectRequired, "No plan is open", "buildchart");
        requireplandates(p);
        // The status line of a build is the chart's own when no wizard window holds one.
        if (!p.startup.objdraywizard) p.startup.objdraywizard = b.objdrayline;
        startofbuild(p);
        dispatchcharttype(p, common::trim(p.wizard.minortypestring));
        // An empty grid with no word would leave the planner to guess: the chart is kept, as
        // other empty charts are, and says why it is empty.
        if (b.objproject->tasks()->count() == 0 && b.objdrayline->getnumberoflines().toDouble() < 1)
            b.objdrayline->DisplayMessageBox("The plan has no tasks: the chart has no lines");
        commonend(p);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
    startup::Endprogram(p);
}

bool symbologychosen(const Program& p)
{
    return p.wizard.symbologypageopened && p.wizard.wizardpath == "full";
}

void clearchartpages(Program&, platform::DraylineObject& chart)
{
    const int pages = wholeNumber(chart.getnumberofpages());
    if (pages > 1) {
        for (int page = pages; page >= 1; --page) {
            chart.setcurrentpage(page);
            chart.deletecurrentpage();
        }
    } else if (chart.getnumberoflines().toDouble() > 1) {
        chart.deletecurrentpage();
    }
}

void initchartbuild(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = *b.objdrayline;

    chart.SetShowLinks("Off");
    b.currentrow = 0;
    b.currentpage = 1;
    timephased::setcalendarproperties(p);
    timephased::keepplancalendar(p);
    timephased::setcurrencyproperties(p);
    SetTheStartAndEndDates(p);
    chart.SetCurrentDate(common::Variant(chartdatetext(p, b.chartcurrentdate)));
    chart.use20columns();
    b.numberofrows = b.objproject->tasks()->count();
    if (w.majortypestring != "resource") b.objtasks = b.objproject->application()->activeselection()->tasks();
    b.currentpage = 1;
    if (w.showlegend == 0) chart.SetLegendHeight(common::Variant(0.0));
    if (custom(p)) {
        b.earliestdate = "999999";
        b.latestdate = "0";
        b.numberofrows = b.objproject->application()->activeselection()->tasks()->count();
        PutOutTitle(p);
        w.bshowsummary = 1;
        b.chartrefreshable = true;
    }
    chart.SetHideBaselineSummaryBar("off");
    setfontandsymbolsizes(p);
    for (int graph = 1; graph <= 3; ++graph) {
        chart.setdatagraphproperty(graph, "lowy", common::Variant(0));
        chart.setdatagraphproperty(graph, "incy", common::Variant(0));
        chart.setdatagraphproperty(graph, "highy", common::Variant(0));
    }
    b.graphdist = "TimeScaledFromProject";
    b.taskfinishtext = "0";
    b.earliesttaskstart = "999999";
    b.earliestdate = "999999";
    b.latestdate = "0";
}

void setupchartpage(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = *b.objdrayline;

    setplanwindow(p, chart);
    chart.maximizewindow();
    if (b.autodateheadings == 1) setdateheadings2(p);
    if (w.wizardpath != "short" && w.majortypestring != "custom" && w.minortypestring != "variancestoplights")
        FormatTheSchedule(p);

    // The page size comes from the template; when it cannot be read the sizes stay as they were.
    try {
        const double width = common::val(chart.getpagewidth().toText());
        // Links and baselines are on, unless the planner set them on the symbology page.
        const bool chosen = symbologychosen(p);
        if (!chosen) w.showdependencies = 1;
        const double height = common::val(chart.getpageheight().toText());
        b.pagesizex = width;
        b.pagesizey = height;
        if (!chosen) w.bshowbaseline = 1;
    } catch (const common::AppError&) {
    }
    if (custom(p)) {
        setcolumntags(p);
        if (w.showlegend == 0) chart.SetLegendHeight(common::Variant(0.0));
        refreshchart(p);
    }
    std::int16_t off = 0;
    setresetsmartcolumns(p, off);
}

void setpagesizeandtasks(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& chart = *b.objdrayline;
    chart.setpagesize(common::Variant(b.pagesizex), common::Variant(b.pagesizey));
    w.baselinesummarysymbols = 1;
    chart.ResetEscapeKey();
    w.bshowbaseline = 1;
    w.showlatefinish = 0;
    PutOutTasks(p);
    SetTheStartAndEndDates(p);
    if (custom(p)) chart.setlinesperpage(common::Variant(b.linesperpage));
}

void linksoff(Program& p)
{
    settoolboxtrans(p);
    p.builder.objdrayline->SetShowLinks("Off");
    p.wizard.bshowbaseline = 1;
    p.wizard.showlatefinish = 1;
}

void usehostaschart(Program& p)
{
    p.builder.objdrayline = p.startup.objdraywizard;
}

void setplanwindow(Program& p, platform::DraylineObject& chart)
{
    const auto& b = p.builder;
    std::string start = chartdatetext(p, b.projectstartdate);
    std::string finish = chartdatetext(p, b.projectfinishdate);
    const auto first = plandate(b.projectstartdate), last = plandate(b.projectfinishdate);
    if (first && last && *last < *first) std::swap(start, finish);
    chart.setstartandenddates(common::Variant(start), common::Variant(finish));
}

} // namespace builder
