#include "existingchart/slipsrows.h"

#include "builder/datetext.h"
#include "common/text.h"
#include "existingchart/refreshkeys.h"
#include "existingchart/symbolrefresh.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace existingchart {

namespace {

constexpr size_t kMaxTasksPerLine = 256;

struct LineTask {
    double identifier;
    short level;
};

// One symbol to add: its date, toolbox type, whether it joins the next one, its tag.
struct NewSymbol {
    common::DateTime when;
    int type;
    bool joinsNext;
    std::string tag;
};

struct TaskSymbols {
    std::vector<NewSymbol> symbols;
    std::string text;
};

// The task's symbols as the plan has it now; nothing when the plan no longer has the task.
std::optional<TaskSymbols> symbolsOf(Program& p, double identifier)
{
    auto& e = p.existing;
    SetTheTask(p, common::numberText(identifier));
    if (!e.foundtask || !e.taskfound) return std::nullopt;
    platform::Task& task = *e.foundtask;
    const std::string id =
        correctedstring2(common::Variant(common::numberText(task.get("UniqueID").toDouble())));
    const std::string finishtag = common::trim(id + ",finish," + p.wizard.starttextfield);
    const std::string baselinetag = common::trim(id + ",baselinefinish");
    std::string textfield = p.wizard.starttextfield;
    TaskSymbols out;
    out.text = fieldvalues::columnvalue(p, task, textfield).toText();

    const common::Variant finishvalue = task.get("Finish");
    const auto finish = builder::chartdate(p, finishvalue);
    if (!finish)
        throw common::AppError(common::err::typeMismatch, "The task's finish is no date", "refreshspecial");
    const common::Variant baselinevalue = task.get("baselinefinish");
    const double percent = task.get("percentcomplete").toDouble();
    auto add = [&](common::DateTime when, int type, bool joins, const std::string& tag) {
        out.symbols.push_back({when, type, joins, tag});
    };
    const std::string baselinetext = baselinevalue.toText();
    if (percent == 100) {
        add(*finish, 7, false, finishtag);
    } else if (common::lcase(common::trim(baselinetext)) == "na" || common::trim(baselinetext).empty()) {
        add(*finish, 3, false, finishtag);
    } else if (baselinetext == finishvalue.toText()) {
        add(*finish, 5, false, baselinetag);
    } else {
        const auto baseline = builder::chartdate(p, baselinevalue);
        if (!baseline)
            throw common::AppError(common::err::typeMismatch, "The task's baseline finish is no date",
                                   "refreshspecial");
        if (*baseline > *finish) {
            add(*finish, 4, true, finishtag);
            add(*baseline, 5, false, baselinetag);
        } else {
            add(*baseline, 5, true, baselinetag);
            add(*finish, 8, false, finishtag);
        }
    }
    return out;
}

void addSymbols(Program& p, const TaskSymbols& task, long line, short level)
{
    auto& chart = *p.builder.objdrayline;
    const int countbefore = static_cast<int>(chart.getnumberofsymbolsinline(line).toLong());
    for (const NewSymbol& s : task.symbols) {
        const int joinkind = s.joinsNext ? 4 : 0;
        const int joined = s.joinsNext ? countbefore + 2 : 0;
        chart.AddSymbol(line, builder::datetext(p, s.when), s.type, joinkind, joined, 0, 0, 0, 12, 0,
                        task.text, "", "", s.tag);
    }
    const int countafter = static_cast<int>(chart.getnumberofsymbolsinline(line).toLong());
    if (line > 0)
        for (int symbol = countbefore + 1; symbol <= countafter; ++symbol)
            // The levels the chart itself gives these symbols (0 to 5): a task keeps its level.
            chart.setsymbolproperty(line, symbol, "verticallevel", std::clamp<int>(level, 0, 5));
    chart.setstatusmessage("Task: " + common::str(static_cast<double>(line)));
    if (line != 0) chart.sortsymbols(line);
}

// The finish and baseline finish a task's symbols show on the line, as the report writes a date.
struct ShownDate {
    std::string date, hour, minute;
};
struct Shown {
    std::optional<ShownDate> finish, baseline;
    // A task on its baseline shows its finish by its one baseline symbol.
    std::optional<ShownDate> shownFinish() const { return finish ? finish : baseline; }
};

// The date field a tag names (its second field): "finish", "baselinefinish" or another.
std::string datefieldOf(const std::string& tag)
{
    const std::vector<std::string> fields = common::split(common::keyOf(common::trim(tag)), ",");
    return fields.size() > 1 ? fields[1] : std::string();
}

void noteShown(Shown& shown, const std::string& tag, const ShownDate& date)
{
    const std::string field = datefieldOf(tag);
    if (field == "finish") shown.finish = date;
    if (field == "baselinefinish") shown.baseline = date;
}

// Field 0 of a tag as a task identifier; nothing for an untagged symbol or a key that is no number.
std::optional<double> identifierOf(const std::string& tag)
{
    if (tag.empty() || tag.find(',') == std::string::npos) return std::nullopt;
    const double id = common::val(common::split(tag, ",")[0]);
    if (!(id > 0)) return std::nullopt;
    return id;
}

} // namespace

std::string correctedstring2(const common::Variant& value)
{
    if (value.isText()) return value.text();
    return common::str(value.toDouble());
}

