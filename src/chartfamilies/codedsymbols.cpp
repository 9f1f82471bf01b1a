// The coded symbols charts: a chart line per value of a plan field (the row field), every task
// with that value putting its symbols on that line. The coded symbols chart takes each symbol's
// looks from further fields of the task; the chart with slips shows whether the task finishes on,
// before or after its baseline; the chart with dependencies is the older form of the first.
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/planconnection.h"
#include "builder/schedulelayout.h"
#include "chartfamilies/codedattributes.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "startup/palette.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace chartfamilies {

namespace {

using common::Variant;

// What the three charts share: the set-up of the chart, the pass that makes the rows and the pass
// that puts out each task's symbols, which the chart's own step does.
class CodedChart {
  public:
    explicit CodedChart(Program& p) : p_(p), chart_(*p.builder.objdrayline) {}
    virtual ~CodedChart() = default;

    // Any failure is shown with the common error message and ends the program at once: the chart
    // is not finished and not kept.
    void run(const char* name)
    {
        startup::setcurrentfunction(p_, name);
        try {
            setup();
            // Column 1 names the rows, under the heading the page's Column Heading box gives.
            chart_.setcolumnproperty(1, "ColumnHeadingLine1", Variant(p_.wizard.codedsymbolscolumnheading));
            makerows();
            if (rows_.count() == 0) saynocodes(p_, rowfield(), rowchosen());
            putoutsymbols();
            finish();
            // The symbols stand on finish and baseline dates, which may lie past the plan's span.
            builder::SetTheStartAndEndDatesRoundTheSymbols(p_);
        } catch (const common::AppError& error) {
            startup::handleerror(p_, error);
            startup::Endprogram(p_, common::EndReason::failed);
        }
    }

  protected:
    // The field whose value names a task's row.
    virtual std::string& rowfield() = 0;
    // Whether the page named that field (else the chart reads a field of its own choice).
    virtual bool rowchosen() { return true; }
    virtual void setup() = 0;
    // Puts out the task's symbols on its row.
    virtual void putouttask(platform::Task& task, long row) = 0;
    virtual void finish() {}

    // The chart's look: fifteen lines a page, the grid of the three line elements, the dates
    // below the symbols.
    void layout()
    {
        chart_.setlinesperpage(Variant(15));
        for (int element = 0; element <= 2; ++element)
            chart_.setschedulegridlinesandshades(element, 18, 0, -1, 0, 0, 0);
        for (int symbol = 1; symbol <= 16; ++symbol)
            chart_.settoolboxsymbolproperty(symbol, "DatePosition", Variant(13));
    }
    void textandlevels()
    {
        const int textpositions[] = {2, 4, 5, 6, 7, 9};
        for (int symbol = 1; symbol <= 6; ++symbol)
            chart_.settoolboxsymbolproperty(symbol, "TextPosition", Variant(textpositions[symbol - 1]));
        for (int symbol = 1; symbol <= 3; ++symbol)
            chart_.settoolboxsymbolproperty(symbol, "VerticalLevel", Variant(symbol - 1));
    }
    void startlines()
    {
        p_.builder.currentline = 0; // the error message shows line 0 for these charts
        chart_.setfontsize(2, Variant(10));
    }

    void add(long row, common::DateTime when, int toolbox, int c1, int c2, const std::string& text,
             const std::string& tag)
    {
        chart_.AddSymbol(row, Variant(builder::datetext(p_, when)), toolbox, c1, c2, 0, 0, 0, 12, 0, text, "",
                         "", tag);
    }
    int symbolsinline(long row) { return chart_.getnumberofsymbolsinline(row).toShort(); }
    std::string value(platform::Task& task, std::string& field)
    {
        return fieldvalues::columnvalue(p_, task, field).toText();
    }

    Program& p_;
    platform::DraylineObject& chart_;
    CodedRows rows_;

  private:
    std::shared_ptr<platform::TaskList> tasks()
    {
        auto& b = p_.builder;
        if (!b.objtasks) b.objtasks = b.objproject->application()->activeselection()->tasks();
        return b.objtasks;
    }

    // First pass: a row per value, in the order the values first occur, named in column 1.
    void makerows()
    {
        for (const auto& task : tasks()) {
            if (!task) continue;
            const std::string name = value(*task, rowfield());
            if (namesnorow(name)) continue;
            bool made = false;
            const long row = rows_.add(name, made);
            if (made) chart_.putcell(row, 1, Variant(name));
        }
    }

