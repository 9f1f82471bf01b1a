#include "existingchart/symbolrefresh.h"

#include "builder/barname.h"
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "common/text.h"
#include "existingchart/refreshkeys.h"
#include "existingchart/refreshreport.h"
#include "existingchart/slipsrows.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace existingchart {

namespace {

// Where a symbol keeps its own type and size while it is marked as a symbol of a task gone.
const std::string kOwnType = "RefreshOwnType";
const std::string kOwnSize = "RefreshOwnSize";

// The names the refresh asks of every symbol, made once: the chart and the program take them as
// strings, and one made from its letters at each symbol cost more than the answer.
const std::string kSymbolTag = "SymbolTag";
const std::string kSymbolType = "SymbolType";
const std::string kSymbolText = "SymbolText";
const std::string kSymbolTextPosition = "SymbolTextPosition";
const std::string kHorizontalConnection = "HorizontalConnection";
const std::string kSymbolSize = "SymbolSize";
const std::string kHighlight = "highlight";
const std::string kDateRead = "date";
const std::string kDateWritten = "Date";
const std::string kRefreshSymbol = "RefreshSymbol";
const std::string kSetTheTask = "SetTheTask";
const std::string kSetTheTaskText = "SetTheTaskText";

const std::map<std::string, std::string>& datefieldTable()
{
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t;
        auto both = [&](const std::string& name, const std::string& code, const std::string& property) {
            t[name] = property;
            t[code] = property;
        };
        both("start", "st", "start");
        both("finish", "fn", "Finish");
        for (int n = 1; n <= 10; ++n) {
            const std::string k = std::to_string(n);
            both("finish" + k, "fn" + k, "Finish" + k);
            both("start" + k, "st" + k, "Start" + k);
            both("baseline" + k + "finish", "b" + k + "f", "baseline" + k + "finish");
            both("baseline" + k + "start", "b" + k + "s", "baseline" + k + "start");
            both("date" + k, "dt" + k, "date" + k);
        }
        both("baselinefinish", "bf", "baselinefinish");
        both("baselinestart", "bs", "baselinestart");
        both("latefinish", "lf", "lateFinish");
        both("actualstart", "as", "actualstart");
        both("actualfinish", "af", "Actualfinish");
        both("earlystart", "es", "EarlyStart");
        both("earlyfinish", "ef", "EarlyFinish");
        both("latestart", "ls", "LateStart");
        both("deadline", "dl", "deadline");
        t["stop"] = "Stop";
        both("resume", "rs", "Resume");
        both("created", "cr", "Created");
        both("constraintdate", "csd", "constraintdate");
        return t;
    }();
    return table;
}

// An hour or minute as the symbol answers it, in two digits.
std::string twoDigits(std::string text)
{
    text = common::trim(text);
    return text.size() == 1 ? "0" + text : text;
}

// The chart's date text in the refresh's date format; the text itself when it is no date.
std::string asDateText(Program& p, const common::Variant& value)
{
    if (auto when = builder::chartdate(p, value)) return builder::datetext(p, *when);
    return value.toText();
}

bool isPlanDateMissing(const common::Variant& value)
{
    if (!value.isText()) return value.isEmpty();
    const std::string text = common::lcase(common::trim(value.text()));
    return text.empty() || text == "na";
}

enum class Outcome { Left, Refreshed, NoTask };

// A coded presentation timeline's line ends in two markers at the earliest start (toolbox symbol
// 9) and the latest finish (10) of its tasks. They carry the tag of the line's last task, not a
// date of their own: the refresh places them by the span of the line's tasks, not at that task's
// finish.
bool codedtimeline(const Program& p)
{
    return common::keyOf(p.wizard.minortypestring) == "codedpresentationtimeline";
}

bool timelinemarker(bool coded, int type)
{
    return coded && (type == 9 || type == 10);
}

