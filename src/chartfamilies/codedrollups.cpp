// The charts that roll the tasks of the plan up by a code. The dynamic rollup: a line per leading
// part of the code, each task a finish symbol (with its baseline finish when it is early or late)
// under a baseline bar over the line, the code's title in the first column and the line's percent
// complete. The coded presentation timeline: a line (or more, wrapping) per whole code, each task
// a start, finish or start-to-finish symbol between markers at the line's span. The early-start
// chart groups its tasks like the rollup but draws none of them.
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "chartfamilies/codedattributes.h"
#include "chartfamilies/codedsymbolhelpers.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "chartfamilies/symboltext.h"
#include "common/characters.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/codenames.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "startup/palette.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace chartfamilies {

namespace {

using common::DateTime;
using common::Variant;

constexpr long navy = 128L * 65536;                    // RGB 0, 0, 128
constexpr long white = 255 + 255 * 256 + 255L * 65536; // RGB 255, 255, 255
constexpr size_t entriesPerRow = 127;

// The code field: an empty name (a build that never showed the page) is the page's first field.
std::string& codefieldof(Program& p)
{
    auto& field = p.wizard.codefield;
    if (common::trim(field).empty()) field = "Text1";
    return field;
}

// The code length: 3 to 20 characters, else 5 (also in the setting).
size_t codelengthof(Program& p)
{
    auto& length = p.wizard.codelength;
    if (length < 3 || length > 20) length = 5;
    return static_cast<size_t>(length);
}

// The row a code rolls up to: its first code-length characters (a code shorter than that is its
// own row). The rows, their titles and the rows counted for the page all go by this key.
std::string rowkeyof(Program& p, const std::string& code)
{
    return common::leftChars(code, codelengthof(p));
}

std::shared_ptr<platform::TaskList> tasksof(Program& p)
{
    auto& b = p.builder;
    if (!b.objtasks) b.objtasks = b.objproject->application()->activeselection()->tasks();
    return b.objtasks;
}

// Rows by key, found ignoring case; a row keeps the spelling of the task that made it.
template <typename Row> class FoldedRows {
  public:
    Row& find(const std::string& key)
    {
        auto [found, made] = index_.try_emplace(common::foldcase(key), rows_.size());
        if (made) {
            rows_.emplace_back();
            rows_.back().key = key;
        }
        return rows_[found->second];
    }
    std::vector<Row>& rows() { return rows_; }

  private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t> index_;
};

// Fewer rows than a page holds: the page keeps its lines, three at the least.
void fitlines(Program& p, size_t rows)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    b.linesperpage = chart.getlinesperpage().toLong();
    if (static_cast<long>(rows) >= b.linesperpage) return;
    if (rows < 3) b.linesperpage = 3;
    chart.setlinesperpage(Variant(b.linesperpage));
}

void scanstatus(Program& p, long count)
{
    startup::showstatus(p, "Scanning Project task: " + common::str(static_cast<double>(count)));
}

