// The scatter chart: every selected task on a thin line of its own with its bar, labelled with its
// outline level and a text field, and below a task with several children a shaded band on which
// the children's finish dates, sorted by day, are dealt out line by line in turn, each coloured by
// its place in the group, so that many close finishes stay readable; a band line whose labels
// crowd is made tall enough for each to stand whole.
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "chartfamilies/labelroom.h"
#include "chartfamilies/pagefitting.h"
#include "chartfamilies/palettes.h"
#include "chartfamilies/symboltext.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/formatting.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace chartfamilies {

namespace {

using common::DateTime;
using common::Variant;

constexpr double taskLineHeight = 0.25;
// A task's line whose label has no room beside its bar on either side is this much taller, for a
// text line over the bar: inside it, the label hid the bar it names; beside it, it was cut short.
constexpr double labelOverBarHeight = 0.2;
constexpr int overTheBar = 12; // the text position centred over a symbol or its bar
// A band line deals its symbols over three levels, which at its usual height stand closer than
// a text line, so that a label cannot pass the symbol or label of a neighbour on the next level.
// Where children's labels crowd, the line takes 0.3" for each child of the longest run crowding
// one another (its symbol and a text line of its label): the levels stand more than a text line
// apart and each label finds a place where it stands whole by its own symbol.
constexpr double bandLineHeight = 0.6;
constexpr double crowdedChildHeight = 0.3;
// The size of a band label: a symbol text a tenth under the cells' 8 points.
constexpr double labelPoints = 7.2;
constexpr long maximumChildren = 120;
constexpr int defaultGroupSize = 10;
constexpr long navy = 128L * 65536;                        // RGB 0, 0, 128
constexpr long bandShade = 217 + 240 * 256 + 240L * 65536; // RGB 217, 240, 240
constexpr long white = 255 + 255 * 256 + 255L * 65536;
constexpr int shadeEffect = 3;
// A band is framed by a hairline a shade darker than its ground: a solid black rule of a point
// round every band outweighed the bars and labels it frames.
constexpr long bandFrame = 150 + 190 * 256 + 190L * 65536; // RGB 150, 190, 190
constexpr int gridStyle = 1;                               // a hairline

struct Child {
    std::string text;
    long uniqueid = 0;
    DateTime finish{};
};

// The height of a band line for its children's finishes and labels, sorted by day, on a time
// scale of `daysPerInch`: children crowd when a label reaches past the next child's finish; the
// longest run of children crowding one another sets the height.
double bandheight(const std::vector<const Child*>& children, double daysPerInch)
{
    long run = 1, longest = 1;
    for (size_t i = 1; i < children.size(); ++i) {
        const double reach = (labelInches(children[i - 1]->text, labelPoints) + labelGapInches) * daysPerInch;
        const double apart =
            static_cast<double>(common::daysBetween(children[i - 1]->finish, children[i]->finish));
        run = apart < reach ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return std::max(bandLineHeight, crowdedChildHeight * static_cast<double>(longest));
}

class Scatter {
  public:
    explicit Scatter(Program& p)
        : p_(p), b_(p.builder), w_(p.wizard), chart_(*p.builder.objdrayline), walk_(p)
    {
    }

    void run()
    {
        startup::setcurrentfunction(p_, "PutOutTasksScatter");
        if (common::lcase(w_.majortypestring) != "custom") {
            if (!w_.scatterlabelfield.empty()) w_.starttextfield = w_.scatterlabelfield;
        }
        chart_.settoolboxsymbolproperty(4, "Type", Variant(49));
        chart_.settoolboxsymbolproperty(5, "Type", Variant(49));
        chart_.settoolboxsymbolproperty(5, "Special", Variant("Normal"));
        status("start");
        reportingErrors(p_, [&] {
            openWalk(p_, "PutOutTasksScatter");
            // The margin round the plan: the first and last finishes would stand on the window's
            // edges, their labels cut by them.
            builder::SetTheStartAndEndDates(p_);
            countpass();
            chart_.settoolboxsymbolproperty(5, "Type", Variant(3));
            chart_.settoolboxsymbolproperty(5, "FillColor", Variant(navy));
            outputpass();
        });
        // On every way out: after the last task, after Esc and after a failure.
        reportingErrors(p_, [&] { closescatterpage(p_); });
        status("finish");
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }

    long symbolsin(long line) { return static_cast<long>(chart_.getnumberofsymbolsinline(line).toDouble()); }

    // The count serves only the progress text.
    void countpass()
    {
        long count = 0;
        for (const std::shared_ptr<platform::Task>& task : selectedTasks(p_)) {
            count += 1;
            if (task && leftOut(p_, *task)) count -= 1;
            startup::showstatus(p_, "Scanning Task:" + blanksigned(count));
        }
    }

    void outputpass()
    {
        readscale();
        const std::shared_ptr<platform::TaskList> tasks = b_.objtasks;
        walk_.eachentry(*tasks, [&](const std::shared_ptr<platform::Task>& task) {
            if (!task) return true;
            // A line left without symbols (its task failed) is taken over by this task.
            if (b_.currentrow > 0 &&
                b_.currentrow <= static_cast<long>(chart_.getnumberoflines().toDouble()) &&
                symbolsin(b_.currentrow) < 1)
                b_.currentrow -= 1;
            b_.currentrow += 1;
            b_.currentline = b_.currentrow;
            if (escaped_) return false;
            if (leftOut(p_, *task)) {
                b_.currentrow -= 1;
                return true;
            }
            putouttask(*task);
            return true;
        });
    }

    std::string labeltext(platform::Task& task)
    {
        std::string field = w_.starttextfield;
        const std::string value = fieldvalues::columnvalue(p_, task, field).toText();
        field = w_.starttextfield;
        return fieldvalues::formatcolumnvalue(p_, value, field);
    }

    void add(long line, DateTime when, int toolbox, int c1, int c2, int hour, int minute,
             const std::string& text, const std::string& tag)
    {
        chart_.AddSymbol(line, Variant(builder::datetext(p_, when)), toolbox, c1, c2, 0, 0, 0, hour, minute,
                         text, "", "", tag);
    }

    void shade(long line)
    {
        for (int element = 0; element <= 2; ++element)
            chart_.settasklineshade(line, element, bandShade);
        for (int element = 0; element <= 2; ++element)
            chart_.settasklineshadeeffects(line, element, white, shadeEffect);
    }

    void grid(long line)
    {
        for (int element = 0; element <= 2; ++element)
            chart_.settasklinegrid(line, element, bandFrame, gridStyle);
    }

    void putouttask(platform::Task& task)
    {
        long line = b_.currentrow;
        const int level = static_cast<int>(task.get("OutlineLevel").toDouble());
        chart_.putcell(line, 2, task.get("Name"));
        std::shared_ptr<platform::TaskList> children = task.outlinechildren();
        const long nchild = children->count();
        const std::string label = labeltext(task);
        const DateTime start = taskdatetime(task, "start");
        const DateTime finish = taskdatetime(task, "Finish");
        const long uniqueid = task.get("UniqueID").toLong();

        const std::string tasklabel = "(" + blanksigned(level) + ") " + label;
        add(line, start, 15, 8, 2, 8, minuteof(finish), tasklabel, uniqueidtag(uniqueid, ",Start"));
        const bool overbar = !roombeside(tasklabel, start, finish);
        if (overbar)
            chart_.setsymbolproperty(line, static_cast<int>(symbolsin(line)), "Symboltextposition",
                                     Variant(overTheBar));
        add(line, finish, 16, 0, 0, hourof(finish), minuteof(finish), "", uniqueidtag(uniqueid, ",Finish"));
        if (nchild > 1 && line > 0) {
            shade(line);
            if (line > 1) grid(line - 1);
        }
        chart_.settasklineheight(line, overbar ? taskLineHeight + labelOverBarHeight : taskLineHeight);
        chart_.setsymbolproperty(line, 1, "Connector1Color", Variant(lightpalette(level)));

        escaped_ = walk_.poll();
        builder::putouttaskcelltags(p_, line, task);
        chart_.putcell(line, 2, task.get("Name"));
        if (level > 0) chart_.setoutlinelevel(line, level);

        if (nchild > 1) band(task, *children, nchild, level);
        if (lastchildline_ >= 2) grid(lastchildline_);
        if (level > 0) chart_.setoutlinelevel(b_.currentrow, level);
        startup::showstatus(p_, "(ESC to Cancel) Task:" + blanksigned(b_.currentrow));
        followPage(p_);
    }

    // The children's finishes dealt over the band's lines in turn: child 1 on the first line,
    // child 2 on the second ..., the colours running through the strong palette by group.
    void band(platform::Task& task, platform::TaskList& children, long nchild, int level)
    {
        std::vector<Child> kept;
        const long count = std::min(nchild, maximumChildren);
        for (long index = 1; index <= count; ++index) {
            std::shared_ptr<platform::Task> child = children.Item(index);
            if (!child || filteredout(p_, *child)) continue;
            Child entry;
            entry.text = labeltext(*child);
            entry.uniqueid = child->get("UniqueID").toLong();
            entry.finish = taskdatetime(*child, "Finish");
            kept.push_back(std::move(entry));
            w_.finishtextfield = w_.starttextfield;
        }
        if (kept.empty()) return;
        exchangesortbyday(kept, [](const Child& child) { return child.finish; });

        if (w_.scattervariable < 1) w_.scattervariable = defaultGroupSize;
        const long group = w_.scattervariable;
        // The band's size counts the children kept, so that a filter leaves no band line empty; a
        // group of one never asks for more lines than there are children.
        const long kepttotal = static_cast<long>(kept.size());
        long lines = static_cast<long>(common::roundHalfEven(static_cast<double>(kepttotal) / group + 0.5));
        lines = std::clamp(lines, 1L, kepttotal);

        if (b_.currentrow > 0 && symbolsin(b_.currentrow) < 1) b_.currentrow -= 1;
        b_.currentrow += 1;
        const long first = b_.currentrow;
        const DateTime windowstart = projectstart(p_), windowend = projectfinish(p_);
        const int span = static_cast<int>(daysbetween(windowstart, windowend));
        const Variant name = task.get("Name");
        // Each child's band line, dealt in turn, and each line's children in order of day.
        std::vector<long> offsets;
        std::vector<std::vector<const Child*>> onLine(static_cast<size_t>(lines));
        for (long offset = 0; const Child& child : kept) {
            offsets.push_back(offset);
            onLine[static_cast<size_t>(offset)].push_back(&child);
            if (lines > 1) offset = offset + 1 >= lines ? 0 : offset + 1;
        }
        long place = 0;
        for (size_t k = 0; k < kept.size(); ++k) {
            const Child& child = kept[k];
            place = place >= group ? 1 : place + 1;
            long line = first + offsets[k];
            chart_.settasklineheight(line, bandheight(onLine[static_cast<size_t>(offsets[k])], daysperinch_));
            chart_.putcell(line, 2, name);
            chart_.setoutlinelevel(line, level);
            add(line, child.finish, 1, 1, 0, hourof(child.finish), minuteof(child.finish), child.text,
                uniqueidtag(child.uniqueid, ",Finish," + w_.starttextfield));
            lastchildline_ = line;
            int symbol = static_cast<int>(symbolsin(line));
            putoutsymboltext2(p_, line, symbol, child.text,
                              static_cast<int>(daysbetween(windowstart, child.finish)),
                              static_cast<int>(daysbetween(child.finish, windowend)), span);
            chart_.setsymbolproperty(line, symbol, "symbolcolor", Variant(strongpalette(place)));
            // The symbol keeps its colour; its text takes as dark a shade of it as reads on the band.
            chart_.setsymbolproperty(line, symbol, "SymbolTextColor",
                                     Variant(readableon(strongpalette(place), bandShade)));
            shade(line);
        }
        for (long line = first; line < first + lines; ++line)
            chart_.sortsymbols(line);
        b_.currentrow = first + lines - 1;
    }

    // The chart's time scale: its window (margins included), its inches and the days an inch holds.
    void readscale()
    {
        const auto start = builder::chartdate(p_, chart_.getstartdate());
        const auto end = builder::chartdate(p_, chart_.getenddate());
        scalestart_ = start.value_or(projectstart(p_));
        const DateTime scaleend = end.value_or(projectfinish(p_));
        scaleinches_ = std::max(timeScaleInches(chart_), 1.0);
        daysperinch_ = std::max(daysfrom(scalestart_, scaleend), 1.0) / scaleinches_;
    }

    static double daysfrom(DateTime from, DateTime to)
    {
        return static_cast<double>((to - from).count()) / 1440;
    }

    // Whether a task's label has room beside its bar, after its finish or before its start.
    bool roombeside(const std::string& text, DateTime start, DateTime finish) const
    {
        const double need = labelInches(text, labelPoints) + labelGapInches;
        const double before = daysfrom(scalestart_, start) / daysperinch_;
        const double after = scaleinches_ - daysfrom(scalestart_, finish) / daysperinch_;
        return need <= std::max(before, after);
    }

    Program& p_;
    builder::State& b_;
    wizard::State& w_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
    bool escaped_ = false;
    long lastchildline_ = 0; // the line of the build's most recent child symbol
    DateTime scalestart_{};
    double scaleinches_ = 1, daysperinch_ = 1;
};

} // namespace

void PutOutTasksScatter(Program& p)
{
    Scatter(p).run();
}

} // namespace chartfamilies
