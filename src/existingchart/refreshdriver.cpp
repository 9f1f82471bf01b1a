#include "existingchart/refreshdriver.h"

#include "builder/charttags.h"
#include "builder/columns.h"
#include "builder/datetext.h"
#include "builder/percentbarline.h"
#include "builder/planconnection.h"
#include "builder/schedulelayout.h"
#include "builder/specialbars.h"
#include "builder/statuscells.h"
#include "builder/taskline.h"
#include "common/text.h"
#include "existingchart/refreshkeys.h"
#include "existingchart/refreshnotes.h"
#include "existingchart/refreshreport.h"
#include "existingchart/rowcells.h"
#include "existingchart/symbolrefresh.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "timephased/earnedvalue.h"

#include <algorithm>

namespace existingchart {

namespace {

constexpr int kLastSymbolType = 33;

// Every key the chart's cell tags and symbol tags hold, so that a task already on the chart is not
// appended again whatever its refresh flag says.
void collectchartkeys(Program& p, long lines)
{
    auto& chart = *p.builder.objdrayline;
    auto& keys = p.existing.chartkeys;
    keys.clear();
    for (long line = 1; line <= lines; ++line) {
        common::ignoringErrors([&] {
            // A line's cells mostly carry one tag: each tag is looked up once.
            std::string previous;
            for (int column = 1; column <= 20; ++column) {
                std::string tag = chart.getcelltag(line, column).toText();
                if (tag.empty() || tag == previous) continue;
                std::string key = keyfromtag(tag);
                previous = std::move(tag);
                if (!key.empty()) keys.insert(std::move(key));
            }
            const long symbols = chart.getnumberofsymbolsinline(line).toLong();
            for (int symbol = 1; symbol <= symbols; ++symbol) {
                const std::string tag = chart.getsymbolproperty(line, symbol, "SymbolTag").toText();
                const size_t comma = tag.find(',');
                if (comma == std::string::npos) continue;
                std::string key = keyfromtag(tag.substr(0, comma));
                if (!key.empty()) keys.insert(std::move(key));
            }
        });
    }
}

// The task collection of the append step: the tasks of the plan's current view, else the plan's.
std::shared_ptr<platform::TaskList> appendtasks(Program& p)
{
    auto& plan = *p.builder.objproject;
    std::shared_ptr<platform::TaskList> tasks;
    if (common::ignoringErrors([&] {
            auto application = plan.application();
            application->selectall();
            tasks = application->activeselection()->tasks();
        }) &&
        tasks)
        return tasks;
    if (common::ignoringErrors([&] { tasks = plan.tasks(); }) && tasks) return tasks;
    return plan.application()->activeproject()->tasks();
}

// The chart level of a plan outline level, as the build puts it: one below the plan's.
int chartlevel(long planlevel)
{
    return static_cast<int>(std::clamp<long>(planlevel + 1, 1, 20));
}

bool onchart(Program& p, platform::Task& task)
{
    const auto& keys = p.existing.chartkeys;
    if (keys.count(taskkey(p, task))) return true;
    // Symbols of some chart types carry the unique ID whatever the tag field.
    return symbolsbyuniqueid(p) && keys.count(common::numberText(task.get("UniqueID").toDouble()));
}

void appendtask(Program& p, platform::Task& task)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    auto& w = p.wizard;
    ++e.lastline;
    const long line = e.lastline;
    // Keyed as the build keys its lines, so that the next refresh finds the task again.
    const std::string linekey = builder::tagvalue(p, task);
    chart.putcelltag(line, 1, linekey);
    const std::string symbolkey =
        symbolsbyuniqueid(p) ? common::numberText(task.get("UniqueID").toDouble()) : linekey;
    const bool summary = task.get("Summary").toBool();
    const int starttype = summary ? 1 : 3;
    const int finishtype = summary ? 2 : 4;
    const std::string starttag =
        fieldvalues::normalizefieldname(symbolkey + ",Start," + builder::nonetoblank(w.starttextfield));
    const std::string finishtag =
        fieldvalues::normalizefieldname(symbolkey + ",Finish," + builder::nonetoblank(w.finishtextfield));
    auto symboltext = [&](const std::string& textfield) {
        if (builder::nonetoblank(textfield).empty()) return std::string();
        std::string field = textfield;
        return fieldvalues::columnvalue(p, task, field).toText();
    };
    const common::Variant start = task.get("start");
    const common::Variant finish = task.get("Finish");
    const auto startwhen = builder::chartdate(p, start);
    const auto finishwhen = builder::chartdate(p, finish);
    ++e.tasksadded;
    if (startwhen)
        chart.AddSymbol(line, start, starttype, 2, 2, 0, 0, 0, common::hourOf(*startwhen),
                        common::minuteOf(*startwhen), symboltext(w.starttextfield), "", "", starttag);
    if (finishwhen)
        chart.AddSymbol(line, finish, finishtype, 0, 0, 0, 0, 0, common::hourOf(*finishwhen),
                        common::minuteOf(*finishwhen), symboltext(w.finishtextfield), " ", " ", finishtag);
    chart.setoutlinelevel(line, chartlevel(task.get("OutlineLevel").toLong()));
    builder::keepplantask(p, line, task);
    e.chartkeys.insert(keyfromtag(linekey));
    // The new line's cells come from its task as every other line's did.
    if (e.refreshallcolumns == 1 || e.refreshpc == 1) RefreshColumnsOnTaskRow(p, line);
}

void appendstep(Program& p, int deepest)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    try {
        e.lastline = chart.getlastusedline().toLong();
        auto tasks = appendtasks(p);
        const long count = tasks->count();
        for (long index = 1; index <= count; ++index) {
            chart.setstatusmessage("Appending Task: " + common::str(static_cast<double>(index)));
            auto task = tasks->Item(index);
            if (!task) continue;
            if (chartlevel(task->get("OutlineLevel").toLong()) > deepest) continue;
            if (getrefreshflag(p, *task) || onchart(p, *task)) continue;
            appendtask(p, *task);
        }
    } catch (const common::AppError&) {
        // The append stops at its first failure; the closing steps still run.
    }
}

