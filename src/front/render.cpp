#include "front/render.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"
#include "platform/drayline/pictures.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace front {

namespace fs = std::filesystem;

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
        const std::string temp = out + ".tmp-" + std::to_string(::getpid());
        {
            std::ofstream file(temp, std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            file.flush();
            if (!file) {
                std::error_code ec;
                fs::remove(temp, ec);
                problem = "the picture " + out + " cannot be written";
                return false;
            }
        }
        std::error_code ec;
        fs::rename(temp, out, ec);
        if (ec) {
            fs::remove(temp, ec);
            problem = "the picture " + out + " cannot be written: " + ec.message();
            return false;
        }
        return true;
    } catch (const common::AppError& error) {
        problem = error.description;
        return false;
    }
}

} // namespace front
