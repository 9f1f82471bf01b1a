#pragma once
// One page of a chart drawn from the lines of that page alone: the chart read for the page (every
// other line only sketched) and the page drawn from it, as the whole chart draws it.
#include "platform/drayline/linesketch.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::drayline {

// A chart file of at least this many bytes (some 4,000 lines) keeps the index of its lines beside it
// (lineindex.h); a smaller one is sketched whole in a few milliseconds, less than the index costs.
inline constexpr std::uintmax_t kIndexedChartBytes = 4 << 20;

// The chart at `path` read for its page `page` (1-based): every line sketched, whole only the lines
// of that page and the line either side of it (none when the chart has no such page). As
// loadDocument, it fails on a file that is no chart and on a page's line the reader refuses.
// A chart of `indexedFrom` bytes or more takes its sketch from its index when that is the chart's,
// and writes the index when it is not: at once, or, `indexLater`, when the caller calls the chart's
// keepIndex (once the page it was read for is written, so that the page comes first on a full disk).
PartialChart loadPage(const std::string& path, int page, std::uintmax_t indexedFrom = kIndexedChartBytes,
                      bool indexLater = false);
// The page as picture bytes, "svg" or "png" (pictures.h's renderPagePicture).
std::string renderPagePicture(const PartialChart& chart, int page, std::string_view format);
// The page alone into a PDF file at `path` (pictures.h's writePdfPage).
void writePdfPage(const PartialChart& chart, int page, const std::string& path);

} // namespace platform::drayline
