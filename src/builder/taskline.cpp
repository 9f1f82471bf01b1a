#include "builder/taskline.h"

#include "builder/charttags.h"
#include "builder/dependencies.h"
#include "builder/indicators.h"
#include "builder/specialbars.h"
#include "builder/statuscells.h"
#include "builder/symbology.h"
#include "builder/taskloop.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace builder {

namespace {

// A column's smart kind: while the lines are put out the smart columns are switched off and their
// kinds put aside.
std::string smartkind(Program& p, int column)
{
    const auto& b = p.builder;
    return b.smartcolumnssaved ? b.savedsmartcolumns[static_cast<size_t>(column - 1)]
                               : b.objdrayline->getcolumnproperty(column, "SmartColumn").toText();
}

// The cost writer fills columns 11 and 12 with a task's cost and actual cost. It serves every type
// without a writer of its own, but only where both columns are shown and left for it: a column
// that shows a field of its own (a Gantt's % complete, the budget of a cost chart) or works out its
// own values keeps them.
bool costcolumnsleftforwriter(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    for (const auto& [column, field] : {std::pair<int, const char*>{11, "cost"}, {12, "actualcost"}}) {
        const std::string tag = common::keyOf(chart.getcolumnproperty(column, "ColumnTag").toText());
        if (!(tag.empty() || tag == "leave" || tag == "special" || tag == field)) return false;
        if (!(chart.getcolumnproperty(column, "Width").toDouble() > 0)) return false;
        if (chart.getcolumnproperty(column, "Hidden").toDouble() != 0) return false;
        // A smart column works its values out itself (an earned-value column, a stoplight).
        const std::string smart = smartkind(p, column);
        if (!smart.empty() && common::lcase(smart) != "none") return false;
    }
    return true;
}

std::string fieldText(Program& p, platform::Task& task, const std::string& field)
{
    std::string name = field;
    return fieldvalues::columnvalue(p, task, name).toText();
}

void putOutIndicatorWriter(Program& p, platform::Task& task)
{
    const std::string& key = p.wizard.minortypestring;
    long line = p.builder.currentline;
    if (key == "workremainingvsmoneyremaining") p.up.putouttasksindicatorType2(p, task, line);
    // The cost writer serves the types without cells of their own: the indicator letters and the
    // graph on schedule's earned-value cells would be covered by cost and actual cost.
    else if (key != "stoplightindicators" && key != "graphonschedule" && costcolumnsleftforwriter(p))
        p.up.putouttasksindicatorType3(p, task, line);
}

} // namespace

void putoutcomputedcells(Program& p, platform::Task& task, long line)
{
    p.builder.currentline = line;
    putOutIndicatorWriter(p, task);
    putoutstatuscells(p, task, line);
}

namespace {

// Page bookkeeping of a road-map line: the page that shows it follows the output.
void roadMapSteps(Program& p, platform::Task& task, long& tasknumber)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    if (p.wizard.graph1valuesets > 0 || p.wizard.graph2valuesets >= 1) p.up.PutOutValueSets(p);
    PutOutIndicatorStuff(p);
    tasknumber = b.currentline;
    PutOutColumnValues(p, task, tasknumber);

    std::string status = "Task: " + common::str(static_cast<double>(b.currentline));
    if (b.numberofrows > b.currentline) status += " Of: " + common::str(static_cast<double>(b.numberofrows));
    startup::showstatus(p, status);

    b.linesperpage = static_cast<long>(chart.getlinesperpage().toDouble());
    if (b.linesperpage < 3) b.linesperpage = 12;
    b.currentrow = b.currentline;
    // The page the line lies on. A full page is followed by the next page's first line only when a
    // next task comes to fill it: a blank line put out ahead of it left a chart whose tasks fill
    // its last page with an empty page after them.
    b.pagenumber = (b.currentline - 1) / b.linesperpage + 1;
    if (b.pagenumber > b.currentpage) b.currentpage = static_cast<int>(b.pagenumber);
    const long page = static_cast<long>(chart.getpageoftaskline(b.currentline).toDouble());
    if (static_cast<long>(chart.getcurrentpage().toDouble()) != page &&
        chart.IsdraylineMinimized().toDouble() == 0) {
        chart.Refresh();
        chart.setcurrentpage(static_cast<int>(page));
    }
}

// The task field that an earned-value smart column ("EV-PV" ...) shows; empty for any other.
std::string earnedvaluefield(const std::string& smart)
{
    // AC is the actual cost up to the status date, where the AC curve ends: the plan's Actual
    // Cost also holds what was spent after it.
    static const std::pair<const char*, const char*> fields[] = {
        {"ev-pv", "bcws"}, {"ev-ev", "bcwp"}, {"ev-ac", "acwp"}, {"ev-sv", "sv"},
        {"ev-cv", "cv"},   {"ev-spi", "spi"}, {"ev-cpi", "cpi"}};
    // Every row asks for every column: a plain ASCII name is compared as it stands, without
    // lowering it first; only another is lowered as any text is.
    const bool ascii =
        std::all_of(smart.begin(), smart.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        const auto same = [&](std::string_view kind) {
            return smart.size() == kind.size() &&
                   std::equal(smart.begin(), smart.end(), kind.begin(), [](char a, char b) {
                       return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
                   });
        };
        for (const auto& [kind, field] : fields)
            if (same(kind)) return field;
        return std::string();
    }
    const std::string key = common::lcase(smart);
    for (const auto& [kind, field] : fields)
        if (key == kind) return field;
    return std::string();
}

} // namespace