[[noreturn]] void closingsteps(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    std::int16_t restore = 1;
    common::ignoringErrors([&] { builder::setresetsmartcolumns(p, restore); });
    common::ignoringErrors([&] { RecomputeDateRanges(p); });
    common::ignoringErrors([&] { chart.Refresh(); });
    // Kept before the report: where the chart is written at once, one that cannot be written ends
    // the refresh on that error, and no report says the refresh is complete.
    try {
        chart.KeepScheduleOpen();
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
    e.reportline = "Refresh Complete. Date Changes: " + common::str(static_cast<double>(e.datechanges)) +
                   " Added: " + common::str(static_cast<double>(e.tasksadded));
    // The message names a few of the symbols outside the chart's dates, the report every one.
    std::vector<std::string> notes, reported;
    common::ignoringErrors([&] {
        notes = refreshnotes(p, 10);
        reported = refreshnotes(p, e.movedsymbols.size());
    });
    std::string said = e.reportline;
    for (const auto& note : notes)
        said += "\n" + note;
    common::ignoringErrors([&] { chart.DisplayMessageBox(said); });
    writerefreshreport(p, e.reportline);
    for (const auto& note : reported)
        writerefreshreport(p, note);
    finishrefreshreport(p);
    startup::Endprogram(p, common::EndReason::done);
}

} // namespace

std::int16_t findunusedsymboltype(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    auto& used = p.existing.usedsymboltypes;
    used.fill(false);
    const long lines = chart.getnumberoflines().toLong();
    platform::SymbolSummary summary;
    for (long line = 1; line <= lines; ++line) {
        const long symbols = chart.getnumberofsymbolsinline(line).toLong();
        for (int symbol = 1; symbol <= symbols; ++symbol) {
            if (!chart.getsymbolsummary(line, symbol, summary)) continue;
            const int type = summary.toolbox;
            // Types beyond the toolbox's 0..33 have no place in the table and take none.
            if (type >= 0 && type <= kLastSymbolType) used[static_cast<size_t>(type)] = true;
        }
    }
    for (int type = 29; type >= 0; --type)
        if (!used[static_cast<size_t>(type)]) return static_cast<std::int16_t>(type);
    return 30;
}

void RecomputeDateRanges(Program& p)
{
    auto& b = p.builder;
    auto& plan = *b.objproject;
    const common::Variant start = plan.start();
    const common::Variant finish = plan.Finish();
    b.projectstartdate = start.toText();
    b.projectfinishdate = finish.toText();
    startup::setcurrentfunction(p, "RecomputeDateRanges");
    if (p.existing.resetdates != 1) return;
    // The percent complete bar chart's scale reads 0 to 100 percent, not the plan's dates.
    if (builder::percentbarchart(p.wizard.minortypestring)) return;
    const auto from = builder::chartdate(p, start);
    const auto to = builder::chartdate(p, finish);
    if (from && to)
        b.objdrayline->setstartandenddates(builder::datetext(p, *from), builder::datetext(p, *to));
}