// Runs the build of a coded chart under its procedure's name; a failure is shown with the common
// error message and ends the program.
template <typename Build> void runcoded(Program& p, const char* procedure, Build build)
{
    startup::setcurrentfunction(p, procedure);
    try {
        build();
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
}

void closing(Program& p)
{
    p.startup.statustext = "DynRollup setmiscp depmode";
    p.builder.objdrayline->setmiscproperty("DependencyMode", Variant(0));
}

// The opening of every coded chart: shading in prints, Esc reset, dependencies and outline-level
// attributes off, connectors filled to status. The page number stays on, as on every other chart:
// without it the pages of a chart of several cannot be put back in order.
void openchart(platform::DraylineObject& chart)
{
    chart.setmiscproperty("IncludeShadingOnPrintsMetafiles", Variant(1));
    chart.ResetEscapeKey();
    chart.setautomationdependencymode("off");
    chart.setmiscproperty("DependencyMode", Variant(0));
    chart.setmiscproperty("UseOutlineLevelAttributes", Variant(0));
    chart.setconnectorfilltostatus("on");
}

// Column 11 shows the line's percent complete under "%".
void percentcolumn(platform::DraylineObject& chart)
{
    chart.setcolumnproperty(11, "SmartColumn", Variant("PercentComplete"));
    chart.setcolumnproperty(11, "ColumnHeadingLine1", Variant("%"));
}

// Symbols 1 and 2 (the baseline bar's ends) are normal symbols, 3 to 14 comments.
void symbolusage(platform::DraylineObject& chart)
{
    chart.settoolboxsymbolproperty(1, "Special", Variant("Normal"));
    chart.settoolboxsymbolproperty(2, "Special", Variant("Normal"));
    for (int symbol = 3; symbol <= 14; ++symbol)
        chart.settoolboxsymbolproperty(symbol, "Special", Variant("Comment"));
}

// The texts and dates of every symbol drawn without a background.
void transparentsymboltexts(platform::DraylineObject& chart)
{
    for (int symbol = 1; symbol <= 16; ++symbol) {
        chart.settoolboxsymbolproperty(symbol, "TextBack", Variant("Transparent"));
        chart.settoolboxsymbolproperty(symbol, "DateBack", Variant("Transparent"));
    }
}

// Every task of the plan, in its order, handed to `add`; false when Esc stopped the scan.
template <typename Add> bool scantasks(Program& p, Add add)
{
    long count = 0;
    for (const auto& task : tasksof(p)) {
        ++count;
        if (askescape(p)) return false;
        if (task) add(*task);
        scanstatus(p, count);
    }
    return true;
}

// The row's key in column 1 of the line, replaced by its title when it has one. The title is
// looked up as the rows are keyed: `keyof` turns a stored code into the key of its row.
void putcodetitle(Program& p, long line, const std::string& key,
                  const std::function<std::string(const std::string&)>& keyof)
{
    auto& chart = *p.builder.objdrayline;
    chart.putcell(line, 1, Variant(key));
    const std::string title = startup::getcodetitle(p, key, keyof);
    if (builder::sortsafterblank(title)) chart.putcell(line, 1, Variant(title));
}

// The chart turned to its last page; the page it was on and the row in the status line.
void pagestatus(Program& p, long row)
{
    auto& chart = *p.builder.objdrayline;
    const long page = chart.getcurrentpage().toLong();
    const long pages = chart.getnumberofpages().toLong();
    if (page != pages) chart.setcurrentpage(static_cast<int>(pages));
    startup::showstatus(p, "Generating Page: " + common::str(static_cast<double>(page)) +
                               " Row: " + common::str(static_cast<double>(row)));
}

struct Entry {
    DateTime finish{};
    std::optional<DateTime> baselinefinish;
    bool complete = false;
    std::string text;
    std::string tag;
    long days = 0;
    double donedays = 0;
};

struct Row {
    std::string key;
    std::vector<Entry> entries;
    std::optional<DateTime> baselinestart; // the earliest, and the tag of its task
    std::string baselinestarttag;
    std::optional<DateTime> baselinefinish; // the latest
    std::string baselinefinishtag;
};

class DynamicRollup {
  public:
    explicit DynamicRollup(Program& p) : p_(p), chart_(*p.builder.objdrayline) {}

    void run()
    {
        runcoded(p_, "PutOutTasksdynamicrollup", [&] {
            setup();
            const bool scanned = scantasks(p_, [&](platform::Task& task) { add(task); });
            if (scanned && rows_.rows().empty()) saynocodes(p_, codefieldof(p_));
            if (scanned && !rows_.rows().empty()) {
                fitlines(p_, rows_.rows().size());
                long line = 0;
                for (Row& row : rows_.rows())
                    putout(++line, row);
                // The rolled-up baselines may lie past the plan's span.
                builder::SetTheStartAndEndDatesRoundTheSymbols(p_);
            }
            closing(p_);
        });
    }

  private:
    void setup()
    {
        openchart(chart_);
        percentcolumn(chart_);
        symbolusage(chart_);
        p_.builder.escapepressed = false;
        tagthescheduledynamicrollup(p_);
        chart_.setfontstyle(2, 0, 8);
        chart_.settoolboxproperty("Combo", Variant(7));
        transparentsymboltexts(chart_);
    }

    void add(platform::Task& task)
    {
        auto& w = p_.wizard;
        Entry entry;
        entry.finish = taskdatetime(task, "Finish");
        entry.baselinefinish = builder::taskdate(task, "BaselineFinish");
        const std::optional<DateTime> baselinestart = builder::taskdate(task, "BaselineStart");
        entry.complete = builder::taskdate(task, "ActualFinish").has_value();
        const double percent = common::cdbl(task.get("PercentComplete"));
        const std::int32_t minutes = common::clng(task.get("Duration"));
        entry.tag = correctedstring(fieldvalues::columnvalue(p_, task, w.uniqueidfordynamicrollup).toText());
        const std::string code = fieldvalues::columnvalue(p_, task, codefieldof(p_)).toText();
        entry.text = fieldvalues::columnvalue(p_, task, w.finishtextfield).toText();
        const std::string key = rowkeyof(p_, code);
        if (key.empty()) return;
        Row& row = rows_.find(key);
        if (row.entries.size() >= entriesPerRow) return;
        const double days = common::val(fieldvalues::computedays3(p_, minutes, 1, 2).toText());
        entry.days = static_cast<long>(common::roundHalfEven(days));
        entry.donedays = percent / 100 * static_cast<double>(entry.days);
        // Ties keep the earlier task.
        if (baselinestart && (!row.baselinestart || *baselinestart < *row.baselinestart)) {
            row.baselinestart = baselinestart;
            row.baselinestarttag = entry.tag;
        }
        if (entry.baselinefinish && (!row.baselinefinish || *entry.baselinefinish > *row.baselinefinish)) {
            row.baselinefinish = entry.baselinefinish;
            row.baselinefinishtag = entry.tag;
        }
        row.entries.push_back(std::move(entry));
    }

    void symbol(long line, DateTime when, int toolbox, int c1, bool joined, const std::string& text,
                const std::string& tag)
    {
        const int c2 = joined ? symbols_ + 2 : 0;
        chart_.AddSymbol(line, Variant(builder::datetext(p_, when)), toolbox, c1, c2, 0, 0, 0, 12, 0, text,
                         "", "", tag);
        ++symbols_;
    }

    void colour(long line, const std::string& tag, long index)
    {
        long rgb = startup::colorfromindex(index).toLong();
        setsymbolcolor(p_, line, tag, rgb);
    }

    void putout(long line, Row& row)
    {
        symbols_ = 0;
        putcodetitle(p_, line, row.key, [this](const std::string& code) { return rowkeyof(p_, code); });
        if (row.baselinestart && row.baselinefinish) {
            symbol(line, *row.baselinestart, 1, 1, true, "",
                   common::trim(row.baselinestarttag + ",baselinestart"));
            symbol(line, *row.baselinefinish, 2, 0, false, "",
                   common::trim(row.baselinefinishtag + ",baselinefinish"));
        }
        const bool matching = p_.wizard.usematchingcolors == 1;
        long colourindex = 1;
        double days = 0, donedays = 0;
        for (const Entry& entry : row.entries) {
            days += static_cast<double>(entry.days);
            donedays += entry.donedays;
            const std::string finishtag = common::trim(entry.tag + ",finish");
            const std::string baselinetag = common::trim(entry.tag + ",baselinefinish");
            if (entry.baselinefinish && entry.finish == *entry.baselinefinish) {
                symbol(line, entry.finish, entry.complete ? 8 : 7, 2, false, entry.text, finishtag);
                if (entry.complete) setsymbolcolor(p_, line, finishtag, 0);
                setsymboldateshow(p_, line, Variant(finishtag));
                continue;
            }
            if (!entry.baselinefinish) {
                symbol(line, entry.finish, entry.complete ? 4 : 9, 0, false, entry.text, finishtag);
                if (entry.complete) colour(line, finishtag, 18);
                setsymboldateshow(p_, line, Variant(finishtag));
                continue;
            }
            const bool ahead = entry.finish < *entry.baselinefinish;
            if (!entry.complete && matching && colourindex > 17) colourindex = 1;
            if (ahead) {
                symbol(line, entry.finish, 5, 3, true, entry.text, finishtag);
                setsymboldateshow(p_, line, Variant(finishtag));
                symbol(line, *entry.baselinefinish, 6, 0, false, "", baselinetag);
            } else {
                symbol(line, *entry.baselinefinish, 3, 2, true, "", baselinetag);
                symbol(line, entry.finish, 4, 0, false, entry.text, finishtag);
            }
            if (entry.complete || matching) {
                const long index = entry.complete ? 18 : colourindex;
                colour(line, finishtag, index);
                colour(line, baselinetag, index);
            }
            if (!ahead) setsymboldateshow(p_, line, Variant(finishtag));
            if (!entry.complete && matching) ++colourindex;
        }
        chart_.sortsymbols(line);
        pagestatus(p_, line);
        if (days > 0) {
            const double fraction = donedays / days;
            if (fraction >= 0) chart_.setpercentcomplete(line, Variant(100 * fraction));
        }
    }

    Program& p_;
    platform::DraylineObject& chart_;
    FoldedRows<Row> rows_;
    int symbols_ = 0; // symbols put on the line being filled
};

struct KeyRow {
    std::string key;
};

struct TimelineEntry {
    std::string text;
    int type = 1;
    std::string tag;
    DateTime start{};
    DateTime finish{};
};

struct TimelineRow {
    std::string key;
    std::vector<TimelineEntry> entries;
};

class CodedTimeline {
  public:
    explicit CodedTimeline(Program& p) : p_(p), chart_(*p.builder.objdrayline) {}

    void run()
    {
        runcoded(p_, "putouttaskscodedpresentationtimeline", [&] {
            setup();
            const bool scanned = scantasks(p_, [&](platform::Task& task) { add(task); });
            if (scanned && rows_.rows().empty()) saynocodes(p_, p_.wizard.codedtimelinecodefield);
            if (scanned && !rows_.rows().empty()) {
                fitlines(p_, rows_.rows().size());
                auto& perline = p_.wizard.codedtimelinesymbolsperrow;
                if (perline < 5 || perline > 250) perline = 20;
                line_ = 1;
                resetspan();
                long number = 0;
                for (TimelineRow& row : rows_.rows())
                    putout(++number, row);
                const auto start = requiredate(p_.wizard.codedtimelinestartdate);
                const auto finish = requiredate(p_.wizard.codedtimelinefinishdate);
                // The chosen days with the margin every timeline has round its span: symbols on
                // the first and last day would stand on the edge, their labels cut by it.
                builder::SetTheStartAndEndDatesRound(p_, start, finish);
            }
            chart_.setcolumnwidth(1, 2);
            // A chart that got no line keeps its lines per page: fitting it to no line would make
            // pages of none.
            if (line_ > 1) {
                p_.builder.linesperpage = chart_.getlinesperpage().toLong();
                if (p_.builder.linesperpage > line_) {
                    p_.builder.linesperpage = line_;
                    chart_.setlinesperpage(Variant(line_));
                }
            }
            closing(p_);
        });
    }

  private:
    void setup()
    {
        openchart(chart_);
        // The symbol texts alternate over and under the row as the presentation timeline's do:
        // toolbox symbol 1 carries its text over the symbol, 2 under it (their blank text rows
        // set a text a row further out). Beside the symbol, as the template has them, a text runs
        // into the next symbol a day later, or past the time scale's end.
        chart_.settoolboxsymbolproperty(1, "TextPosition", Variant(12));
        chart_.settoolboxsymbolproperty(2, "TextPosition", Variant(6));
        p_.builder.escapepressed = false;
    }

    DateTime requiredate(const std::string& text)
    {
        const auto date = builder::chartdate(p_, Variant(text));
        if (!date)
            throw common::AppError(common::err::typeMismatch, "Type mismatch", "\"" + text + "\" is no date");
        return *date;
    }

    void add(platform::Task& task)
    {
        auto& w = p_.wizard;
        TimelineEntry entry;
        entry.start = taskdatetime(task, "Start");
        entry.finish = taskdatetime(task, "Finish");
        std::string uniqueid = "uniqueid";
        entry.tag = fieldvalues::columnvalue(p_, task, uniqueid).toText();
        // A type outside 1 to 4 (also 0 or below, and an empty value) is a finish symbol.
        const auto type =
            wholenumber(fieldvalues::columnvalue(p_, task, w.codedtimelinesymbologytypefield), true);
        entry.type = type && *type >= 1 && *type <= 4 ? static_cast<int>(*type) : 1;
        const std::string key = fieldvalues::columnvalue(p_, task, w.codedtimelinecodefield).toText();
        entry.text = fieldvalues::columnvalue(p_, task, w.codedtimelinesymboltextfield).toText();
        if (key.empty()) return;
        // A label that repeats its row's code (the text field is the code field, as it is by
        // default) tells nothing the row does not: it names the task instead.
        if (common::lcase(entry.text) == common::lcase(key)) entry.text = task.get("Name").toText();
        TimelineRow& row = rows_.find(key);
        if (row.entries.size() < entriesPerRow) row.entries.push_back(std::move(entry));
    }

    void resetspan()
    {
        spanstart_ = projectfinish(p_);
        spanend_ = projectstart(p_);
    }

    void symbol(DateTime when, int toolbox, int c2, const std::string& tag)
    {
        chart_.AddSymbol(line_, Variant(builder::datetext(p_, when)), toolbox, 1, c2, 0, 0, 0, 12, 0, "", "",
                         "", tag);
        lasttag_ = tag;
    }

    // The markers of the line's span, from the earliest start to the latest finish of its tasks.
    void markers(int c2)
    {
        const std::string tag = lasttag_;
        symbol(spanstart_, 9, c2, tag);
        symbol(spanend_, 10, 0, tag);
        chart_.sortsymbols(line_);
    }

    void putout(long number, TimelineRow& row)
    {
        int textcode = 1;
        int counter = 1;
        // The timeline's rows are its whole codes.
        putcodetitle(p_, line_, row.key, [](const std::string& code) { return code; });
        const size_t n = row.entries.size();
        for (size_t j = 1; j <= n; ++j) {
            const TimelineEntry& entry = row.entries[j - 1];
            if (++textcode > 6) textcode = 1;
            const std::string base = common::str(common::val(entry.tag));
            const std::string starttag = base + ",start", finishtag = base + ",finish";
            if (common::daysBetween(spanstart_, entry.start) < 0) spanstart_ = entry.start;
            if (common::daysBetween(spanend_, entry.finish) > 0) spanend_ = entry.finish;
            switch (entry.type) {
            case 2:
                symbol(entry.start, 4, 0, starttag);
                counter += 1;
                break;
            case 3:
                symbol(entry.start, 1, counter + 2, starttag);
                symbol(entry.finish, 1, 0, finishtag);
                counter += 2;
                break;
            case 4:
                symbol(entry.start, 1, 0, starttag);
                symbol(entry.finish, 1, 0, finishtag);
                counter += 2;
                break;
            default:
                symbol(entry.finish, 3, 0, finishtag);
                counter += 1;
                break;
            }
            int last = 0;
            putoutsymboltext(p_, line_, last, entry.text, textcode);
            if (j != n && counter > p_.wizard.codedtimelinesymbolsperrow && counter != static_cast<int>(j)) {
                markers(counter + 1);
                resetspan();
                ++line_;
                counter = 0;
            }
        }
        pagestatus(p_, number);
        markers(counter + 2);
        ++line_;
        resetspan();
    }

    Program& p_;
    platform::DraylineObject& chart_;
    FoldedRows<TimelineRow> rows_;
    long line_ = 0; // the chart line being filled; 0 until a row is put out
    DateTime spanstart_{}, spanend_{};
    std::string lasttag_;
};

} // namespace