    // Second pass: the symbols of every task that has a row, until Esc is pressed.
    void putoutsymbols()
    {
        auto& b = p_.builder;
        long row = 0;
        for (const auto& task : tasks()) {
            if (task) {
                b.escapeanswer = chart_.CheckForEscapeKey().toText();
                b.escapepressed = common::iequals(b.escapeanswer, "TRUE");
                row = getrowindex(value(*task, rowfield()), rows_);
                if (row >= 1) {
                    if (b.escapepressed) break;
                    putouttask(*task, row);
                }
            }
            startup::showstatus(p_, "Task: " + common::str(static_cast<double>(row)));
        }
        // Each line is put in date order once, after its last symbol: the sort keeps symbols of
        // one date in the order they came, so the chart is the one a sort after every symbol
        // gives, without sorting the line again for every task.
        for (long line = 1; line <= rows_.count(); ++line)
            chart_.sortsymbols(line);
    }
};

// The coded symbols chart: each symbol's level, toolbox symbol, colour, size and placements come
// from the fields of the coded symbols page; its text from the final options page's field.
class CodedSymbolsChart : public CodedChart {
  public:
    using CodedChart::CodedChart;

  private:
    std::string& rowfield() override { return p_.wizard.codedsymbolrowfield; }

    void setup() override
    {
        // The symbols' text field as the final options page left it.
        p_.wizard.starttextfield = common::keyOf(p_.wizard.codedsymboltextfield);
        layout();
        textandlevels();
        startlines();
    }

    void putouttask(platform::Task& task, long row) override
    {
        auto& w = p_.wizard;
        SymbolLooks looks = readsymbollooks(p_, task);
        const std::string text = w.starttextfield == "none" ? std::string() : value(task, w.starttextfield);
        int code1 = looks.level == 1 ? 0 : 1;
        if (looks.levelasread < 1 || looks.levelasread > 3) {
            auto& cycle = p_.families.levelcycle;
            if (++cycle > 3) cycle = 1;
            code1 = cycle == 1 ? 0 : 1;
        }
        std::string tagfield = common::keyOf(w.tagwith);
        const std::string tagvalue = builder::tagvaluetext(correctedstring(value(task, tagfield)));
        const std::string tag = common::trim(tagvalue + ",finish," + w.starttextfield);
        add(row, taskdatetime(task, "Finish"), looks.symboltype, code1, 0, text, tag);
        long colour = startup::colorfromindex(looks.colorindex).toLong();
        setsymprops(p_, row, looks.textposition, looks.dateposition, looks.size, looks.level,
                    looks.symboltype, colour);
    }

    // The bar joins the first and the last symbol of every line that has two or more.
    void finish() override
    {
        if (p_.wizard.codedsymbolsshowbar != 1) return;
        const long lines = chart_.getnumberoflines().toLong();
        for (long line = 1; line <= lines; ++line) {
            const int symbols = symbolsinline(line);
            if (symbols < 2) continue;
            chart_.setsymbolproperty(line, 1, "HorizontalConnectorType", Variant(1));
            chart_.setsymbolproperty(line, 1, "HorizontalConnection", Variant(symbols));
        }
    }
};

// A field setting that names no field: empty (a page left untouched) or "none".
bool nofield(const std::string& field)
{
    return common::trim(field).empty() || common::lcase(common::trim(field)) == "none";
}

// The chart with slips: a complete task, one without a baseline and one on its baseline get one
// symbol; one that finishes before or after its baseline gets its finish and its baseline finish
// joined by a bar.
class SlipsChart : public CodedChart {
  public:
    using CodedChart::CodedChart;

  private:
    std::string& rowfield() override { return rowfield_; }
    bool rowchosen() override { return !nofield(p_.wizard.codedsymbolrowfield); }

    void setup() override
    {
        auto& w = p_.wizard;
        auto& b = p_.builder;
        builder::getregistrysettings(p_);
        chart_.setcolumnwidth(1, 1.0);
        layout();
        startlines();
        rowfield_ = nofield(w.codedsymbolrowfield) ? "text1" : common::keyOf(w.codedsymbolrowfield);
        levelfield_ = nofield(w.codedsymbollevelfield) ? "number1" : common::keyOf(w.codedsymbollevelfield);
        if (nofield(w.starttextfield)) w.starttextfield = "none";
        b.scheduletagfield8 = rowfield_;
        b.scheduletagfield9 = levelfield_;
        builder::writescheduletag(p_);
        w.maxoutlinelevel = 20;
    }