void placetimelinemarkers(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    const long count = chart.getnumberofsymbolsinline(line).toLong();
    std::optional<common::DateTime> first, last;
    std::vector<std::pair<int, int>> markers; // symbol, toolbox symbol
    const bool coded = codedtimeline(p);
    for (int symbol = 1; symbol <= count; ++symbol) {
        const int type =
            static_cast<int>(common::val(chart.getsymbolproperty(line, symbol, "SymbolType").toText()));
        if (timelinemarker(coded, type)) {
            markers.emplace_back(symbol, type);
            continue;
        }
        const std::string tag = common::keyOf(chart.getsymbolproperty(line, symbol, "SymbolTag").toText());
        const auto task = taskbyuniqueid(p, tag.substr(0, tag.find(',')));
        if (!task) continue;
        const auto start = builder::taskdate(*task, "start");
        const auto finish = builder::taskdate(*task, "Finish");
        if (start && (!first || *start < *first)) first = start;
        if (finish && (!last || *finish > *last)) last = finish;
    }
    if (!first || !last) return;
    bool moved = false;
    for (const auto& [symbol, type] : markers) {
        const std::string when = builder::datetext(p, type == 9 ? *first : *last);
        if (asDateText(p, chart.getsymbolproperty(line, symbol, "date")) == when) continue;
        chart.setsymbolproperty(line, symbol, "Date", when);
        moved = true;
    }
    if (moved) chart.sortsymbols(line);
}

// A task of the line being refreshed, whose fields are each read once: the plan does not change
// while a line is refreshed, and its symbols and its plan figures ask for the same dates.
class LineTask final : public platform::Task {
  public:
    explicit LineTask(std::shared_ptr<platform::Task> task) : task_(std::move(task)) { read_.reserve(8); }

    common::Variant get(const std::string& name) override
    {
        for (const auto& [field, value] : read_)
            if (field == name) return value;
        common::Variant value = task_->get(name);
        read_.emplace_back(name, value);
        return value;
    }
    void set(const std::string& name, const common::Variant& value) override
    {
        read_.clear();
        task_->set(name, value);
    }
    std::shared_ptr<platform::AssignmentList> assignments() override { return task_->assignments(); }
    std::shared_ptr<platform::TaskList> outlinechildren() override { return task_->outlinechildren(); }
    std::shared_ptr<platform::TaskList> SuccessorTasks() override { return task_->SuccessorTasks(); }
    std::shared_ptr<platform::Project> Parent() override { return task_->Parent(); }
    platform::TimeScaleValues TimeScaleData(const std::string& startDate, const std::string& finishDate,
                                            long type, int timescaleUnit, int count) override
    {
        return task_->TimeScaleData(startDate, finishDate, type, timescaleUnit, count);
    }

  private:
    std::shared_ptr<platform::Task> task_;
    std::vector<std::pair<std::string, common::Variant>> read_;
};

std::shared_ptr<platform::Task> linetask(std::shared_ptr<platform::Task> task)
{
    return task ? std::make_shared<LineTask>(std::move(task)) : nullptr;
}

// What the refresh of one line asks of each of its symbols the same way: worked out once a line.
struct LineRefresh {
    explicit LineRefresh(RefreshPass& memo) : pass(memo) {}
    RefreshPass& pass;
    bool byuniqueid = false;
    bool timeline = false;     // a coded presentation timeline
    std::string linenumber;    // the line's number as the status texts write it
    std::string columnsstatus; // the status text said after each symbol
    std::string constraintfield;
    bool constrained = false;        // a constraint field is chosen
    std::string tagkey;              // the key of the tag of the symbol at hand, in room kept for the line
    platform::SymbolSummary summary; // what the symbol at hand reads, in room kept for the line
};

const RefreshPass::LineRules& linerulesof(const Program& p, RefreshPass& pass)
{
    if (pass.linerules) return *pass.linerules;
    RefreshPass::LineRules& r = pass.linerules.emplace();
    r.symbolsbyuniqueid = symbolsbyuniqueid(p);
    r.linesbyuniqueid = linesbyuniqueid(p);
    r.timeline = codedtimeline(p);
    r.compact = compactganttchart(p);
    r.slips = slipschart(p);
    r.constraintfield = common::replaceAll(p.existing.constraintfield, " ", "");
    const std::string constraintkey = common::lcase(r.constraintfield);
    r.constrained = !constraintkey.empty() && constraintkey != "(none)" && constraintkey != "none";
    return r;
}

