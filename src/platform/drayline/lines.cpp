// Task lines, their cells and the pages they fall on.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/text.h"

#include <algorithm>
#include <utility>

namespace platform::drayline {

namespace {

// The builders count lines in 32 bits, so a plan of any realistic size fits; a line number past
// this is refused, so that a wild number cannot make the chart grow without bound.
constexpr long kMaxLines = 1000000;

// A line counts as used once it has a symbol, or a cell with text or a tag. A line given just a
// height, outline, percent, shade or hyperlink still counts as empty, so it does not move the last
// used line.
bool holdsSomething(const Line& line)
{
    if (!line.symbols.empty()) return true;
    return std::any_of(line.cells.begin(), line.cells.end(),
                       [](const Cell& cell) { return !cell.text.empty() || !cell.tag.empty(); });
}

} // namespace

// The pointer leads into the vector of lines: growing the chart (lineForWrite) or erasing lines
// can leave it dangling, so it is not to be kept across such a call.
Line* ChartEngine::lineAt(long line)
{
    if (line < 1 || line > static_cast<long>(doc().lines.size())) return nullptr;
    return &doc().lines[static_cast<size_t>(line - 1)];
}

// Goes through reading() where the other overload goes through doc(). The getters below are not
// const themselves, so they pick this one with std::as_const.
const Line* ChartEngine::lineAt(long line) const
{
    if (line < 1 || line > static_cast<long>(reading().lines.size())) return nullptr;
    return &reading().lines[static_cast<size_t>(line - 1)];
}

Line* ChartEngine::lineForWrite(long line)
{
    if (line < 1 || line > kMaxLines) return nullptr;
    if (line > static_cast<long>(doc().lines.size())) doc().lines.resize(static_cast<size_t>(line));
    return &doc().lines[static_cast<size_t>(line - 1)];
}

// Erases lines first to last, both included and 1-based, after cutting the range to the lines
// there are; an empty range changes nothing. Whatever holds line numbers (last used line, links,
// current page) is then brought in step with the shorter chart.
void ChartEngine::eraseLines(long first, long last)
{
    const long count = static_cast<long>(doc().lines.size());
    first = std::max(1L, first);
    last = std::min(count, last);
    if (first > last) return;
    doc().lines.erase(doc().lines.begin() + (first - 1), doc().lines.begin() + last);
    const long removed = last - first + 1;
    if (lastUsed_) {
        if (*lastUsed_ > last)
            *lastUsed_ -= removed;
        else if (*lastUsed_ >= first)
            lastUsed_ = lastUsedFrom(first - 1);
    }
    pendingLinksKnown_ = false;
    // The lines listed as waiting for a bar's end moved: all are looked at once.
    if (!waitingBars_.empty()) barsMayWait_ = true;
    // Dependency links follow their lines; links into the removed lines go with them.
    for (auto& line : doc().lines)
        for (auto& symbol : line.symbols)
            for (Link& link : symbol.links.written()) {
                if (link.line < first) continue;
                if (link.line <= last)
                    link = Link{};
                else
                    link.line -= static_cast<int>(removed);
            }
    // The kept page cuts go first, so that the count below is that of the shortened chart. The
    // current page is then held within it, and is 1 when no page is left.
    pages_.forget();
    doc().currentPage = std::clamp(doc().currentPage, 1, std::max(1, pages_.pageCount(doc())));
}

Variant ChartEngine::getnumberoflines()
{
    return Variant(static_cast<long>(reading().lines.size()));
}

// Searched for at the first call and kept; lineWritten and eraseLines keep it right from then on.
// It is 0 when no line is in use.
Variant ChartEngine::getlastusedline()
{
    if (!lastUsed_) lastUsed_ = lastUsedFrom(static_cast<long>(reading().lines.size()));
    return Variant(*lastUsed_);
}

long ChartEngine::lastUsedFrom(long line) const
{
    for (long n = std::min(line, static_cast<long>(reading().lines.size())); n >= 1; --n)
        if (holdsSomething(reading().lines[static_cast<size_t>(n - 1)])) return n;
    return 0;
}

void ChartEngine::lineWritten(long line, const Line& l)
{
    if (!lastUsed_) return;
    if (holdsSomething(l))
        lastUsed_ = std::max(*lastUsed_, line);
    else if (line == *lastUsed_)
        lastUsed_ = lastUsedFrom(line - 1);
}

void ChartEngine::deletetaskline(long line)
{
    if (lineAt(line)) eraseLines(line, line);
}

void ChartEngine::setoutlinelevel(long line, int level)
{
    if (Line* l = lineForWrite(line)) l->outline = std::clamp(level, 1, 20);
}

// Gives 0 for a line the chart does not have, a level setoutlinelevel never stores.
Variant ChartEngine::getoutlinelevel(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    return Variant(l ? l->outline : 0);
}

void ChartEngine::SetTasklineHyperlink(long line, const std::string& address)
{
    if (Line* l = lineForWrite(line)) l->hyperlink = address;
}

void ChartEngine::settasklineheight(long line, double inches)
{
    Line* l = lineForWrite(line);
    if (!l || inches < 0) return;
    // Asked before the height is replaced, since the page cuts are told whether the line had a
    // height of its own both before and after.
    const bool had = ownHeight(*l);
    l->height = inches;
    pages_.heightSet(static_cast<int>(line), had, ownHeight(*l));
}

Variant ChartEngine::gettasklineheight(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    return Variant(l && l->height ? *l->height : 0.0);
}

void ChartEngine::settasklineshade(long line, int element, long rgb)
{
    if (Line* l = lineForWrite(line)) l->elements[element].shade = rgb;
}

void ChartEngine::settasklineshadeeffects(long line, int element, long rgb, int effect)
{
    if (Line* l = lineForWrite(line)) {
        l->elements[element].effectShade = rgb;
        l->elements[element].effect = effect;
    }
}

void ChartEngine::settasklinegrid(long line, int element, long colour, int style)
{
    if (Line* l = lineForWrite(line)) {
        l->elements[element].gridColour = colour;
        l->elements[element].gridStyle = style;
    }
}

void ChartEngine::autosizerows(int shrink)
{
    doc().autosizeRows = shrink;
}

void ChartEngine::RollUpTaskLines(int level)
{
    // The level counts as a plan counts its outline: the chart's top level 1 holds the plan's level 0
    // (its summary task), so plan level n is chart level n + 1. Lines below the level are folded into
    // their parents; they stay in the chart.
    doc().rollUpLevel = std::max(0, level);
    // Every line is marked anew, so a higher level unfolds lines a lower one had folded, and level
    // 0 unfolds them all. At level 2, outline 3 stays and outline 4 is folded.
    for (auto& line : doc().lines)
        line.rolledUp = doc().rollUpLevel > 0 && line.outline > doc().rollUpLevel + 1;
    // The cut of the pages depends on which lines are rolled up.
    pages_.forget();
}

void ChartEngine::setpercentcomplete(long line, const Variant& percent)
{
    // Texts come from cells ("50", "50%"): their leading number counts.
    const double value =
        percent.isText() ? common::val(percent.text()) : numberOf(percent, "percent complete");
    // Kept as given, with no bounds. A percent of 0 is a value too: haspercentcomplete then says
    // yes, while getpercentcomplete gives 0 either way.
    if (Line* l = lineForWrite(line)) l->percent = value;
}

Variant ChartEngine::getpercentcomplete(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    return numberVariant(l && l->percent ? *l->percent : 0.0);
}

Variant ChartEngine::haspercentcomplete(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    return Variant(l && l->percent.has_value());
}

// The earliest date among the line's symbols, whatever their order on it; an empty text when the
// line is missing or has no symbols.
Variant ChartEngine::gettaskstartdate(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    if (!l || l->symbols.empty()) return Variant(std::string());
    auto first = std::min_element(l->symbols.begin(), l->symbols.end(),
                                  [](const Symbol& a, const Symbol& b) { return a.when < b.when; });
    return Variant(dateOut(first->when));
}

Variant ChartEngine::gettaskenddate(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    if (!l || l->symbols.empty()) return Variant(std::string());
    auto last = std::max_element(l->symbols.begin(), l->symbols.end(),
                                 [](const Symbol& a, const Symbol& b) { return a.when < b.when; });
    return Variant(dateOut(last->when));
}

void ChartEngine::addtaskusingduration(long line, const Variant& start, int a, int b, int c, int d,
                                       int duration, const std::string& unit)
{
    // A start symbol (toolbox a) with bar b to a finish symbol (toolbox d) `duration` units later.
    const DateTime from = dateIn(start);
    const std::string u = common::lcase(common::trim(unit));
    long minutes = 24L * 60 * duration;
    // The unit is known by its beginning, so "Hour" and "hours" are the same, and any other text
    // counts as days. The time runs by the clock, with no working hours: 2 weeks are 20160
    // minutes.
    if (u.rfind("hour", 0) == 0)
        minutes = 60L * duration;
    else if (u.rfind("week", 0) == 0)
        minutes = 7L * 24 * 60 * duration;
    else if (u.rfind("minute", 0) == 0)
        minutes = duration;
    // The line must exist before its symbols are counted by index below; a number lineForWrite
    // refuses ends the call here.
    if (!lineAt(line) && !lineForWrite(line)) return;
    // The bar names its end symbol before that symbol is added. On a line with 3 symbols the start
    // becomes the 4th and the finish the 5th, which is before + 2; this counts on the two calls
    // adding one symbol each, start first.
    const int before = static_cast<int>(doc().lines[static_cast<size_t>(line - 1)].symbols.size());
    AddSymbol(line, Variant(from), a, b, before + 2, c, 0, 0, common::hourOf(from), common::minuteOf(from),
              {}, {}, {}, {});
    const DateTime to = common::addMinutes(from, minutes);
    AddSymbol(line, Variant(to), d, 0, 0, c, 0, 0, common::hourOf(to), common::minuteOf(to), {}, {}, {}, {});
}

void ChartEngine::addplantask(long line, const PlanTaskFigures& task)
{
    Line* l = lineForWrite(line);
    if (!l) return;
    const auto same = [&](const PlanTask& kept) {
        // The figures are compared exactly: tasks that differ in any of the four, however little,
        // are both kept.
        return kept.start == task.start && kept.finish == task.finish && kept.duration == task.duration &&
               kept.work == task.work;
    };
    if (std::none_of(l->planTasks.begin(), l->planTasks.end(), same)) l->planTasks.push_back(task);
}

std::vector<PlanTaskFigures> ChartEngine::getplantasks(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    return l ? l->planTasks : std::vector<PlanTaskFigures>{};
}

// Replaces the line's tasks. They go in through addplantask, so equal ones in the list are kept
// once, in the order they first appear; an empty list leaves the line with none.
void ChartEngine::setplantasks(long line, const std::vector<PlanTaskFigures>& tasks)
{
    if (Line* l = lineForWrite(line)) l->planTasks.clear();
    for (const PlanTaskFigures& task : tasks)
        addplantask(line, task);
}

void ChartEngine::putcell(long line, int column, const Variant& value)
{
    // Checked before lineForWrite, so that a wrong column does not grow the chart.
    if (column < 1 || column > kColumns) return;
    if (Line* l = lineForWrite(line)) {
        l->cells[static_cast<size_t>(column - 1)].text = value.toText();
        // After the text is in place: an empty text may have emptied the last used line.
        lineWritten(line, *l);
    }
}

Variant ChartEngine::getcelltext(long line, int column)
{
    const Line* l = std::as_const(*this).lineAt(line);
    if (!l || column < 1 || column > kColumns) return Variant(std::string());
    return Variant(l->cells[static_cast<size_t>(column - 1)].text.str());
}

void ChartEngine::putcelltag(long line, int column, const std::string& tag)
{
    if (column < 1 || column > kColumns) return;
    if (Line* l = lineForWrite(line)) {
        l->cells[static_cast<size_t>(column - 1)].tag = tag;
        lineWritten(line, *l);
    }
}

Variant ChartEngine::getcelltag(long line, int column)
{
    const Line* l = std::as_const(*this).lineAt(line);
    if (!l || column < 1 || column > kColumns) return Variant(std::string());
    return Variant(l->cells[static_cast<size_t>(column - 1)].tag.str());
}

// Pages

void ChartEngine::setlinesperpage(const Variant& lines)
{
    const int n = wholeOf(lines, "lines per page");
    // A number below 1 leaves the setting alone, and one above kMaxLines is cut to it.
    if (n >= 1) doc().linesPerPage = static_cast<int>(std::min<long>(n, kMaxLines));
    // More lines on a page make fewer pages: when the count falls from 10 to 4, current page 10
    // becomes 4.
    doc().currentPage = std::clamp(doc().currentPage, 1, std::max(1, pages_.pageCount(doc())));
}

Variant ChartEngine::getlinesperpage()
{
    return Variant(std::max(1, reading().linesPerPage));
}

// Both numbers are read before either is stored. Each side stands alone: a width of 0 or less
// keeps the old width while the height may still change.
void ChartEngine::setpagesize(const Variant& width, const Variant& height)
{
    const double w = numberOf(width, "page width");
    const double h = numberOf(height, "page height");
    if (w > 0) doc().pageWidth = w;
    if (h > 0) doc().pageHeight = h;
}

Variant ChartEngine::getpagewidth()
{
    return Variant(common::numberText(reading().pageWidth));
}

Variant ChartEngine::getpageheight()
{
    return Variant(common::numberText(reading().pageHeight));
}

Variant ChartEngine::getscheduleheight()
{
    return Variant(scheduleHeight(reading()));
}

void ChartEngine::setcurrentpage(int page)
{
    // The layout draws the page it is asked for and never reads the current page: a page turned is
    // a change of the chart (its digest is taken first) that keeps the kept layout.
    keepBoundDigest();
    ++turns_;
    // Set on chart_ itself, not through doc() as the other setters do, which is how the kept
    // layout stays.
    chart_.currentPage = pages_.pageWithin(chart_, page);
}

Variant ChartEngine::getcurrentpage()
{
    return Variant(reading().currentPage);
}

Variant ChartEngine::getnumberofpages()
{
    return Variant(pages_.pageCount(reading()));
}

void ChartEngine::deletecurrentpage()
{
    // The range is half-open while eraseLines takes its last line included, hence end - 1. The
    // lines that followed move up into the current page; when it was the last one, eraseLines
    // steps back to the page before.
    const auto [first, end] = pages_.pageLines(doc(), doc().currentPage);
    eraseLines(first, end - 1);
}

Variant ChartEngine::getpageoftaskline(long line)
{
    if (line < 1) return Variant(0);
    // Cut to kMaxLines while still a long, so that a huge number does not wrap when made an int.
    return Variant(pages_.pageOfLine(reading(), static_cast<int>(std::min<long>(line, kMaxLines))));
}

void ChartEngine::setschedulegridlinesandshades(int element, int a, int b, int c, int d, int e, int f)
{
    doc().scheduleGrid[element] = {a, b, c, d, e, f};
}

} // namespace platform::drayline
