#include "existingchart/exportsymbols.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace existingchart {

using common::Variant;

common::DateOrder chartdateorder(platform::DraylineObject& chart)
{
    switch (common::valShort(chart.GetdraylineDateFormat().toText())) {
    case 1:
        return common::DateOrder::DayMonthYear;
    case 2:
        return common::DateOrder::YearMonthDay;
    default:
        return common::DateOrder::MonthDayYear;
    }
}

common::DateTime chartdate(platform::DraylineObject& chart, const std::string& text)
{
    // The plan reads date texts month first; a chart written day first must not reach it as text.
    if (auto parsed = common::parseDate(common::trim(text), chartdateorder(chart))) return *parsed;
    throw common::AppError(common::err::typeMismatch, "The chart date \"" + text + "\" is not a date.",
                           "drayline");
}

std::string symbolusage(const std::string& toolboxusage, const std::string& tag)
{
    const std::string usage = common::lcase(toolboxusage);
    const std::vector<std::string> fields = common::split(tag, ",");
    const std::string field = fields.size() >= 2 ? common::lcase(common::trim(fields[1])) : std::string();
    const bool baselinedate = field == "baselinestart" || field == "baselinefinish";
    if (usage == "normal" && baselinedate) return "baseline";
    // A baseline symbol whose tag names a date that is no baseline date (an actual finish drawn with
    // the baseline's symbol) gives the plan no date of its own.
    if (usage == "baseline" && !field.empty() && !baselinedate) return "status";
    return usage;
}

Variant symboldate(platform::DraylineObject& chart, long line, int symbol)
{
    const common::DateTime day = chartdate(chart, chart.getsymbolproperty(line, symbol, "date").toText());
    const long hour = common::val(chart.getsymbolproperty(line, symbol, "symbolhour").toText());
    const long minute = common::val(chart.getsymbolproperty(line, symbol, "symbolminute").toText());
    return Variant(common::addMinutes(common::startOfDay(day), hour * 60 + minute));
}

std::optional<double> shownpercent(platform::DraylineObject& chart, long line)
{
    for (int column = 1; column <= 20; ++column) {
        if (common::lcase(common::trim(chart.getcolumnproperty(column, "ColumnTag").toText())) !=
            "percentcomplete")
            continue;
        if (chart.getcolumnproperty(column, "Hidden").toLong() != 0 ||
            chart.getcolumnproperty(column, "Width").toDouble() <= 0)
            continue;
        std::string text = common::trim(chart.getcelltext(line, column).toText());
        if (!text.empty() && text.back() == '%') text = common::trim(text.substr(0, text.size() - 1));
        if (common::isNumeric(text)) return common::val(text);
    }
    return std::nullopt;
}

namespace {

// One line of the chart as the symbol step reads it.
class LineReader {
  public:
    // Symbols drawn for tasks that have lines of their own take no part, as status symbols do not.
    LineReader(platform::DraylineObject& chart, long line, long count, const std::vector<int>& elsewhere)
        : chart_(chart), line_(line), count_(count)
    {
        usages_.resize(static_cast<size_t>(count + 1));
        for (long s = 1; s <= count; ++s) {
            const int type =
                static_cast<int>(chart.getsymbolproperty(line, static_cast<int>(s), "SymbolType").toLong());
            usages_[static_cast<size_t>(s)] =
                symbolusage(chart.gettoolboxsymbolproperty(type, "usage").toText(),
                            chart.getsymbolproperty(line, static_cast<int>(s), "symboltag").toText());
        }
        for (const int s : elsewhere)
            if (s >= 1 && s <= count) usages_[static_cast<size_t>(s)] = "status";
    }

