#pragma once
// The charting application of this system: creates chart engines and keeps the charts
// that were asked to stay open when the program ends.
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/drayline/document.h"
#include "platform/drayline/replacingfile.h"
#include "platform/files/backup.h"

#include "common/errors.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::drayline {

class ChartEngine;

class EngineFactory : public platform::DraylineFactory {
  public:
    // systemFolder holds msp/<type key>.dya and msp/projectwizard.dya; relative chart paths
    // that are not found as given are looked up there.
    EngineFactory(platform::Desktop& desktop, std::string systemFolder);
    ~EngineFactory() override;

    // "drayline" (any case) gives a new engine with an empty chart; anything else fails with 429.
    std::shared_ptr<platform::DraylineObject> create(const std::string& progId) override;
    // An engine holding the chart at that path; a kept chart is saved back there.
    std::shared_ptr<platform::DraylineObject> bind(const std::string& path) override;
    // Saves every kept chart that changed: a bound chart to its path (unless its document is as it
    // was read), any other to $DRAYLINE_OUTPUT
    // (default chart.dya in the working folder), with its pages as PDF beside it. Both are
    // written in full before either replaces anything, the pages first, the files they replace
    // kept as .bak (once a run: a chart saved again keeps the .bak of the chart the run found): a
    // failure (a full disk) leaves the old chart with its own pages and is reported.
    void finish() override;
    // From now on a chart asked to stay open is saved at once, as finish() saves it, so that what
    // the program says after follows a real write; a save that fails is thrown to the caller of
    // KeepScheduleOpen. finish() saves such a chart again only when it changed since.
    void writeKeptChartsAtOnce();
    // Why a chart saved at once could not be written; none when every such save held.
    std::optional<common::AppError> keepFailure() const;
    // The charts saved, in order: the .dya paths (each with its .pdf beside it).
    const std::vector<std::string>& keptCharts() const { return kept_; }

    const std::string& systemFolder() const { return systemFolder_; }
    // How the saves of finish() write their bytes (tests: a disk that fills up).
    void setFileWriter(FileWriter writer)
    {
        fileWriter_ = writer;
        backups_.setWriter(std::move(writer));
    }
    // Where the last chart asked to stay open is kept (else the file of the last chart bound):
    // what files made from the chart go beside. Empty when there is none.
    std::string lastChartPath() const;

  private:
    static std::string keptPathOf(const ChartEngine& engine);
    static bool knownUnchanged(const ChartEngine& engine);
    static std::optional<std::string> heldDigest(const ChartEngine& engine);
    void adopt(const std::shared_ptr<ChartEngine>& engine);
    void writeWhenKept(ChartEngine& engine);
    void keepAtOnce(ChartEngine& engine);
    // Gives the digest of the document it wrote; nothing, and nothing written, when the document's
    // digest is `held` (what the chart's file holds).
    std::optional<std::string> save(ChartEngine& engine, const std::string& target,
                                    const std::optional<std::string>& held);
    void remember(const std::string& target);
    // Whether the pages at `pages` are those of the chart of digest `digest` (or name none).
    static bool pagesOfItsChart(const std::string& pages, const std::string& digest);
    // The pages of a chart written again in place of pages drawn from another chart; a failure is
    // only said, the chart standing as it is (the next road that keeps it tries again).
    void writePagesAgain(const ChartDocument& doc, const std::string& target, const std::string& pages,
                         const std::string& digest);
    // The pages of a kept chart that nothing changed, drawn again when they are not its own.
    void keepPagesOfBound(ChartEngine& engine);

    platform::Desktop& desktop_;
    std::string systemFolder_;
    std::vector<std::shared_ptr<ChartEngine>> engines_; // kept until finish() has saved them
    std::vector<std::string> kept_;
    FileWriter fileWriter_;
    platform::files::Backups backups_; // the charts and pages this run found, kept as .bak once
    bool atOnce_ = false;
};

} // namespace platform::drayline
