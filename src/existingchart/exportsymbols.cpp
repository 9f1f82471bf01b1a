#include "existingchart/exportsymbols.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"

#include <algorithm>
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

namespace {

// One line of the chart as the symbol step reads it.
class LineReader {
  public:
    LineReader(platform::DraylineObject& chart, long line, long count)
        : chart_(chart), line_(line), count_(count)
    {
        usages_.resize(static_cast<size_t>(count + 1));
        for (long s = 1; s <= count; ++s) {
            const int type =
                static_cast<int>(chart.getsymbolproperty(line, static_cast<int>(s), "SymbolType").toLong());
            usages_[static_cast<size_t>(s)] =
                common::lcase(chart.gettoolboxsymbolproperty(type, "usage").toText());
        }
    }

    const std::string& usage(long s) const { return usages_[static_cast<size_t>(s)]; }
    // The far end of the symbol's bar, 0 without one (or with one to no symbol of the line).
    long connection(long s)
    {
        const long c =
            chart_.getsymbolproperty(line_, static_cast<int>(s), "HorizontalConnection", 1).toLong();
        return c >= 1 && c <= count_ && c != s ? c : 0;
    }
    // The symbol's date with its time of day.
    Variant date(long s)
    {
        const int symbol = static_cast<int>(s);
        const common::DateTime day =
            chartdate(chart_, chart_.getsymbolproperty(line_, symbol, "date").toText());
        const long hour = common::val(chart_.getsymbolproperty(line_, symbol, "symbolhour").toText());
        const long minute = common::val(chart_.getsymbolproperty(line_, symbol, "symbolminute").toText());
        return Variant(common::addMinutes(common::startOfDay(day), hour * 60 + minute));
    }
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

void setbaseline(Program& p, platform::Task& task, const char* field, const Variant& date)
{
    task.set(field, date);
    auto& kept = p.existing.exportbaselines[task.get("UniqueID").toLong()];
    (std::string(field) == "baselinestart" ? kept.first : kept.second) = date;
}

// The line's percent complete, a negative one as 0 and none above 100; a line that keeps none gives
// its task none (a plan reads 0 as "not started", which the chart did not say).
void setpercentcomplete(platform::DraylineObject& chart, long line, platform::Task& task)
{
    if (!chart.haspercentcomplete(line).toBool()) return;
    const double percent = chart.getpercentcomplete(line).toDouble();
    task.set("percentcomplete", Variant(static_cast<long>(std::clamp(percent, 0.0, 100.0))));
}

// A task whose start and finish are one moment is a milestone, as the plan application takes it
// (two symbols joined on one date are the chart's way of drawing one).
void markmilestone(platform::Task& task)
{
    const Variant start = task.get("start"), finish = task.get("Finish");
    if (start.isDate() && finish.isDate() && start.date() == finish.date())
        task.set("milestone", Variant(true));
}

// A line of two normal symbols and fewer than six in all: dated from its bars, never one subtask.
void datefrombars(Program& p, LineReader& reader, platform::DraylineObject& chart, long line,
                  platform::Task& task, long count)
{
    const bool tagging = p.existing.tagforrefresh;
    const std::string id = idOf(task);
    bool dated = false;
    std::vector<long> normals;
    for (long k = 1; k <= count; ++k) {
        if (reader.usage(k) == "normal") normals.push_back(k);
        const long c = reader.connection(k);
        if (c <= 0) continue;
        if (reader.usage(k) == "normal") {
            task.set("start", reader.date(k));
            task.set("Finish", reader.date(c));
            dated = true;
            if (tagging) reader.settag(k, id + ",start,name"), reader.settag(c, id + ",finish,name");
        } else if (reader.usage(k) == "baseline") {
            setbaseline(p, task, "baselinestart", reader.date(k));
            setbaseline(p, task, "baselinefinish", reader.date(c));
            if (tagging)
                reader.settag(k, id + ",baselinestart,name"), reader.settag(c, id + ",baselinefinish,name");
        }
    }
    if (!dated && normals.size() == 2) {
        // Two end symbols without their bar still give the task its span.
        long first = normals[0], last = normals[1];
        Variant from = reader.date(first), to = reader.date(last);
        if (to.date() < from.date()) std::swap(first, last), std::swap(from, to);
        task.set("start", from);
        task.set("Finish", to);
        dated = true;
        if (tagging) reader.settag(first, id + ",start,name"), reader.settag(last, id + ",finish,name");
    }
    if (dated) markmilestone(task);
    setpercentcomplete(chart, line, task);
}

} // namespace

void SetTaskDatesFromSymbols(Program& p, platform::Project& plan, platform::DraylineObject& chart, long line,
                             const std::shared_ptr<platform::Task>& linetask, long linelevel,
                             long symbolcount)
{
    auto& e = p.existing;
    LineReader reader(chart, line, symbolcount);
    // A line without a name (a bar line without cells) is named by the first label it draws.
    const std::string linename = common::trim(linetask->get("Name").toText());
    if (linename.empty())
        for (long s = 1; s <= symbolcount; ++s)
            if (const std::string label = common::trim(reader.text(s)); !label.empty()) {
                linetask->set("Name", Variant(label));
                break;
            }
    long normalcount = 0, baselinecount = 0;
    for (long s = 1; s <= symbolcount; ++s) {
        if (reader.usage(s) == "baseline") {
            e.hasbaselinesymbols = true;
            ++baselinecount;
        } else if (reader.usage(s) == "normal") {
            ++normalcount;
        }
    }
    if (normalcount == 2 && symbolcount < 6) {
        datefrombars(p, reader, chart, line, *linetask, symbolcount);
        return;
    }

    std::vector<bool> farend(static_cast<size_t>(symbolcount + 1), false);
    bool baselinedone = false;
    for (long s = 1; s <= symbolcount; ++s) {
        if (farend[static_cast<size_t>(s)]) continue;
        const std::string& usage = reader.usage(s);
        if (usage == "status" || usage == "comment") continue;
        const long c = reader.connection(s);

        std::shared_ptr<platform::Task> target = linetask;
        if (normalcount != 1 && normalcount != 2) {
            // Not one task's symbols: each symbol is a subtask of the line's task, named by its
            // label trimmed (the label's empty text lines are no part of a name), else by its line.
            const std::string label = common::trim(reader.text(s));
            target = plan.tasks()->Add(label.empty() ? common::trim(linetask->get("Name").toText()) : label);
            ++e.exporttaskcount;
            const std::vector<std::string> fields = common::split(reader.tag(s), ",");
            if (fields.size() >= 2) target->set("Text30", Variant(fields[0]));
            target->set("OutlineLevel", Variant(linelevel + 1));
            target->set("estimated", Variant("No"));
        }
        const std::string id = idOf(*target);
        const Variant d1 = reader.date(s);
        std::string starttag, finishtag;
        if (!baselinedone && usage == "baseline") {
            starttag = id + ",baselinestart,name";
            finishtag = id + ",baselinefinish,name";
            setbaseline(p, *target, "baselinestart", d1);
            setbaseline(p, *target, "baselinefinish", d1);
        } else {
            starttag = id + ",start,name";
            finishtag = id + ",finish,name";
            target->set("start", d1);
            target->set("Finish", d1);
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
                if (normalcount == 1) target->set("start", d2);
                finishtag = id + ",finish,name";
                target->set("Finish", d2);
                markmilestone(*target);
            }
            if (e.tagforrefresh) reader.settag(s, starttag), reader.settag(c, finishtag);
            farend[static_cast<size_t>(c)] = true;
        } else {
            target->set("milestone", Variant(true));
            if (e.tagforrefresh) reader.settag(s, finishtag);
        }
    }
    // A line that is one task (a milestone, a bar among many symbols) keeps its progress too.
    if (normalcount == 1 || normalcount == 2) setpercentcomplete(chart, line, *linetask);
}

} // namespace existingchart
