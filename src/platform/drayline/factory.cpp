#include "platform/drayline/factory.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/pictures.h"

#include "common/errors.h"
#include "common/text.h"

#include <cstdlib>
#include <filesystem>

namespace platform::drayline {

namespace fs = std::filesystem;

EngineFactory::EngineFactory(platform::Desktop& desktop, std::string systemFolder)
    : desktop_(desktop), systemFolder_(portablePath(std::move(systemFolder)))
{
}

EngineFactory::~EngineFactory() = default;

std::shared_ptr<platform::DraylineObject> EngineFactory::create(const std::string& progId)
{
    if (!common::iequals(common::trim(progId), "drayline"))
        throw common::AppError(common::err::cannotCreateObject,
                               "ActiveX component can't create object: " + progId, "drayline");
    auto engine = std::make_shared<ChartEngine>(desktop_, systemFolder_);
    engines_.push_back(engine);
    return engine;
}

std::shared_ptr<platform::DraylineObject> EngineFactory::bind(const std::string& path)
{
    auto engine = std::make_shared<ChartEngine>(desktop_, systemFolder_);
    engine->bindTo(path);
    engines_.push_back(engine);
    return engine;
}

std::string EngineFactory::keptPathOf(const ChartEngine& engine)
{
    if (!engine.session().boundPath.empty()) return engine.session().boundPath;
    const char* output = std::getenv("DRAYLINE_OUTPUT");
    return (output && *output) ? portablePath(output) : std::string("chart.dya");
}

std::string EngineFactory::lastChartPath() const
{
    for (auto engine = engines_.rbegin(); engine != engines_.rend(); ++engine)
        if ((*engine)->session().keepOpen) return keptPathOf(**engine);
    for (auto engine = engines_.rbegin(); engine != engines_.rend(); ++engine)
        if (!(*engine)->session().boundPath.empty()) return (*engine)->session().boundPath;
    return {};
}

void EngineFactory::finish()
{
    std::optional<common::AppError> firstFailure;
    for (const auto& engine : engines_) {
        if (!engine->session().keepOpen) continue;
        const std::string target = keptPathOf(*engine);
        try {
            saveDocument(engine->document(), target);
            // The pages go beside the chart; the chart itself is safe whatever the pictures do.
            // The pages of the chart it replaced are kept beside its .bak, as the chart is.
            const std::string pages = fs::path(target).replace_extension(".pdf").string();
            try {
                std::error_code ec;
                if (fs::exists(pages, ec))
                    fs::copy_file(pages, pages + ".bak", fs::copy_options::overwrite_existing);
                writePdf(engine->document(), pages);
            } catch (const std::exception& e) {
                if (!firstFailure)
                    firstFailure = common::AppError(
                        common::err::badFile, "The pages of " + target + " could not be written: " + e.what(),
                        "drayline");
            }
            engine->session().keepOpen = false; // saved once, even when finish runs again
        } catch (const common::AppError& e) {
            if (!firstFailure) firstFailure = e;
        }
    }
    if (firstFailure) throw *firstFailure;
}

} // namespace platform::drayline