    const std::string& usage(long s) const { return usages_[static_cast<size_t>(s)]; }
    // The far end of the symbol's bar, 0 without one (or with one to no symbol of the line).
    long connection(long s)
    {
        const long c =
            chart_.getsymbolproperty(line_, static_cast<int>(s), "HorizontalConnection", 1).toLong();
        return c >= 1 && c <= count_ && c != s ? c : 0;
    }
    Variant date(long s) { return symboldate(chart_, line_, static_cast<int>(s)); }
    std::string text(long s)
    {
        const int symbol = static_cast<int>(s);
        return chart_.getsymbolproperty(line_, symbol, "SymbolText", 1).toText() + " " +
               chart_.getsymbolproperty(line_, symbol, "SymbolText", 2).toText() + " " +
               chart_.getsymbolproperty(line_, symbol, "SymbolText", 3).toText();
    }
    std::string tag(long s)
    {
        return chart_.getsymbolproperty(line_, static_cast<int>(s), "symboltag").toText();
    }
    void settag(long s, const std::string& tag)
    {
        chart_.setsymbolproperty(line_, static_cast<int>(s), "SymbolTag", Variant(tag));
    }

  private:
    platform::DraylineObject& chart_;
    long line_;
    long count_;
    std::vector<std::string> usages_;
};

std::string idOf(platform::Task& task)
{
    return std::to_string(task.get("UniqueID").toLong());
}

// A date of the task's own; the task is then one the new plan spans.
void setdate(DatedTasks& dated, platform::Task& task, const char* field, const Variant& date)
{
    task.set(field, date);
    dated.insert(task.get("UniqueID").toLong());
}

void setbaseline(Program& p, platform::Task& task, const char* field, const Variant& date)
{
    task.set(field, date);
    auto& kept = p.existing.exportbaselines[task.get("UniqueID").toLong()];
    (std::string(field) == "baselinestart" ? kept.first : kept.second) = date;
}

// The line's percent complete, a negative one as 0 and none above 100; a line that keeps none gives
// its task the one its percent complete column shows (a 0 the chart shows is a 0), else none (a
// plan reads 0 as "not started", which the chart did not say).
void setpercentcomplete(platform::DraylineObject& chart, long line, platform::Task& task)
{
    std::optional<double> percent;
    if (chart.haspercentcomplete(line).toBool())
        percent = chart.getpercentcomplete(line).toDouble();
    else
        percent = shownpercent(chart, line);
    if (percent) task.set("percentcomplete", Variant(static_cast<long>(std::clamp(*percent, 0.0, 100.0))));
}

// A task whose start and finish are one moment is a milestone, as the plan application takes it
// (two symbols joined on one date are the chart's way of drawing one).
void markmilestone(platform::Task& task)
{
    const Variant start = task.get("start"), finish = task.get("Finish");
    if (start.isDate() && finish.isDate() && start.date() == finish.date())
        task.set("milestone", Variant(true));
}

// Which baseline date a baseline symbol without a bar stands for. Beside a task of one moment (a
// milestone draws its baseline as one symbol, whatever end its tag names) or with no task dates of
// its own, both; beside a bar, whose baseline a chart draws as a bar when it has both ends, the end
// its tag names ("baselinestart" or "baselinefinish"), both for a tag that names neither.
std::pair<bool, bool> baselineends(const std::string& tag, bool besidebar)
{
    if (!besidebar) return {true, true};
    const std::vector<std::string> fields = common::split(tag, ",");
    const std::string field = fields.size() >= 2 ? common::lcase(common::trim(fields[1])) : std::string();
    if (field == "baselinestart") return {true, false};
    if (field == "baselinefinish") return {false, true};
    return {true, true};
}

// A line of two normal symbols and fewer than six in all: dated from its bars, never one subtask.
void datefrombars(Program& p, DatedTasks& dated, LineReader& reader, platform::DraylineObject& chart,
                  long line, platform::Task& task, long count)
{
    const bool tagging = p.existing.tagforrefresh;
    const std::string id = idOf(task);
    bool barred = false;
    std::vector<long> normals, lonebaselines;
    std::vector<bool> joined(static_cast<size_t>(count + 1), false); // an end of a bar
    for (long k = 1; k <= count; ++k) {
        if (reader.usage(k) == "normal") normals.push_back(k);
        const long c = reader.connection(k);
        if (c > 0) joined[static_cast<size_t>(k)] = joined[static_cast<size_t>(c)] = true;
    }
    for (long k = 1; k <= count; ++k)
        if (reader.usage(k) == "baseline" && !joined[static_cast<size_t>(k)]) lonebaselines.push_back(k);
    for (long k = 1; k <= count; ++k) {
        const long c = reader.connection(k);
        if (c <= 0) continue;
        if (reader.usage(k) == "normal") {
            setdate(dated, task, "start", reader.date(k));
            setdate(dated, task, "Finish", reader.date(c));
            barred = true;
            if (tagging) reader.settag(k, id + ",start,name"), reader.settag(c, id + ",finish,name");
        } else if (reader.usage(k) == "baseline") {
            setbaseline(p, task, "baselinestart", reader.date(k));
            setbaseline(p, task, "baselinefinish", reader.date(c));
            if (tagging)
                reader.settag(k, id + ",baselinestart,name"), reader.settag(c, id + ",baselinefinish,name");
        }
    }
    if (!barred && normals.size() == 2) {
        // Two end symbols without their bar still give the task its span.
        long first = normals[0], last = normals[1];
        Variant from = reader.date(first), to = reader.date(last);
        if (to.date() < from.date()) std::swap(first, last), std::swap(from, to);
        setdate(dated, task, "start", from);
        setdate(dated, task, "Finish", to);
        barred = true;
        if (tagging) reader.settag(first, id + ",start,name"), reader.settag(last, id + ",finish,name");
    }
    // A baseline of one end (a plan that has only its baseline start) keeps the end it has.
    const bool besidebar = barred && task.get("start") != task.get("Finish");
    for (const long k : lonebaselines) {
        const auto [start, finish] = baselineends(reader.tag(k), besidebar);
        if (start) setbaseline(p, task, "baselinestart", reader.date(k));
        if (finish) setbaseline(p, task, "baselinefinish", reader.date(k));
        if (tagging) reader.settag(k, id + (start ? ",baselinestart,name" : ",baselinefinish,name"));
    }
    if (barred) markmilestone(task);
    setpercentcomplete(chart, line, task);
}

} // namespace