void AddcodedSymbolsBackIn(Program& p, double identifier, long line, short& level)
{
    try {
        startup::setcurrentfunction(p, "AddcodedSymbolsBackIn");
        if (auto symbols = symbolsOf(p, identifier)) addSymbols(p, *symbols, line, level);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

void refreshspecial(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    startup::setcurrentfunction(p, "refreshspecial");
    const long count = chart.getnumberofsymbolsinline(line).toLong();
    if (count < 1) return;

    std::vector<LineTask> tasks;
    std::vector<std::optional<double>> owner(static_cast<size_t>(count)); // task of each symbol
    for (long symbol = 1; symbol <= count; ++symbol) {
        const std::string tag = common::keyOf(
            common::trim(chart.getsymbolproperty(line, static_cast<int>(symbol), "SymbolTag").toText()));
        const auto id = identifierOf(tag);
        owner[static_cast<size_t>(symbol - 1)] = id;
        if (!id) continue;
        if (std::none_of(tasks.begin(), tasks.end(),
                         [&](const LineTask& t) { return t.identifier == *id; })) {
            // A line of more tasks than the chart type holds is left as it is.
            if (tasks.size() == kMaxTasksPerLine) return;
            const short level = common::valShort(
                chart.getsymbolproperty(line, static_cast<int>(symbol), "verticallevel").toText());
            tasks.push_back({*id, level});
        }
    }

    // What the line shows of each task before the rebuild, to tell the dates that moved.
    std::vector<Shown> before(tasks.size());
    for (long symbol = 1; symbol <= count; ++symbol) {
        const auto& id = owner[static_cast<size_t>(symbol - 1)];
        if (!id) continue;
        const auto at =
            std::find_if(tasks.begin(), tasks.end(), [&](const LineTask& t) { return t.identifier == *id; });
        if (at == tasks.end()) continue;
        const int n = static_cast<int>(symbol);
        const auto when = builder::chartdate(p, chart.getsymbolproperty(line, n, "date"));
        if (!when) continue;
        noteShown(before[static_cast<size_t>(at - tasks.begin())],
                  chart.getsymbolproperty(line, n, "SymbolTag").toText(),
                  {builder::datetext(p, *when), chart.getsymbolproperty(line, n, "symbolhour").toText(),
                   chart.getsymbolproperty(line, n, "symbolminute").toText()});
    }

    // Every task's new symbols are worked out before anything on the line changes.
    struct Rebuilt {
        LineTask task;
        TaskSymbols symbols;
        Shown before;
    };
    std::vector<Rebuilt> rebuilt;
    std::vector<double> gone;
    for (size_t t = 0; t < tasks.size(); ++t) {
        if (auto symbols = symbolsOf(p, tasks[t].identifier))
            rebuilt.push_back({tasks[t], std::move(*symbols), before[t]});
        else
            gone.push_back(tasks[t].identifier);
    }

    // Only the symbols of the tasks rebuilt make way; the others stay where they are.
    for (long symbol = count; symbol >= 1; --symbol) {
        const auto& id = owner[static_cast<size_t>(symbol - 1)];
        if (id && std::any_of(rebuilt.begin(), rebuilt.end(),
                              [&](const Rebuilt& r) { return r.task.identifier == *id; }))
            chart.deletesymbol(line, static_cast<int>(symbol));
    }
    for (const Rebuilt& r : rebuilt)
        addSymbols(p, r.symbols, line, r.task.level);

    // Symbols of tasks the plan no longer has are marked as the symbol refresh marks them.
    const long now = chart.getnumberofsymbolsinline(line).toLong();
    for (long symbol = 1; symbol <= now; ++symbol) {
        const std::string tag = common::keyOf(
            common::trim(chart.getsymbolproperty(line, static_cast<int>(symbol), "SymbolTag").toText()));
        const auto id = identifierOf(tag);
        if (id && std::find(gone.begin(), gone.end(), *id) != gone.end())
            marksymbolobsolete(p, line, static_cast<int>(symbol));
    }

    // A finish or baseline finish that moved counts and is reported as the symbol refresh reports
    // a moved symbol, at the symbol that now shows it.
    for (const Rebuilt& r : rebuilt) {
        Shown after;
        for (const NewSymbol& s : r.symbols.symbols)
            noteShown(after, s.tag, {builder::datetext(p, s.when), "12", "00"});
        const auto report = [&](const std::optional<ShownDate>& was, const std::optional<ShownDate>& is,
                                const char* field) {
            if (!was || !is) return;
            const bool moved =
                was->date != is->date ||
                (p.existing.ignoretimes != 1 && (was->hour != is->hour || was->minute != is->minute));
            if (!moved) return;
            const auto shows = std::find_if(r.symbols.symbols.begin(), r.symbols.symbols.end(),
                                            [&](const NewSymbol& s) { return datefieldOf(s.tag) == field; });
            const std::string tag = common::keyOf(
                common::trim(shows == r.symbols.symbols.end() ? r.symbols.symbols.front().tag : shows->tag));
            for (long symbol = 1; symbol <= now; ++symbol) {
                const int n = static_cast<int>(symbol);
                if (common::keyOf(common::trim(chart.getsymbolproperty(line, n, "SymbolTag").toText())) !=
                    tag)
                    continue;
                reportdatechange(
                    p, line, n, field,
                    oldnewdates(p, was->date, was->hour, was->minute, is->date, is->hour, is->minute));
                return;
            }
        };
        report(r.before.shownFinish(), after.shownFinish(), "finish");
        report(r.before.baseline, after.baseline, "baselinefinish");
    }
}

} // namespace existingchart