    void putouttask(platform::Task& task, long row) override
    {
        auto& w = p_.wizard;
        const std::string text = value(task, w.starttextfield);
        const std::optional<std::int32_t> read =
            wholenumber(fieldvalues::columnvalue(p_, task, levelfield_), true);
        std::int16_t level = read ? static_cast<std::int16_t>(*read) : 0;
        if (level < 1 || level > 6) {
            auto& cycle = p_.families.levelcycle;
            if (++cycle > 6) cycle = 1;
            level = cycle;
        }
        const std::string tagvalue = correctedstring(task.get("UniqueID").toText());
        const std::string finishtag = common::trim(tagvalue + ",finish," + w.starttextfield);
        const std::string baselinetag = common::trim(tagvalue + ",baselinefinish");
        const common::DateTime finish = taskdatetime(task, "Finish");
        const double percent = common::val(task.get("percentcomplete").toText());
        const Variant baseline = task.get("baselinefinish");
        const int before = symbolsinline(row);
        if (before <= 126) {
            if (percent == 100) {
                add(row, finish, 7, 0, 0, text, finishtag);
            } else if (baseline.isText() && common::iequals(common::trim(baseline.text()), "NA")) {
                add(row, finish, 3, 0, 0, text, finishtag);
            } else {
                const common::DateTime planned = baseline.toDate();
                if (finish == planned) {
                    add(row, planned, 5, 0, 0, text, baselinetag);
                } else if (finish < planned) {
                    add(row, finish, 4, 4, before + 2, text, finishtag);
                    add(row, planned, 5, 0, 0, text, baselinetag);
                } else {
                    add(row, planned, 5, 4, before + 2, text, baselinetag);
                    add(row, finish, 8, 0, 0, text, finishtag);
                }
            }
        }
        const int after = symbolsinline(row);
        for (int symbol = before + 1; symbol <= after; ++symbol)
            chart_.setsymbolproperty(row, symbol, "verticallevel", Variant(level - 1));
    }

    std::string rowfield_;
    std::string levelfield_;
};

// The chart with dependencies reads the coded symbols page's fields with the meanings they had
// for it: the level field gives the toolbox symbol, the type field the colour, the colour field
// the date placement and the size field the text placement.
class DependenciesChart : public CodedChart {
  public:
    using CodedChart::CodedChart;

  private:
    std::string& rowfield() override { return p_.wizard.codedsymbolrowfield; }

    void setup() override
    {
        chart_.setcolumnwidth(1, 1.0);
        layout();
        textandlevels();
        startlines();
    }

    std::int32_t number(platform::Task& task, std::string& field, bool shortrange, std::int32_t empty)
    {
        return wholenumber(fieldvalues::columnvalue(p_, task, field), shortrange).value_or(empty);
    }

    void putouttask(platform::Task& task, long row) override
    {
        auto& w = p_.wizard;
        auto toolbox = static_cast<std::int16_t>(number(task, w.codedsymbollevelfield, true, 1));
        long colorindex = number(task, w.codedsymboltypefield, false, 18);
        auto dateposition = static_cast<std::int16_t>(number(task, w.codedsymbolcolorfield, true, -1));
        auto textposition = static_cast<std::int16_t>(number(task, w.codedsymbolsizefield, true, -1));
        const std::string text = value(task, w.starttextfield);
        const std::string tagvalue = correctedstring(task.get("UniqueID").toText());
        const std::string tag = common::trim(tagvalue + ",finish," + common::keyOf(w.starttextfield));
        add(row, taskdatetime(task, "Finish"), toolbox, 0, 0, text, tag);
        long colour = startup::colorfromindex(colorindex).toLong();
        double size = 1.0;
        std::int16_t level = 1;
        setsymprops(p_, row, textposition, dateposition, size, level, toolbox, colour);
    }
};

} // namespace

void codedmilestonechart(Program& p)
{
    CodedSymbolsChart(p).run("codedmilestonechart");
}

void codedmilestoneChartWithSlips(Program& p)
{
    SlipsChart(p).run("codedmilestoneChartWithSlips");
}

void codedmilestoneChartDependencies(Program& p)
{
    DependenciesChart(p).run("codedmilestoneChartDependencies");
}

} // namespace chartfamilies