void RefreshTheUsersChart(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    std::int16_t smartcolumns = 0;
    try {
        e.unusedsymboltype = findunusedsymboltype(p);
        startup::setcurrentfunction(p, "RefreshTheUsersChart");
        if (e.makereport == 1) {
            openrefreshreport(p);
            writerefreshreport(p, "Beginning Refresh");
            writerefreshreport(p, "Microsoft Project file name: " + p.startup.MSProjectFilename);
        }
        // A resource chart follows no task line by line: it is built again from the plan.
        p.up.refreshbybuildingagain(p);
        chart.ResetEscapeKey();
        builder::getdateformat(p);
        const long lines = chart.getnumberoflines().toLong();
        if (lines < 1) closingsteps(p);
        // Lines to place on the time scale need the plan's dates; a chart without lines needs none.
        builder::requireplandates(p);

        for (int column = 1; column <= 20; ++column) {
            chart.use20columns();
            e.columntags[static_cast<size_t>(column)] =
                common::replaceAll(chart.getcolumnproperty(column, "columntag").toText(), " ", "");
        }
        if (!slipschart(p)) builder::setresetsmartcolumns(p, smartcolumns);

        // The cells the build works out from the tasks are worked out again with the build's
        // columns and choices.
        builder::setstatuscolumnsoftype(p);
        builder::readspibarsettings(p);
        if (!common::ignoringErrors([&] { builder::getprojectversion(p); })) p.builder.msprojectversion = 11;
        e.dynamicrollupmode =
            p.wizard.majortypestring == "codedsummary" && p.wizard.minortypestring == "dynamicrollup";
        e.taskindex = {};
        if (!linesbyuniqueid(p) || !symbolsbyuniqueid(p)) buildtaskindex(p);
        // The keys on the chart tell the append step which tasks the chart has.
        if (e.appendnewtasks == 1) collectchartkeys(p, lines);
        int deepest = 1;

        if (e.unusedsymboltype > 0) {
            if (e.refreshhighlight == 1)
                chart.settoolboxsymbolproperty(e.unusedsymboltype, "Type", 59);
            else
                chart.settoolboxsymbolproperty(e.unusedsymboltype, "type", 28);
        }

        // What every line works out the same way is worked out once, while the lines are refreshed.
        e.pass = {};
        e.pass.active = true;
        struct PassEnd {
            RefreshPass& pass;
            ~PassEnd() { pass = {}; }
        } passend{e.pass};
        for (long line = 1; line <= lines; ++line) {
            if (chart.CheckForEscapeKey().toText() == "TRUE") {
                // Nothing is kept: the chart file stays as it was.
                common::ignoringErrors([&] { chart.DisplayMessageBox("drayline Refresh Cancelled"); });
                std::int16_t restore = 1;
                common::ignoringErrors([&] { builder::setresetsmartcolumns(p, restore); });
                closerefreshreport(p);
                startup::Endprogram(p, common::EndReason::failed);
            }
            common::ignoringErrors(
                [&] { deepest = std::max(deepest, static_cast<int>(chart.getoutlinelevel(line).toLong())); });
            common::ignoringErrors([&] {
                const long page = chart.getpageoftaskline(line).toLong();
                if (chart.getcurrentpage().toLong() != page) {
                    chart.setcurrentpage(static_cast<int>(page));
                    chart.Refresh();
                }
            });
            common::ignoringErrors([&] { RefreshRowOfSymbols(p, line); });
            // Either box asks for the line's task: each does only its own part.
            if (e.refreshallcolumns == 1 || e.refreshpc == 1)
                common::ignoringErrors([&] { RefreshColumnsOnTaskRow(p, line); });
        }

        // With its columns a chart's earned-value curves are read again from the changed plan, so
        // that the two agree.
        if (e.refreshallcolumns == 1)
            common::ignoringErrors([&] { timephased::refreshearnedvaluevaluesets(p); });

        if (e.appendnewtasks == 1) appendstep(p, deepest);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        closerefreshreport(p);
        // The chart is not kept: a refresh that stopped midway leaves the chart file as it was.
        startup::Endprogram(p, common::EndReason::failed);
    }
    closingsteps(p);
}

} // namespace existingchart