void SetTaskDatesFromSymbols(Program& p, platform::Project& plan, platform::DraylineObject& chart, long line,
                             const std::shared_ptr<platform::Task>& linetask, long linelevel,
                             long symbolcount, const LinePlace& place, DatedTasks& dated)
{
    auto& e = p.existing;
    const LineRole role = place.role;
    LineReader reader(chart, line, symbolcount, place.elsewhere);
    // A line without a name (a bar line without cells) is named by the first label it draws, a line
    // whose symbols have none either (an assignment's line under its task) by the first text it
    // shows; its subtasks without labels take that name too.
    std::string linename = common::trim(linetask->get("Name").toText());
    for (long s = 1; s <= symbolcount && linename.empty(); ++s)
        linename = common::trim(reader.text(s));
    for (int column = 1; column <= 20 && linename.empty(); ++column)
        linename = common::trim(chart.getcelltext(line, column).toText());
    linetask->set("Name", Variant(linename));
    long normalcount = 0, baselinecount = 0;
    for (long s = 1; s <= symbolcount; ++s) {
        if (reader.usage(s) == "baseline") {
            e.hasbaselinesymbols = true;
            ++baselinecount;
        } else if (reader.usage(s) == "normal") {
            ++normalcount;
        }
    }
    // Normal symbols that all carry the line's own key (a bar drawn twice over, as a roadmap draws a
    // task's bar and its band) are that one task, from the first of them to the last.
    bool ownkeyonly = normalcount >= 3 && !place.key.empty();
    for (long s = 1; s <= symbolcount && ownkeyonly; ++s)
        if (reader.usage(s) == "normal") {
            const std::string tag = reader.tag(s);
            ownkeyonly = common::trim(tag.substr(0, tag.find(','))) == place.key;
        }
    const bool onetask = normalcount == 1 || normalcount == 2 || ownkeyonly;
    std::shared_ptr<platform::Task> own = linetask;
    if (role == LineRole::summary && onetask) {
        // The line names the summary; its symbols are one of the summary's children, a subtask.
        std::string label;
        for (long s = 1; s <= symbolcount && label.empty(); ++s)
            label = common::trim(reader.text(s));
        own = plan.tasks()->Add(label.empty() ? linename : label);
        ++e.exporttaskcount;
        own->set("OutlineLevel", Variant(linelevel + 1));
        own->set("estimated", Variant("No"));
    }
    if (normalcount == 2 && symbolcount < 6) {
        datefrombars(p, dated, reader, chart, line, *own, symbolcount);
        return;
    }

    // Whether the line's own task spans time: its normal symbols stand at more than one moment.
    bool besidebar = false;
    if (onetask) {
        std::optional<common::DateTime> first;
        for (long s = 1; s <= symbolcount && !besidebar; ++s) {
            if (reader.usage(s) != "normal") continue;
            const common::DateTime when = reader.date(s).date();
            besidebar = first && *first != when;
            if (!first) first = when;
        }
    }
    std::vector<bool> farend(static_cast<size_t>(symbolcount + 1), false);
    bool baselinedone = false;
    // On a further line of a summary the line's task is the first the line draws, the others
    // stand beside it: all are the summary's children.
    const bool besides = role == LineRole::continuation;
    bool first = true;
    // The subtasks by the task their symbols' tags name: further symbols of one task (its bar drawn
    // twice over) widen its subtask, they make no second one.
    std::map<std::string, std::shared_ptr<platform::Task>> keyed;
    std::set<std::shared_ptr<platform::Task>> widened, unlabelled; // the latter named by their line
    for (long s = 1; s <= symbolcount; ++s) {
        if (farend[static_cast<size_t>(s)]) continue;
        const std::string& usage = reader.usage(s);
        if (usage == "status" || usage == "comment") continue;
        const long c = reader.connection(s);

        std::shared_ptr<platform::Task> target = own;
        const std::string symboltag = reader.tag(s);
        const std::string key = common::trim(symboltag.substr(0, symboltag.find(',')));
        bool widen = false;
        if (!onetask && !(besides && first) && !key.empty() && keyed.count(key)) {
            target = keyed.at(key);
            widen = true;
            widened.insert(target);
            // The first label among its symbols names it.
            if (const std::string label = common::trim(reader.text(s));
                !label.empty() && unlabelled.erase(target))
                target->set("Name", Variant(label));
        } else if (!onetask && !(besides && first)) {
            // Not one task's symbols: each symbol is a subtask of the line's task, named by its
            // label trimmed (the label's empty text lines are no part of a name), else by its line.
            const std::string label = common::trim(reader.text(s));
            target = plan.tasks()->Add(label.empty() ? common::trim(linetask->get("Name").toText()) : label);
            ++e.exporttaskcount;
            const std::vector<std::string> fields = common::split(reader.tag(s), ",");
            if (fields.size() >= 2) target->set("Text30", Variant(fields[0]));
            target->set("OutlineLevel", Variant(besides ? linelevel : linelevel + 1));
            target->set("estimated", Variant("No"));
            if (!key.empty()) keyed.emplace(key, target);
            if (label.empty()) unlabelled.insert(target);
        }
        first = false;
        // A date of a widened subtask moves its start no later and its finish no earlier.
        auto datethe = [&](const char* field, const Variant& when) {
            const Variant now = target->get(field);
            const bool start = std::string(field) == "start";
            if (widen && now.isDate() && (start ? now.date() <= when.date() : now.date() >= when.date()))
                return;
            setdate(dated, *target, field, when);
        };
        const std::string id = idOf(*target);
        const Variant d1 = reader.date(s);
        if (usage == "baseline" && c <= 0 && besidebar && target == own) {
            // Beside the task's own bar each lone baseline symbol gives the end its tag names (a
            // chart that draws both ends as symbols of their own): no date of the task's, no milestone.
            const auto [start, finish] = baselineends(reader.tag(s), true);
            if (start) setbaseline(p, *target, "baselinestart", d1);
            if (finish) setbaseline(p, *target, "baselinefinish", d1);
            if (e.tagforrefresh)
                reader.settag(s, id + (start ? ",baselinestart,name" : ",baselinefinish,name"));
            baselinedone = true;
            continue;
        }
        std::string starttag, finishtag;
        if (!baselinedone && usage == "baseline") {
            starttag = id + ",baselinestart,name";
            finishtag = id + ",baselinefinish,name";
            // Without a bar, the end its tag names (both for a tag that names neither).
            const auto [start, finish] =
                c > 0 ? std::pair{true, true} : baselineends(reader.tag(s), besidebar && target == own);
            if (start) setbaseline(p, *target, "baselinestart", d1);
            if (finish) setbaseline(p, *target, "baselinefinish", d1);
            if (!finish) finishtag = starttag;
        } else {
            starttag = id + ",start,name";
            finishtag = id + ",finish,name";
            datethe("start", d1);
            datethe("Finish", d1);
        }
        if (c <= 0 && usage == "baseline") baselinedone = true;
        if (c > 0) {
            const Variant d2 = reader.date(c);
            if (usage == "baseline") {
                if (baselinecount == 1) setbaseline(p, *target, "baselinestart", d2);
                setbaseline(p, *target, "baselinefinish", d2);
                finishtag = id + ",baselinefinish,name";
                baselinedone = true;
            } else {
                if (normalcount == 1) datethe("start", d2);
                finishtag = id + ",finish,name";
                datethe("Finish", d2);
                markmilestone(*target);
            }
            if (e.tagforrefresh) reader.settag(s, starttag), reader.settag(c, finishtag);
            farend[static_cast<size_t>(c)] = true;
        } else {
            target->set("milestone", Variant(true));
            if (e.tagforrefresh) reader.settag(s, finishtag);
        }
    }
    // A subtask of many symbols is a milestone when they stand at one moment.
    for (const auto& task : widened)
        task->set("milestone", Variant(task->get("start") == task->get("Finish")));
    if (ownkeyonly) {
        std::optional<common::DateTime> first, last;
        for (long s = 1; s <= symbolcount; ++s) {
            if (reader.usage(s) != "normal") continue;
            const common::DateTime when = reader.date(s).date();
            if (!first || when < *first) first = when;
            if (!last || when > *last) last = when;
        }
        setdate(dated, *own, "start", Variant(*first));
        setdate(dated, *own, "Finish", Variant(*last));
        own->set("milestone", Variant(*first == *last));
    }
    // A line that is one task (a milestone, a bar among many symbols) keeps its progress too; so does
    // a line over subtasks, and a line that names a summary beside its children takes the percent
    // its cells show: the chart's figure, not one worked out again from the subtasks.
    if (onetask || role == LineRole::own) setpercentcomplete(chart, line, *own);
    if (role == LineRole::summary)
        if (const auto shown = shownpercent(chart, line))
            linetask->set("percentcomplete", Variant(static_cast<long>(std::clamp(*shown, 0.0, 100.0))));
}

void sethelddates(Program& p, platform::Task& task, const HeldDates& held, DatedTasks& dated)
{
    if (held.start.isDate()) setdate(dated, task, "start", held.start);
    if (held.finish.isDate()) setdate(dated, task, "Finish", held.finish);
    if (held.baselinestart.isDate()) setbaseline(p, task, "baselinestart", held.baselinestart);
    if (held.baselinefinish.isDate()) setbaseline(p, task, "baselinefinish", held.baselinefinish);
    if (held.baselinestart.isDate() || held.baselinefinish.isDate()) p.existing.hasbaselinesymbols = true;
    if (held.percent)
        task.set("percentcomplete", Variant(static_cast<long>(std::clamp(*held.percent, 0.0, 100.0))));
}

} // namespace existingchart
