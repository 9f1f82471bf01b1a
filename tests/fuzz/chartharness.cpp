#include "harnesses.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/pictures.h"

#include <stdexcept>

namespace fuzz {

void chart(const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchFile("chart.dya", data, size);
    try {
        using namespace platform::drayline;
        const ChartDocument loaded = loadDocument(path);
        const std::string saved = scratchPath("saved.dya");
        saveDocument(loaded, saved, false);
        const ChartDocument again = loadDocument(saved);
        if (toJson(again) != toJson(loaded)) throw std::logic_error("a saved chart reads back different");
        (void)renderPagePicture(loaded, 1, "svg");
        (void)renderPagePicture(loaded, pageCount(loaded), "svg");
    } catch (const common::AppError&) {
    }
}

} // namespace fuzz