LineRefresh lineRefresh(Program& p, RefreshPass& pass, long line)
{
    LineRefresh l(pass);
    const RefreshPass::LineRules& rules = linerulesof(p, pass);
    l.byuniqueid = rules.symbolsbyuniqueid;
    l.timeline = rules.timeline;
    l.linenumber = common::numberText(static_cast<double>(line));
    l.columnsstatus = "Refreshing all columns, task #: " + common::str(static_cast<double>(line));
    l.constraintfield = rules.constraintfield;
    l.constrained = rules.constrained;
    return l;
}

// The memo of the refresh's line loop; outside it, a line or symbol works everything out again.
RefreshPass& passOf(Program& p, std::optional<RefreshPass>& local)
{
    return p.existing.pass.active ? p.existing.pass : local.emplace();
}

// The memo's date texts are those of one date format.
void keepdateformat(const Program& p, RefreshPass& pass)
{
    if (pass.dateformat == p.builder.dateformat) return;
    pass.dateformat = p.builder.dateformat;
    pass.olddates.clear();
    pass.newdates.clear();
}

// The dates a chart's lines share are remembered, but no more than a few thousand at once: a line
// mostly shares its dates with the lines near it, and a memory of every date of a long plan would
// grow with the plan.
constexpr size_t kRememberedDates = 4096;

const RefreshPass::DateTexts& newdatetexts(const Program& p, RefreshPass& pass, common::DateTime when)
{
    keepdateformat(p, pass);
    const long long minutes = when.time_since_epoch().count();
    if (auto known = pass.newdates.find(minutes); known != pass.newdates.end()) return known->second;
    if (pass.newdates.size() >= kRememberedDates) pass.newdates.clear();
    return pass.newdates
        .emplace(minutes, RefreshPass::DateTexts{builder::datetext(p, when), common::formatDate(when, "hh"),
                                                 common::formatDate(when, "nn")})
        .first->second;
}

// The symbol's date in the refresh's date format, as its "date" text reads, remembered by the
// symbol's date: the text the chart writes of a date is the same for every symbol of that date.
const std::string& olddatetext(Program& p, RefreshPass& pass, platform::DraylineObject& chart, long line,
                               int symbol)
{
    const auto when = chart.getsymboldate(line, symbol);
    if (!when) {
        pass.nodate = asDateText(p, chart.getsymbolproperty(line, symbol, kDateRead));
        return pass.nodate;
    }
    keepdateformat(p, pass);
    const long long minutes = when->time_since_epoch().count();
    if (auto known = pass.olddates.find(minutes); known != pass.olddates.end()) return known->second;
    if (pass.olddates.size() >= kRememberedDates) pass.olddates.clear();
    return pass.olddates.emplace(minutes, asDateText(p, chart.getsymbolproperty(line, symbol, kDateRead)))
        .first->second;
}

const RefreshPass::DateField& datefieldof(RefreshPass& pass, const std::string& datefieldname)
{
    auto [known, added] = pass.datefields.try_emplace(datefieldname);
    if (!added) return known->second;
    RefreshPass::DateField& d = known->second;
    std::string datefield = common::lcase(common::trim(datefieldname));
    d.named = datefield.size() >= 2;
    if (!d.named) return d;
    d.field = common::lcase(common::trim(datefield.substr(0, datefield.find('\r'))));
    d.property = datefieldproperty(d.field);
    return d;
}

const std::string& toolboxusage(Program& p, RefreshPass& pass, int type)
{
    auto [known, added] = pass.usage.try_emplace(type);
    if (added)
        known->second =
            common::lcase(p.builder.objdrayline->gettoolboxsymbolproperty(type, "usage").toText());
    return known->second;
}

// A unique ID as a tag holds it: a plain whole number is one without reading it as a number.
bool uniqueidtext(const std::string& text)
{
    const bool digits = !text.empty() && text.size() <= 9 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits || common::isNumeric(text);
}

