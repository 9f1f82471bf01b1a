#include "platform/drayline/document.h"

#include "platform/drayline/linesketch.h"

#include "common/text.h"

#include <algorithm>
#include <vector>

namespace platform::drayline {

void PropBag::set(std::string_view name, const Variant& value)
{
    values()[common::keyOf(name)] = value;
}

const Variant* PropBag::find(std::string_view name) const
{
    const Values& all = values();
    // Most symbols hold no property of their own: an empty bag answers without keying the name.
    if (all.empty()) return nullptr;
    auto it = all.find(common::keyOf(name));
    return it == all.end() ? nullptr : &it->second;
}

Variant PropBag::get(std::string_view name) const
{
    const Variant* value = find(name);
    return value ? *value : Variant{};
}

bool ownHeight(const Line& line)
{
    return line.height && *line.height > 0;
}

namespace {

bool ownHeights(const ChartDocument& doc)
{
    return std::any_of(doc.lines.begin(), doc.lines.end(), ownHeight);
}

std::vector<int> ownHeightStarts(const ChartDocument& doc)
{
    std::vector<int> starts;
    cutPagesOnFrom(doc, starts);
    return starts;
}

} // namespace

PageCutter::PageCutter(const ChartDocument& doc, std::vector<int>& starts)
    : starts_(starts), area_(scheduleHeight(doc)), share_(area_ / std::max(1, doc.linesPerPage))
{
}

// A page takes lines while they fit the task lines' area at their heights (a line without one at
// the area's share of the lines per page, a rolled-up line at none), and at least one line.
void PageCutter::take(int number, bool rolledUp, const std::optional<double>& height)
{
    const double h = rolledUp ? 0 : height && *height > 0 ? *height : share_;
    // A page starts with nothing used; its first line is taken whatever its height.
    if (starts_.empty() || (used_ > 0 && used_ + h > area_ + 1e-9)) {
        starts_.push_back(number);
        used_ = 0;
        // The room of the page before's heights is kept for the next page: a chart of lines of
        // their own heights turns a page every few lines.
        std::swap(before_, last_);
        last_.clear();
    }
    used_ += h;
    last_.push_back(h);
}

// A last page holding one line of several pages shows that line alone: the page before gives it
// its own last line, where both fit there, and keeps the rest. It gives no more, so that it stays
// filled to its rows but one and no page is left half empty, and it gives nothing when it would
// keep one line alone itself. The page before could not hold the line (it
// would have taken it), so the pages stay as many.
void PageCutter::finish()
{
    if (starts_.size() < 2 || last_.size() != 1) return;
    // Its last line drawn, with the rolled-up lines after it, which take no room.
    size_t kept = before_.size();
    while (kept > 0 && before_[kept - 1] <= 0)
        --kept;
    if (kept == 0) return;
    const double given = before_[--kept];
    if (std::count_if(before_.begin(), before_.begin() + static_cast<long>(kept),
                      [](double h) { return h > 0; }) < 2)
        return;
    if (given + last_.front() > area_ + 1e-9) return;
    starts_.back() -= static_cast<int>(before_.size() - kept);
}

int PageCutter::plainPageLines() const
{
    // As take() adds them: the first line whatever it needs, then each while it fits.
    double used = share_;
    int lines = 1;
    while (share_ > 0 && !(used + share_ > area_ + 1e-9)) {
        used += share_;
        ++lines;
    }
    return lines;
}

void cutPagesOnFrom(const ChartDocument& doc, std::vector<int>& starts)
{
    const size_t from = starts.empty() ? 0 : static_cast<size_t>(starts.back() - 1);
    PageCutter cutter(doc, starts);
    for (size_t i = from; i < doc.lines.size(); ++i)
        cutter.take(static_cast<int>(i) + 1, doc.lines[i].rolledUp, doc.lines[i].height);
    cutter.finish();
}

namespace {

// The first line of page `page` (1 to the page count) of `lines` lines cut by lines per page: a
// page holds `perPage` lines, but where the last page would hold one line alone the page before
// gives it one, where it keeps two or more (13 lines at 12 a page: 11 and 2).
long evenPageFirst(long lines, long perPage, long page)
{
    const long pages = (lines + perPage - 1) / perPage;
    const bool lone = pages >= 2 && perPage >= 3 && lines - (pages - 1) * perPage == 1;
    if (lone && page == pages) return (pages - 1) * perPage;
    return (page - 1) * perPage + 1;
}

} // namespace

std::vector<int> evenPageStarts(int lines, int perPage)
{
    const long each = std::max(1, perPage);
    const int pages = evenPageCount(lines, perPage);
    std::vector<int> starts;
    starts.reserve(static_cast<size_t>(pages));
    for (long page = 1; page <= pages; ++page)
        starts.push_back(static_cast<int>(evenPageFirst(lines, each, page)));
    return starts;
}

int evenPageCount(int lines, int perPage)
{
    const long each = std::max(1, perPage);
    return static_cast<int>((static_cast<long>(std::max(0, lines)) + each - 1) / each);
}

std::pair<int, int> evenPageLines(int lines, int perPage, int page)
{
    if (page < 1) return {1, 1};
    const long each = std::max(1, perPage);
    const int pages = evenPageCount(lines, perPage);
    if (page > pages) return {lines + 1, lines + 1};
    const long first = evenPageFirst(lines, each, page);
    const long end = page == pages ? lines + 1 : evenPageFirst(lines, each, page + 1);
    return {static_cast<int>(first), static_cast<int>(end)};
}

int evenPageOfLine(int line, int perPage, int lines)
{
    if (line < 1) return 0;
    const long each = std::max(1, perPage);
    const int page = static_cast<int>((line - 1) / each + 1);
    const int pages = evenPageCount(lines, perPage);
    if (page + 1 == pages && line >= evenPageFirst(lines, each, pages)) return pages;
    return page;
}

int pageCount(const ChartDocument& doc)
{
    if (ownHeights(doc)) return static_cast<int>(ownHeightStarts(doc).size());
    return evenPageCount(static_cast<int>(doc.lines.size()), doc.linesPerPage);
}

std::pair<int, int> pageLines(const ChartDocument& doc, int page)
{
    const int lines = static_cast<int>(doc.lines.size());
    if (page < 1) return {1, 1};
    if (ownHeights(doc)) return pageLines(ownHeightStarts(doc), lines, page);
    return evenPageLines(lines, doc.linesPerPage, page);
}

std::pair<int, int> pageLines(const std::vector<int>& starts, int lines, int page)
{
    if (page < 1) return {1, 1};
    if (static_cast<size_t>(page) > starts.size()) return {lines + 1, lines + 1};
    const size_t at = static_cast<size_t>(page - 1);
    return {starts[at], at + 1 < starts.size() ? starts[at + 1] : lines + 1};
}

std::vector<int> pageStarts(const ChartDocument& doc)
{
    if (ownHeights(doc)) return ownHeightStarts(doc);
    return evenPageStarts(static_cast<int>(doc.lines.size()), doc.linesPerPage);
}

int pageOfLine(const ChartDocument& doc, int line)
{
    if (line < 1) return 0;
    if (ownHeights(doc)) {
        const std::vector<int> starts = ownHeightStarts(doc);
        return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), line) - starts.begin());
    }
    return evenPageOfLine(line, doc.linesPerPage, static_cast<int>(doc.lines.size()));
}

double scheduleHeight(const ChartDocument& doc)
{
    // Margins, titles, time-scale rows, column headings, legend and the graphs below the
    // schedule take their share of the page; the task lines get what is left.
    constexpr double margins = 1.0, titleLine = 0.3, headingRow = 0.2, columnHeading = 0.4;
    double height = doc.pageHeight - margins - columnHeading - std::max(0.0, doc.legendHeight);
    for (const auto& title : doc.titles)
        if (!title.empty()) height -= titleLine;
    for (const auto& heading : doc.headings)
        if (!common::iequals(heading.unit, "none") && !heading.unit.empty()) height -= headingRow;
    for (const auto& graph : doc.graphs)
        if (graph.show && !graph.inSchedule) height -= std::max(0.0, graph.height);
    return std::max(0.1, height);
}

int symbolIndex(const Line& line, std::uint32_t id)
{
    if (id == 0) return 0;
    for (size_t i = 0; i < line.symbols.size(); ++i)
        if (line.symbols[i].id == id) return static_cast<int>(i) + 1;
    return 0;
}

} // namespace platform::drayline
