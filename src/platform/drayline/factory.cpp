#include "platform/drayline/factory.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/pictures.h"
#include "platform/drayline/render/pdfwriter.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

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
    adopt(engine);
    return engine;
}

std::shared_ptr<platform::DraylineObject> EngineFactory::bind(const std::string& path)
{
    auto engine = std::make_shared<ChartEngine>(desktop_, systemFolder_);
    engine->bindTo(path);
    adopt(engine);
    return engine;
}

void EngineFactory::adopt(const std::shared_ptr<ChartEngine>& engine)
{
    if (atOnce_) writeWhenKept(*engine);
    engines_.push_back(engine);
}

void EngineFactory::writeWhenKept(ChartEngine& engine)
{
    engine.whenKept([this](ChartEngine& chart) { keepAtOnce(chart); });
}

void EngineFactory::writeKeptChartsAtOnce()
{
    atOnce_ = true;
    for (const auto& engine : engines_)
        writeWhenKept(*engine);
}

// Whether the kept chart's file is known to hold its document without writing it out: a bound chart
// that nothing changed since it was read, or one that nothing changed since it was last found the same
// (saved at once, or written out and found what its file holds).
bool EngineFactory::knownUnchanged(const ChartEngine& engine)
{
    const Session& session = engine.session();
    if (session.keptDigest.empty() && session.boundPath.empty()) return false;
    if (session.keptDigest.empty() && engine.asBound()) return true;
    return session.sameAt && *session.sameAt == engine.edits();
}

// The digest of what the kept chart's file holds, when the document may be that: none for a new chart
// never saved.
std::optional<std::string> EngineFactory::heldDigest(const ChartEngine& engine)
{
    const Session& session = engine.session();
    if (!session.keptDigest.empty()) return session.keptDigest;
    if (!session.boundPath.empty()) return session.boundDigest;
    return std::nullopt;
}

void EngineFactory::keepAtOnce(ChartEngine& engine)
{
    Session& session = engine.session();
    // The same document again is written already, or failed already.
    if (!knownUnchanged(engine)) {
        const std::string target = keptPathOf(engine);
        try {
            if (const auto digest = save(engine, target, heldDigest(engine))) {
                session.keepFailure.reset();
                session.keptDigest = *digest;
                remember(target);
            }
        } catch (const common::AppError& e) {
            session.keepFailure = e;
            session.keptDigest = documentDigest(std::as_const(engine).document());
        }
        session.sameAt = engine.edits();
    }
    if (session.keepFailure) throw *session.keepFailure;
}

std::optional<common::AppError> EngineFactory::keepFailure() const
{
    for (const auto& engine : engines_)
        if (engine->session().keepFailure) return engine->session().keepFailure;
    return std::nullopt;
}

// A chart saved at once and again at the end is one kept chart.
void EngineFactory::remember(const std::string& target)
{
    if (std::find(kept_.begin(), kept_.end(), target) == kept_.end()) kept_.push_back(target);
}

std::optional<std::string> EngineFactory::save(ChartEngine& engine, const std::string& target,
                                               const std::optional<std::string>& held)
{
    // The pages go beside the chart. Both files are written in full before either replaces
    // anything, and the pages are put in place first: a reader never finds the new chart beside
    // the pages of the old one, and a failure leaves both old files. The pages carry the digest of
    // their chart, so that pages put in place by a run killed before its chart was are known for
    // what they are by the next road that keeps the chart (pagesOfItsChart), which draws them again.
    // A chart reached through a link has its pages beside the file the link points to.
    const std::string pages =
        fs::path(platform::files::writtenPath(target)).replace_extension(".pdf").string();
    std::error_code ec;
    if (fs::path(target).has_parent_path()) fs::create_directories(fs::path(target).parent_path(), ec);
    const ChartDocument& doc = std::as_const(engine).document();
    std::optional<ReplacingFile> chartFile;
    std::string digest;
    WrittenChart written;
    const auto writeChart = [&] {
        chartFile.emplace(target, fileWriter_);
        desktop_.setStatusText("Saving the chart: " + target);
        digest = writeDocument(doc, *chartFile, &written);
    };
    // The chart is written first, its digest made on the way, which the pages take and which tells
    // a chart that may be what its file holds: the same document leaves both files as they are, its
    // pages never made. (A write that failed waits for the pages: a disk full fails there first.)
    writeChart();
    if (held && digest == *held) {
        if (!pagesOfItsChart(pages, digest)) writePagesAgain(doc, target, pages, digest);
        return std::nullopt;
    }
    ReplacingFile pagesFile(pages, fileWriter_);
    // Saving a large chart takes seconds: the status line says what is being written.
    desktop_.setStatusText("Writing the pages: " + pages);
    try {
        writePdf(doc, pagesFile, digest);
        pagesFile.finishWriting();
    } catch (const std::exception& e) {
        throw common::AppError(common::err::badFile,
                               "The pages of " + target + " could not be written: " + e.what() +
                                   ". Neither the chart nor its pages were replaced.",
                               "drayline");
    }
    chartFile->finishWriting();
    // The files they replace are kept as .bak, the chart's pages beside the chart's .bak; a chart
    // saved at once and again at the end keeps the files the run found, not its own first save.
    backups_.keep(target);
    backups_.keep(pages);
    pagesFile.commit();
    chartFile->commit();
    indexWrittenChart(target, doc, written);
    return digest;
}

bool EngineFactory::pagesOfItsChart(const std::string& pages, const std::string& digest)
{
    // Pages that name no chart (drawn by an older version) are taken as they are.
    const std::optional<std::string> drawnFrom = render::chartOfPages(pages);
    return !drawnFrom || digest.empty() || *drawnFrom == digest;
}

void EngineFactory::writePagesAgain(const ChartDocument& doc, const std::string& target,
                                    const std::string& pages, const std::string& digest)
{
    desktop_.setStatusText("The pages " + pages + " are not those of the chart " + target +
                           " (a run was stopped between the two): writing them again");
    // What stands there is drawn from no chart there is, and no backup is kept of it.
    try {
        ReplacingFile pagesFile(pages, fileWriter_);
        writePdf(doc, pagesFile, digest);
        pagesFile.commit();
    } catch (const std::exception& e) {
        desktop_.setStatusText(std::string("The pages could not be written again: ") + e.what());
    }
}

void EngineFactory::keepPagesOfBound(ChartEngine& engine)
{
    // A chart unchanged since it was read is the file it was read from.
    const std::optional<std::string> digest =
        engine.asBound() && engine.session().keptDigest.empty() ? engine.readDigest() : heldDigest(engine);
    if (!digest || digest->empty()) return;
    const std::string target = keptPathOf(engine);
    const std::string pages =
        fs::path(platform::files::writtenPath(target)).replace_extension(".pdf").string();
    std::error_code ec;
    if (!fs::is_regular_file(pages, ec) || pagesOfItsChart(pages, *digest)) return;
    writePagesAgain(std::as_const(engine).document(), target, pages, *digest);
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
        // A bound chart that nothing changed stays as it is, with its pages and without a backup;
        // a chart saved at once is not saved again unless it changed (a failed save was told).
        if (knownUnchanged(*engine)) {
            engine->session().keepOpen = false;
            keepPagesOfBound(*engine);
            continue;
        }
        const std::string target = keptPathOf(*engine);
        try {
            if (save(*engine, target, heldDigest(*engine))) remember(target);
            engine->session().keepOpen = false; // saved once, even when finish runs again
        } catch (const common::AppError& e) {
            if (!firstFailure) firstFailure = e;
        }
    }
    if (firstFailure) throw *firstFailure;
}

} // namespace platform::drayline