// Moves one symbol to its task's date, as RefreshSymbol says, once the symbol's highlight is cleared.
bool refreshsymbolwith(Program& p, LineRefresh& l, const std::string& datefieldname,
                       const std::string& textfield, bool hastextfield, long line, int symbol,
                       platform::Task& task)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    startup::setcurrentfunction(p, kRefreshSymbol);
    bool changed = false;

    const bool textwanted = e.refreshsymboltext == 1 && textfield != "nomatch";
    std::string newtext;
    if (textwanted) newtext = refreshfieldtext(p, textfield, task);

    const RefreshPass::DateField& datefield = datefieldof(l.pass, datefieldname);
    if (!datefield.named) return true;

    std::string constraintvalue = "na";
    if (l.constrained) {
        std::string field = l.constraintfield;
        constraintvalue = fieldvalues::columnvalue(p, task, field).toText();
    }

    if (!datefield.property) return true; // a date field the refresh does not know: the symbol stays
    const common::Variant planvalue = task.get(*datefield.property);
    if (isPlanDateMissing(planvalue)) return true;
    const auto when = builder::chartdate(p, planvalue);
    if (!when) return false;
    const RefreshPass::DateTexts& now = newdatetexts(p, l.pass, *when);

    if (l.constrained && common::lcase(constraintvalue) != "na" && !common::trim(constraintvalue).empty() &&
        (datefield.field == e.constraintdatefield || e.constraintdatefield == "alldatefields"))
        chart.setsymbolproperty(line, symbol, "Constraint", constraintvalue, e.constrainttype);

    // The symbol's own hour and minute count only where times are compared or reported.
    const bool times = e.ignoretimes != 1;
    const std::string oldhour =
        times ? twoDigits(chart.getsymbolproperty(line, symbol, "symbolhour", "08").toText()) : std::string();
    const std::string oldminute =
        times ? twoDigits(chart.getsymbolproperty(line, symbol, "symbolminute", "00").toText())
              : std::string();
    const std::string olddate = olddatetext(p, l.pass, chart, line, symbol);

    if (olddate != now.date) {
        chart.setsymbolproperty(line, symbol, kDateWritten, now.date);
        changed = true;
        e.movedsymbols.push_back({line, symbol, task.get("Name").toText(), *when});
    }
    if (times) {
        if (now.hour != oldhour) {
            chart.setsymbolproperty(line, symbol, "SymbolHour", now.hour);
            changed = true;
        }
        if (now.minute != oldminute) {
            chart.setsymbolproperty(line, symbol, "SymbolMinute", now.minute);
            changed = true;
        }
    }

    if (textwanted && hastextfield) {
        const bool timeline =
            p.wizard.majortypestring == "summary" && p.wizard.minortypestring == "presentationtimeline";
        int position = 1;
        if (timeline) {
            position = 3;
            if (!IsBlank(chart.getsymbolproperty(line, symbol, kSymbolText, 1).toText()))
                position = 1;
            else if (!IsBlank(chart.getsymbolproperty(line, symbol, kSymbolText, 2).toText()))
                position = 2;
        }
        // The blanks a builder set the text between (a road map's label keeps off its symbol) stay.
        const std::string oldtext = chart.getsymbolproperty(line, symbol, kSymbolText, position).toText();
        const std::string text = paddedas(oldtext, newtext);
        if (text != oldtext) {
            // The report names a text that changed, not every text the refresh looked at.
            if (timeline)
                writerefreshreport(p, " changing symbol text for symbol #: " + common::str(symbol) +
                                          " on row: " + common::str(static_cast<double>(line)));
            chart.setsymbolproperty(line, symbol, kSymbolText, text, position);
        }
    }

    if (changed)
        reportdatechange(p, line, symbol, datefield.field,
                         oldnewdates(p, olddate, oldhour, oldminute, now.date, now.hour, now.minute));
    return true;
}

// The first three fields of a symbol tag holding a comma (the task, the date field, the text
// field), a field the tag lacks empty: every symbol's tag is cut so, and the rest is not looked at.
using TagFields = std::array<std::string, 3>;

TagFields tagfieldsof(std::string_view tag)
{
    TagFields fields;
    for (std::string& field : fields) {
        const size_t comma = tag.find(',');
        field.assign(tag.substr(0, comma));
        if (comma == std::string_view::npos) break;
        tag.remove_prefix(comma + 1);
    }
    return fields;
}

