#include "front/render.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"
#include "platform/drayline/pictures.h"
#include "platform/drayline/replacingfile.h"

#include <algorithm>

namespace front {

bool renderChart(const std::string& chart, const std::string& out, const std::string& format, int page,
                 std::string& problem)
{
    try {
        const platform::drayline::ChartDocument doc = platform::drayline::loadDocument(chart);
        const int pages = platform::drayline::pageCount(doc);
        if (format == "pdf") {
            // The PDF writer itself writes under a temporary name and renames.
            platform::drayline::writePdf(doc, out);
            return true;
        }
        if (page > std::max(1, pages)) {
            problem = "the chart " + chart + " has " + std::to_string(pages) + " pages; there is no page " +
                      std::to_string(page);
            return false;
        }
        const std::string bytes = platform::drayline::renderPagePicture(doc, page, format);
        // Written whole under a temporary name, then renamed over the picture (through a link,
        // over the file it points to).
        platform::drayline::ReplacingFile file(out);
        file.write(bytes.data(), bytes.size());
        file.commit();
        return true;
    } catch (const common::AppError& error) {
        problem = error.description;
        return false;
    }
}

} // namespace front