std::string earnedvaluecolumnfield(Program& p, int column)
{
    return earnedvaluefield(smartkind(p, column));
}

void PutOutSingleTask(Program& p, const std::shared_ptr<platform::Task>& task, long& tasknumber)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    try {
        p.startup.statustext = "start, taskno: " + common::str(static_cast<double>(tasknumber));
        b.escapeanswer = b.objdrayline->CheckForEscapeKey().toText();
        b.escapepressed = b.escapeanswer == "TRUE";
        b.objtask = task;
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        return;
    }
    if (!task) return;

    try {
        common::ignoringErrors([&] { GetSuccessors(p, *task, tasknumber); });

        b.symbolstarttext =
            w.starttextfield == "none" ? std::string() : fieldText(p, *task, w.starttextfield);
        b.symbolfinishtext =
            w.finishtextfield == "none" ? std::string() : fieldText(p, *task, w.finishtextfield);
        b.linesymbolcount = 0;
        p.startup.statustext = "PutCell 1";

        // The line's own key for its predecessors is recorded with its successors.
        b.linetagvalue = tagvalue(p, *task);

        long line = b.currentline;
        putouttaskcelltags(p, line, *task);
        int level = static_cast<int>(task->get("OutlineLevel").toDouble());
        setfixoutlinelevel(p, line, level);

        const std::string hyperlink = task->get("hyperlinkaddress").toText();
        if (!hyperlink.empty()) b.objdrayline->SetTasklineHyperlink(b.currentline, hyperlink);

        w.minortypestring = common::replaceAll(w.minortypestring, " ", "");
        const std::string& typekey = w.minortypestring;
        if (typekey.compare(0, 7, "roadmap") == 0) {
            PutOutRoadMap(p, *task, tasknumber);
            roadMapSteps(p, *task, tasknumber);
        } else {
            if (typekey == "aheadbehindschedule")
                PutOutAheadBehind(p, *task, tasknumber);
            else
                PutOutSingleRowOfSymbology(p, *task, tasknumber);
            // The SPI percentage-bar types prepare their bars in the task loop, so they draw them.
            if (spipercentagebarchart(typekey)) PutOutSPIPercentageBar(p, *task, line);
            putoutcomputedcells(p, *task, b.currentline);
        }
    } catch (const common::AppError& error) {
        // The line keeps what was drawn; the first such failure of a build is shown, so a line that
        // lost its symbols does not pass unnoticed, without a box for every line after it.
        if (!b.linefailurereported) {
            b.linefailurereported = true;
            startup::handleerror(p, error);
        }
    }
    p.startup.statustext = "finish";
}

void PutOutColumnValues(Program& p, platform::Task& task, long& line)
{
    auto& b = p.builder;
    p.startup.statustext = "Start";
    p.startup.statustext = "taskno: " + common::str(static_cast<double>(line));
    // The status each column sets, made again only when what it says has changed: it is the same for
    // every column of a line, and making it was the most of a column without a field.
    std::string columnStatus;
    long statusRow = 0;
    std::string statusColumn;
    for (int column = 1; column <= 20; ++column) {
        common::ignoringErrors([&] {
            std::string tag(b.objdrayline->getcolumntag(column));
            if (tag.empty()) return;
            if (columnStatus.empty() || statusRow != b.currentrow || statusColumn != p.wizard.columnleft1) {
                statusRow = b.currentrow;
                statusColumn = p.wizard.columnleft1;
                columnStatus = "column 1, taskno: " + common::str(static_cast<double>(statusRow)) +
                               " columnleft1: " + statusColumn;
            }
            p.startup.statustext = columnStatus;
            // "leave" and "special" columns are filled by the chart type, not from a field; the
            // earned-value columns of the dashboards show the task's own figures.
            if (std::string figure = earnedvaluecolumnfield(p, column); !figure.empty())
                tag = figure;
            else if (tag == "leave")
                return;
            if (tag.empty() || tag == "special") return;
            b.objdrayline->putcell(line, column, fieldvalues::cellvalue(p, task, tag));
        });
    }
    if (p.wizard.majortypestring != "resource") {
        try {
            putoutspecialindicatorcolumns(p, task, line);
        } catch (const common::AppError& error) {
            startup::handleerror(p, error);
        }
    }
    p.startup.statustext = "finish";
}

std::string nonetoblank(const std::string& text)
{
    if (text == "none" || text < " ") return std::string();
    return text;
}

void setsymbolnotes(Program& p, platform::Task& task, long& line, int& symbol)
{
    auto& chart = *p.builder.objdrayline;
    if (!p.fields.notesavailable) return;
    try {
        const std::string notes = task.get("notes").toText();
        if (!notes.empty()) chart.setsymbolproperty(line, symbol, "SymbolNotes", common::Variant(notes));
    } catch (const common::AppError&) {
        common::ignoringErrors([&] {
            chart.setdebugmode("off");
            chart.DisplayMessageBox(
                "Problem with Note on task with uniqueid: " + common::str(task.get("UniqueID").toDouble()) +
                ". Continuing, but remaining notes will not be added.");
        });
        p.fields.notesavailable = false;
    }
}

} // namespace builder
