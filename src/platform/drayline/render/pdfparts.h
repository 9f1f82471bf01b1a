#pragma once
// A PDF of many pages written on several threads: ranges of pages become PDFs of their own in
// memory, side by side, and are joined in order into the file as they are done. cairo writes
// one PDF on one thread only; this is how a long chart's pages are written on all of them.
// Only a few ranges are held at once, so memory stays flat however many pages the chart has.
#include "platform/drayline/render/displaylist.h"
#include "platform/drayline/replacingfile.h"

#include <functional>
#include <string>

namespace platform::drayline::render {

// How the pages are cut into ranges.
struct PartPlan {
    int parts = 1;        // ranges of pages, each a PDF of its own
    int pagesPerPart = 1; // the last range may hold fewer
    int threads = 1;      // ranges written at once
};

// The cut of `pages` pages for `threads` threads. A chart of few pages is one part: it is
// written as one PDF, as without threads, with one font subset and nothing to join.
PartPlan planParts(int pages, int threads);

// Pages 1..pages into `file` as paintPdf() writes them, in plan.parts ranges on plan.threads
// threads; pageOf is called from those threads at once. A failure of any range (its layout,
// its drawing, the join) is thrown here once the threads have stopped, and the file is left
// for the caller not to commit.
void paintPdfInParts(int pages, const std::function<PageList(int)>& pageOf, ReplacingFile& file,
                     const std::string& title, const PartPlan& plan);

} // namespace platform::drayline::render
