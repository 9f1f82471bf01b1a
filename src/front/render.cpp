#include "front/render.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"
#include "platform/drayline/onepage.h"
#include "platform/drayline/pictures.h"
#include "platform/drayline/replacingfile.h"

#include <algorithm>

namespace front {

namespace {

// The reader's reason, said as the command says it: a file that is no chart document at all is
// called so, a chart with a member of the wrong kind names the member.
std::string unreadable(const std::string& chart, const std::string& description)
{
    const std::string marker = " is not a chart that can be loaded (";
    const auto at = description.find(marker);
    if (at == std::string::npos) return description;
    std::string why = description.substr(at + marker.size());
    if (!why.empty() && why.back() == ')') why.pop_back();
    if (why == "not valid JSON") return "the file " + chart + " is not a chart (a .dya document)";
    return "the chart " + chart + " cannot be drawn: " + why;
}

} // namespace

Rendered renderChart(const std::string& chart, const std::string& out, const std::string& format, int page,
                     std::string& problem)
{
    // One page is drawn from the lines of that page alone: a large chart's other lines are only
    // sketched on the way (what the layout takes from every line), never built.
    platform::drayline::PartialChart part;
    platform::drayline::ChartDocument doc;
    try {
        if (page == 0)
            doc = platform::drayline::loadDocument(chart);
        else
            part = platform::drayline::loadPage(chart, page, platform::drayline::kIndexedChartBytes, true);
    } catch (const common::AppError& error) {
        problem = unreadable(chart, error.description);
        return Rendered::refused;
    }
    const int pages =
        page == 0 ? platform::drayline::pageCount(doc)
                  : static_cast<int>(part.pageStarts.empty()
                                         ? platform::drayline::pageStarts(part.doc, part.sketch).size()
                                         : part.pageStarts.size());
    if (page > std::max(1, pages)) {
        problem = "the chart " + chart + " has " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                  "; there is no page " + std::to_string(page);
        return Rendered::refused;
    }
    try {
        if (format == "pdf") {
            // The PDF writer itself writes under a temporary name and renames.
            if (page == 0)
                platform::drayline::writePdf(doc, out);
            else
                platform::drayline::writePdfPage(part, page, out);
        } else {
            const std::string bytes = platform::drayline::renderPagePicture(part, page, format);
            // Written whole under a temporary name, then renamed over the picture (through a link,
            // over the file it points to).
            platform::drayline::ReplacingFile file(out);
            file.write(bytes.data(), bytes.size());
            file.commit();
        }
        // The picture asked for comes first; the index is only a help to the next page drawn, and
        // one that finds no room (a full disk) is no failure.
        if (part.keepIndex) part.keepIndex(part.sketch);
        return Rendered::done;
    } catch (const common::AppError& error) {
        problem = error.description;
        return Rendered::notWritten;
    }
}

} // namespace front