// `lookup` gets what named the symbol's task: one lookup names one task while a line is refreshed,
// and `found` keeps the tasks the line's lookups found.
Outcome refreshOneSymbol(Program& p, LineRefresh& l, long line, int symbol, std::string& lookup,
                         std::map<std::string, std::shared_ptr<platform::Task>>& found)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    // The key drops every blank, so the tag is not trimmed first. A symbol not there has no tag and
    // type 0, as its properties read.
    platform::SymbolSummary& summary = l.summary;
    if (!chart.getsymbolsummary(line, symbol, summary)) summary = {};
    std::string& tag = l.tagkey;
    common::keyOfInto(summary.tag, tag);
    const int type = summary.toolbox;
    const std::string& usage = toolboxusage(p, l.pass, type);
    chart.setsymbolproperty(line, symbol, kHighlight, 0);
    // Status symbols and untagged symbols are not the plan's: never refreshed, never marked.
    if (usage == "status" || tag.empty()) return Outcome::Left;
    if (timelinemarker(l.timeline, type)) return Outcome::Left; // placed after the line's tasks
    if (tag.find(',') == std::string::npos) return Outcome::NoTask;

    const TagFields fields = tagfieldsof(tag);
    lookup = (l.byuniqueid ? "u:" : "k:") + fields[0];
    if (l.byuniqueid) {
        if (!uniqueidtext(fields[0])) return Outcome::NoTask;
    } else {
        chart.setstatusmessage("Updating task:" + l.linenumber + " ID: " + fields[0]);
    }
    // The plan does not change while a line is refreshed: a task found once is the task again.
    if (auto known = found.find(lookup); known != found.end()) {
        startup::setcurrentfunction(p, l.byuniqueid ? kSetTheTask : kSetTheTaskText);
        e.taskfound = static_cast<bool>(known->second);
        if (known->second) e.foundtask = known->second;
    } else {
        if (l.byuniqueid)
            SetTheTask(p, fields[0]);
        else
            SetTheTaskText(p, fields[0]);
        if (e.taskfound) e.foundtask = linetask(e.foundtask);
        found.emplace(lookup, e.taskfound ? e.foundtask : nullptr);
    }
    if (!e.taskfound || !e.foundtask) return Outcome::NoTask;
    // A text field left empty (or "none") by the build names no text.
    const bool hastextfield = !fields[2].empty();
    const std::string textfield = hastextfield && fields[2] != "none" ? fields[2] : "nomatch";
    if (!refreshsymbolwith(p, l, fields[1], textfield, hastextfield, line, symbol, *e.foundtask))
        return Outcome::NoTask;
    return Outcome::Refreshed;
}

// The task the line's cells name, found as a refresh finds the tasks of its symbols' tags.
std::shared_ptr<platform::Task> celltask(Program& p, bool byuniqueid, const std::string& tag)
{
    if (tag.empty()) return nullptr;
    return byuniqueid ? taskbyuniqueid(p, tag) : taskbykey(p, keyfromtag(tag));
}

// A Compact Gantt group line names its child at the end of the bar a build gives it on the plan as
// it is now: the bar's length or the plan's span may have changed since.
void placebarname(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    const auto planstart = builder::chartdate(p, p.builder.objproject->start());
    const auto planfinish = builder::chartdate(p, p.builder.objproject->Finish());
    if (!planstart || !planfinish) return;
    const long count = chart.getnumberofsymbolsinline(line).toLong();
    platform::SymbolSummary summary;
    for (int start = 1; start <= count; ++start) {
        // The build marks a child's bar on a group line so: its start's text stands at position 11.
        if (!chart.getsymbolsummary(line, start, summary) || summary.textPosition != 11) continue;
        const int finish =
            static_cast<int>(chart.getsymbolproperty(line, start, kHorizontalConnection, 1).toLong());
        if (finish < 1 || finish > count || finish == start) continue;
        const std::string atstart = chart.getsymbolproperty(line, start, kSymbolText, 1).toText();
        const std::string atfinish = chart.getsymbolproperty(line, finish, kSymbolText, 1).toText();
        const std::string name = atstart.empty() ? atfinish : atstart;
        const auto from = builder::chartdate(p, chart.getsymbolproperty(line, start, kDateRead));
        const auto to = builder::chartdate(p, chart.getsymbolproperty(line, finish, kDateRead));
        if (name.empty() || !from || !to || (!atstart.empty() && !atfinish.empty())) continue;
        const bool first = builder::nameatbarstart(name, *from, *to, *planstart, *planfinish);
        chart.setsymbolproperty(line, start, kSymbolText, first ? name : std::string(), 1);
        chart.setsymbolproperty(line, finish, kSymbolText, first ? std::string() : name, 1);
    }
}

} // namespace

