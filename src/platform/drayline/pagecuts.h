#pragma once
// The pages of an engine's chart, kept between questions. A refresh asks for the page of every
// line as it goes, and a chart whose lines have heights of their own is cut into pages by a walk
// over all its lines: kept, only the pages from a changed line on are cut again.
#include "platform/drayline/document.h"

#include <climits>
#include <utility>
#include <vector>

namespace platform::drayline {

class PageCuts {
  public:
    // Anything may have changed: the lines, their heights, their roll-up.
    void forget() { known_ = false; }
    // Line `line` had a height of its own or not (`had`), and has or has not now (`has`).
    void heightSet(int line, bool had, bool has);

    // As pageCount, pageLines and pageOfLine of document.h answer for `doc`.
    int pageCount(const ChartDocument& doc);
    std::pair<int, int> pageLines(const ChartDocument& doc, int page);
    int pageOfLine(const ChartDocument& doc, int line);
    // `page` kept within 1 and the page count. A builder turns the page as its lines go down a
    // chart whose last line it wrote first: the pages are cut only as far as that page, and the
    // plain lines after the last one with a height of its own are counted, not walked.
    int pageWithin(const ChartDocument& doc, int page);

  private:
    // Brings the pages up to date with `doc`; true when own heights cut them.
    bool update(const ChartDocument& doc);
    // Takes in what changed since the last cut; false when no own heights cut the pages.
    bool prepare(const ChartDocument& doc);
    bool stale() const { return starts_.empty() || dirtyFrom_ <= static_cast<int>(lines_); }
    // Drops the starts a change may have moved; the cut goes on from the last start kept.
    void reopen();

    bool known_ = false;
    long ownLines_ = 0;       // lines with a height of their own
    size_t lastShaped_ = 0;   // no line after this one has a height of its own or is rolled up
    size_t lines_ = 0;        // lines the starts were cut for
    int linesPerPage_ = 0;    // and the lines per page
    double area_ = 0;         // and the task lines' area
    int dirtyFrom_ = INT_MAX; // first line changed since the starts were cut
    std::vector<int> starts_; // first line of every page, while own heights cut them
};

} // namespace platform::drayline