void PutOutTasksdynamicrollup(Program& p)
{
    DynamicRollup(p).run();
}

void putouttaskscodedpresentationtimeline(Program& p)
{
    CodedTimeline(p).run();
}

void codedmilestoneChartEarlyStartLateFinish(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    runcoded(p, "codedmilestoneChartEarlyStartLateFinish", [&] {
        chart.Refresh();
        openchart(chart);
        percentcolumn(chart);
        for (int row = 1; row <= 2; ++row)
            chart.setdateheadingproperty(row, "HeadingBackGroundColor", Variant(navy));
        chart.setfontstyle(7, 0, 10, Variant(0));
        chart.setfontstyle(1, 0, 12, Variant(18));
        chart.setfontstyle(3, 1, 18, Variant(0));
        chart.setfontstyle(6, 1, 12, Variant(0));
        for (int item = 12; item <= 21; ++item)
            chart.setfontstyle(item, 1, 14, Variant(0));
        for (int column = 1; column <= 20; ++column) {
            chart.setcolumnproperty(column, "ColumnBackgroundColor", Variant(white));
            chart.setcolumnproperty(column, "HeadingBackgroundColor", Variant(navy));
        }
        chart.settitleproperty("Backgroundcolor", Variant(navy));
        chart.settitleproperty("ExtraSpaceBelow", Variant(1));
        symbolusage(chart);
        transparentsymboltexts(chart);

        // The rows are counted, not drawn: what the chart is to show of them is still open.
        p.builder.escapepressed = false;
        FoldedRows<KeyRow> rows;
        long count = 0;
        bool stopped = false;
        for (const auto& task : tasksof(p)) {
            ++count;
            stopped = askescape(p);
            chart.settoolboxproperty("Combo", Variant(7));
            if (stopped) break;
            if (task) {
                const std::string code = fieldvalues::columnvalue(p, *task, codefieldof(p)).toText();
                const std::string key = rowkeyof(p, code);
                if (!key.empty()) rows.find(key);
            }
            scanstatus(p, count);
        }
        if (!stopped && !rows.rows().empty()) fitlines(p, rows.rows().size());
        chart.setmiscproperty("DependencyMode", Variant(0));
    });
}

} // namespace chartfamilies
