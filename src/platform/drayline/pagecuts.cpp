#include "platform/drayline/pagecuts.h"

#include <algorithm>

namespace platform::drayline {

void PageCuts::heightSet(int line, bool had, bool has)
{
    dirtyFrom_ = std::min(dirtyFrom_, line);
    if (!known_ || had == has) return;
    if (has && ownLines_++ == 0) starts_.clear(); // starts of an earlier time are no use
    if (!has) --ownLines_;
}

bool PageCuts::update(const ChartDocument& doc)
{
    if (!known_) {
        ownLines_ = std::count_if(doc.lines.begin(), doc.lines.end(), ownHeight);
        starts_.clear();
        known_ = true;
    }
    if (ownLines_ == 0) return false;
    const double area = scheduleHeight(doc);
    if (doc.linesPerPage != linesPerPage_ || area != area_ || doc.lines.size() < lines_) starts_.clear();
    // Lines added at the end may join the last page.
    if (doc.lines.size() > lines_) dirtyFrom_ = std::min(dirtyFrom_, static_cast<int>(lines_) + 1);
    linesPerPage_ = doc.linesPerPage;
    area_ = area;
    lines_ = doc.lines.size();
    if (starts_.empty() || dirtyFrom_ <= static_cast<int>(lines_)) {
        // A page that starts before the changed line starts where it did (its start rests on the
        // lines before it); the changed line may start a page or join the one before. The last
        // page's start rests on the lines after it too (a lone last line shares the page
        // before's), so the cut goes on from the page before it.
        if (starts_.size() >= 2) dirtyFrom_ = std::min(dirtyFrom_, starts_.back());
        starts_.erase(std::lower_bound(starts_.begin(), starts_.end(), dirtyFrom_), starts_.end());
        cutPagesOnFrom(doc, starts_);
    }
    dirtyFrom_ = INT_MAX;
    return true;
}

int PageCuts::pageCount(const ChartDocument& doc)
{
    if (!update(doc)) return evenPageCount(static_cast<int>(doc.lines.size()), doc.linesPerPage);
    return static_cast<int>(starts_.size());
}

std::pair<int, int> PageCuts::pageLines(const ChartDocument& doc, int page)
{
    const int lines = static_cast<int>(doc.lines.size());
    if (!update(doc)) return evenPageLines(lines, doc.linesPerPage, page);
    return drayline::pageLines(starts_, lines, page);
}

int PageCuts::pageOfLine(const ChartDocument& doc, int line)
{
    if (line < 1) return 0;
    if (!update(doc)) return evenPageOfLine(line, doc.linesPerPage, static_cast<int>(doc.lines.size()));
    return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), line) - starts_.begin());
}

} // namespace platform::drayline