double symboltypenumber(const common::Variant& value)
{
    if (value.kind() == common::Variant::Kind::Integer) return static_cast<double>(value.integer());
    return common::val(value.toText());
}

std::optional<std::string> datefieldproperty(const std::string& datefield)
{
    auto found = datefieldTable().find(common::lcase(common::trim(datefield)));
    if (found == datefieldTable().end()) return std::nullopt;
    return found->second;
}

bool IsBlank(const std::string& text)
{
    return common::trim(text).empty();
}

void SetTheTask(Program& p, const std::string& identifier)
{
    auto& e = p.existing;
    e.taskfound = false;
    startup::setcurrentfunction(p, kSetTheTask);
    if (auto task = taskbyuniqueid(p, identifier)) {
        e.foundtask = task;
        e.taskfound = true;
    }
}

void SetTheTaskText(Program& p, const std::string& value)
{
    auto& e = p.existing;
    startup::setcurrentfunction(p, kSetTheTaskText);
    e.taskfound = false;
    if (auto task = taskbykey(p, keyfromtag(value))) {
        e.foundtask = task;
        e.taskfound = true;
    }
}

void marksymbolobsolete(Program& p, long line, int symbol)
{
    auto& chart = *p.builder.objdrayline;
    const auto& e = p.existing;
    const int type =
        static_cast<int>(common::val(chart.getsymbolproperty(line, symbol, kSymbolType).toText()));
    if (type == 32 || e.refreshhighlight == 0) return;
    // The symbol's own look is kept once, so a later refresh that finds the task puts it back.
    if (chart.getsymbolproperty(line, symbol, kOwnType).toText().empty()) {
        chart.setsymbolproperty(line, symbol, kOwnType, type);
        chart.setsymbolproperty(line, symbol, kOwnSize, chart.getsymbolproperty(line, symbol, kSymbolSize));
    }
    chart.setsymbolproperty(line, symbol, kSymbolType, e.unusedsymboltype);
    chart.setsymbolproperty(line, symbol, kSymbolSize, "1.0");
}

void restoresymboltype(Program& p, long line, int symbol)
{
    auto& chart = *p.builder.objdrayline;
    const std::string own = chart.getsymbolproperty(line, symbol, kOwnType).toText();
    if (own.empty()) return;
    chart.setsymbolproperty(line, symbol, kSymbolType, own);
    const common::Variant size = chart.getsymbolproperty(line, symbol, kOwnSize);
    if (!size.toText().empty()) chart.setsymbolproperty(line, symbol, kSymbolSize, size);
    chart.setsymbolproperty(line, symbol, kOwnType, std::string());
    chart.setsymbolproperty(line, symbol, kOwnSize, std::string());
}

