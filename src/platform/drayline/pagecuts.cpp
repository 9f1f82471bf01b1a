#include "platform/drayline/pagecuts.h"

#include "platform/drayline/linesketch.h"

#include <algorithm>

namespace platform::drayline {

void PageCuts::heightSet(int line, bool had, bool has)
{
    dirtyFrom_ = std::min(dirtyFrom_, line);
    if (!known_) return;
    if (has) lastShaped_ = std::max(lastShaped_, static_cast<size_t>(std::max(0, line)));
    if (had == has) return;
    if (has && ownLines_++ == 0) starts_.clear(); // starts of an earlier time are no use
    if (!has) --ownLines_;
}

bool PageCuts::prepare(const ChartDocument& doc)
{
    if (!known_) {
        ownLines_ = 0;
        lastShaped_ = 0;
        for (size_t i = 0; i < doc.lines.size(); ++i) {
            const bool own = ownHeight(doc.lines[i]);
            ownLines_ += own ? 1 : 0;
            if (own || doc.lines[i].rolledUp) lastShaped_ = i + 1;
        }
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
    return true;
}

void PageCuts::reopen()
{
    // A page that starts before the changed line starts where it did (its start rests on the
    // lines before it); the changed line may start a page or join the one before. The last
    // page's start rests on the lines after it too (a lone last line shares the page
    // before's), so the cut goes on from the page before it.
    if (starts_.size() >= 2) dirtyFrom_ = std::min(dirtyFrom_, starts_.back());
    starts_.erase(std::lower_bound(starts_.begin(), starts_.end(), dirtyFrom_), starts_.end());
    dirtyFrom_ = INT_MAX;
}

bool PageCuts::update(const ChartDocument& doc)
{
    if (!prepare(doc)) return false;
    if (stale()) {
        reopen();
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

int PageCuts::pageWithin(const ChartDocument& doc, int page)
{
    page = std::max(1, page);
    const auto within = [page](size_t pages) { return std::min(page, std::max(1, static_cast<int>(pages))); };
    if (!prepare(doc))
        return within(
            static_cast<size_t>(evenPageCount(static_cast<int>(doc.lines.size()), doc.linesPerPage)));
    if (!stale()) return within(starts_.size());
    reopen();
    const size_t wanted = static_cast<size_t>(page);
    const size_t lines = doc.lines.size();
    const size_t from = starts_.empty() ? 0 : static_cast<size_t>(starts_.back() - 1);
    PageCutter cutter(doc, starts_);
    for (size_t i = from; i < lines; ++i) {
        const size_t before = starts_.size();
        cutter.take(static_cast<int>(i) + 1, doc.lines[i].rolledUp, doc.lines[i].height);
        const bool opened = starts_.size() > before;
        // Left open: the cut goes on from the last page begun when next asked.
        if (starts_.size() > wanted) {
            dirtyFrom_ = starts_.back();
            return page;
        }
        if (opened && i >= lastShaped_) {
            // From a page begun on a plain line every page takes as many lines, the last the rest.
            const size_t each = static_cast<size_t>(cutter.plainPageLines());
            const size_t pages = starts_.size() - 1 + (lines - i + each - 1) / each;
            dirtyFrom_ = starts_.back();
            return within(pages);
        }
    }
    cutter.finish();
    return within(starts_.size());
}

} // namespace platform::drayline
