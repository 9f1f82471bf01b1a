#include "harnesses.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/pictures.h"

#include <optional>
#include <stdexcept>

namespace fuzz {

namespace {

using namespace platform::drayline;

// What a reader makes of the file: the chart's JSON, or the error it refuses it with.
std::string outcome(ChartDocument (*load)(const std::string&), const std::string& path,
                    std::optional<ChartDocument>& loaded)
{
    try {
        loaded = load(path);
        return toJson(*loaded).dump();
    } catch (const common::AppError& e) {
        return "error " + std::to_string(e.number) + ": " + e.description;
    }
}

} // namespace

void chart(const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchFile("chart.dya", data, size);
    // The lines read from the text give what the JSON reader gives, chart or message.
    std::optional<ChartDocument> loaded, throughJson;
    const std::string read = outcome(loadDocument, path, loaded);
    if (read != outcome(loadDocumentThroughJson, path, throughJson))
        throw std::logic_error("the chart reads other than through the JSON reader");
    if (!loaded) return;
    try {
        const std::string saved = scratchPath("saved.dya");
        saveDocument(*loaded, saved, false);
        const ChartDocument again = loadDocument(saved);
        if (toJson(again) != toJson(*loaded)) throw std::logic_error("a saved chart reads back different");
        (void)renderPagePicture(*loaded, 1, "svg");
        (void)renderPagePicture(*loaded, pageCount(*loaded), "svg");
        // The drawing pasted on slides sets its texts' glyphs its own way.
        (void)clipboardPagePicture(*loaded, 1).drawer->drawing();
    } catch (const common::AppError&) {
    }
}

} // namespace fuzz