void RefreshRowOfSymbols(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    startup::setcurrentfunction(p, "RefreshRowOfSymbols");
    std::optional<RefreshPass> local;
    RefreshPass& pass = passOf(p, local);
    const RefreshPass::LineRules& rules = linerulesof(p, pass);
    if (rules.slips) {
        // The rebuild reports nothing of its own failures; the line keeps what it has.
        common::ignoringErrors([&] { refreshspecial(p, line); });
    } else {
        long count = 0;
        if (!common::ignoringErrors([&] { count = chart.getnumberofsymbolsinline(line).toLong(); })) return;
        // The plan's figures of the tasks the line now draws, in place of those it was built with:
        // the task its cells name, as the build keeps it, and those of its symbols.
        std::vector<platform::PlanTaskFigures> drawn;
        // A line's symbols mostly draw one task, the one its cells name: its figures are read once.
        std::map<std::string, std::optional<platform::PlanTaskFigures>> read;
        const auto figuresof = [&](const std::string& lookup, platform::Task& task) {
            auto known = read.find(lookup);
            if (known == read.end()) known = read.emplace(lookup, builder::plantaskfigures(task)).first;
            if (known->second) drawn.push_back(*known->second);
        };
        // The tasks the line's lookups found; the cells' task is the one most of its symbols name.
        std::map<std::string, std::shared_ptr<platform::Task>> found;
        common::ignoringErrors([&] {
            const std::string tag = common::trim(chart.getcelltag(line, 1).toText());
            if (const auto own = linetask(celltask(p, rules.linesbyuniqueid, tag))) {
                const std::string lookup = (rules.linesbyuniqueid ? "u:" : "k:") + tag;
                found.emplace(lookup, own);
                figuresof(lookup, *own);
            }
        });
        LineRefresh l = lineRefresh(p, pass, line);
        for (int symbol = 1; symbol <= count; ++symbol) {
            try {
                std::string lookup;
                switch (refreshOneSymbol(p, l, line, symbol, lookup, found)) {
                case Outcome::NoTask:
                    marksymbolobsolete(p, line, symbol);
                    break;
                case Outcome::Refreshed:
                    // A symbol that keeps no property of another name keeps no look of its own.
                    if (l.summary.keepsOthers) restoresymboltype(p, line, symbol);
                    figuresof(lookup, *p.existing.foundtask);
                    break;
                case Outcome::Left:
                    break;
                }
            } catch (const common::AppError& error) {
                // A failure is no proof that the task is gone: the symbol stays as it is, and says so.
                writerefreshreport(p, "Row: " + common::str(static_cast<double>(line)) +
                                          " Symbol: " + common::str(static_cast<double>(symbol)) +
                                          " not refreshed: " + error.description);
            }
            common::ignoringErrors([&] { chart.setstatusmessage(l.columnsstatus); });
        }
        if (l.timeline) common::ignoringErrors([&] { placetimelinemarkers(p, line); });
        if (rules.compact) common::ignoringErrors([&] { placebarname(p, line); });
        if (!drawn.empty()) common::ignoringErrors([&] { chart.setplantasks(line, drawn); });
    }
    common::ignoringErrors([&] {
        chart.setstatusmessage("Updating symbols on task:" + common::numberText(static_cast<double>(line)));
    });
}

std::string paddedas(const std::string& oldtext, const std::string& newtext)
{
    const size_t lead = oldtext.find_first_not_of(' ');
    if (lead == 0 || lead == std::string::npos || newtext.empty()) return newtext;
    const size_t trail = oldtext.size() - 1 - oldtext.find_last_not_of(' ');
    if (trail < lead) return newtext;
    const std::string pad(lead, ' ');
    return pad + newtext + pad;
}

bool RefreshSymbol(Program& p, const std::string& datefieldname, const std::string& textfield, long line,
                   int symbol, platform::Task& task)
{
    std::optional<RefreshPass> local;
    LineRefresh l = lineRefresh(p, passOf(p, local), line);
    startup::setcurrentfunction(p, kRefreshSymbol);
    p.builder.objdrayline->setsymbolproperty(line, symbol, kHighlight, 0);
    const auto tagfields = common::split(
        common::replaceAll(p.builder.objdrayline->getsymbolproperty(line, symbol, kSymbolTag).toText(), " ",
                           ""),
        ",");
    const bool hastextfield = tagfields.size() >= 3 && !tagfields[2].empty();
    return refreshsymbolwith(p, l, datefieldname, textfield, hastextfield, line, symbol, task);
}

std::string oldnewdates(const Program& p, const std::string& olddate, const std::string& oldhour,
                        const std::string& oldminute, const std::string& newdate, const std::string& newhour,
                        const std::string& newminute)
{
    if (p.existing.ignoretimes == 1) return " Old Date: " + olddate + " New Date: " + newdate;
    return " Old Date: " + olddate + " " + oldhour + ":" + oldminute + " New Date: " + newdate + " " +
           newhour + ":" + newminute;
}

void reportdatechange(Program& p, long line, int symbol, const std::string& datefield,
                      const std::string& oldnew)
{
    ++p.existing.datechanges;
    p.builder.objdrayline->setsymbolproperty(line, symbol, "Highlight", 1);
    writerefreshreport(p, std::string(40, ' '));
    writerefreshreport(p, std::string(51, '-'));
    writerefreshreport(p, "Row: " + common::str(static_cast<double>(line)) +
                              " Symbol: " + common::str(symbol) + " " + datefield + " Date Change");
    writerefreshreport(p, oldnew);
}

} // namespace existingchart
