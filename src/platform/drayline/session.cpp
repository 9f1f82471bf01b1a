// The application side of the engine: files, window, messages, Esc, pictures and bitmaps.
#include "platform/drayline/convert.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/pictures.h"
#include "platform/drayline/replacingfile.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace platform::drayline {

namespace fs = std::filesystem;

ChartEngine::ChartEngine(platform::Desktop& desktop, std::string systemFolder)
    : desktop_(desktop), systemFolder_(std::move(systemFolder))
{
}

namespace {

// Whether the file lies in the system folder (the templates and the wizard's own chart).
bool inSystemFolder(const std::string& path, const std::string& systemFolder)
{
    if (systemFolder.empty()) return false;
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path folder = fs::weakly_canonical(fs::absolute(systemFolder, ec), ec);
    auto [f, end] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return f == folder.end() || (std::next(f) == folder.end() && f->empty());
}

} // namespace

void ChartEngine::bindTo(const std::string& path)
{
    loadInto(path);
    // A kept chart goes back where it came from, but never over a template of the system
    // folder: a chart built on the wizard's own chart is a new chart.
    if (!inSystemFolder(session_.loadedPath, systemFolder_)) session_.boundPath = session_.loadedPath;
    // Its digest is taken when something first changes it (keepBoundDigest): never, on a road that
    // only reads it.
    boundAsRead_ = true;
}

void ChartEngine::noteChange()
{
    ++changes_;
    keepBoundDigest();
}

void ChartEngine::keepBoundDigest()
{
    // The digest of the file as it was read stands for the document's as it was read: the two agree
    // for a file this version wrote (one written otherwise is found changed, and written again when
    // kept).
    if (std::exchange(boundAsRead_, false)) session_.boundDigest = readDigest_;
}

void ChartEngine::loadInto(const std::string& path)
{
    const std::string resolved = resolveChartPath(path, systemFolder_);
    // Load completely before touching the open document, so a bad file changes nothing.
    std::string digest;
    ChartDocument loaded = loadDocument(resolved.empty() ? path : resolved, digest);
    doc() = std::move(loaded);
    readDigest_ = std::move(digest);
    lastUsed_.reset();
    pendingLinksKnown_ = false;
    barsMayWait_ = true;
    pages_.forget();
    session_.loadedPath = resolved;
    // Another file replaced the bound chart: what is kept now is a new chart.
    session_.boundPath.clear();
    session_.linksUsed = false;
    for (const auto& line : doc().lines)
        for (const auto& symbol : line.symbols)
            for (const auto& link : symbol.links)
                session_.linksUsed = session_.linksUsed || link.line > 0;
}

void ChartEngine::Activate() {}

void ChartEngine::use20columns() {} // the model always holds columns 1..20

void ChartEngine::AllColorsAreRGB()
{
    session_.colorsAreRgb = true;
}

void ChartEngine::loadfile(const std::string& path)
{
    loadInto(path);
}

void ChartEngine::loadfileastemplate(const std::string& path)
{
    loadInto(path);
}

void ChartEngine::SetLastUsedMPPFile(const std::string& planFile)
{
    doc().lastUsedPlanFile = planFile;
}

void ChartEngine::KeepScheduleOpen()
{
    session_.keepOpen = true;
    if (whenKept_) whenKept_(*this);
}

void ChartEngine::Close(const std::string&)
{
    session_.keepOpen = false;
}

void ChartEngine::minimizewindow()
{
    session_.minimized = true;
}

void ChartEngine::maximizewindow()
{
    session_.minimized = false;
}

Variant ChartEngine::IsdraylineMinimized()
{
    return Variant(session_.minimized ? 1 : 0);
}

void ChartEngine::notooltips()
{
    session_.tooltips = false;
}

void ChartEngine::setdebugmode(const std::string& onOffText)
{
    session_.debug = onOff(Variant(onOffText));
}

Variant ChartEngine::GetMyDocumentsFolder()
{
    return Variant(desktop_.documentsFolder());
}

Variant ChartEngine::getmasterschedulelist()
{
    // A plain chart is its own master list.
    const std::string& path = session_.boundPath.empty() ? session_.loadedPath : session_.boundPath;
    if (reading().masterSchedule.empty()) return Variant(path + "||||");
    // Listed charts are found from the master chart's folder, as they were saved beside it.
    const fs::path folder = fs::path(path).parent_path();
    std::string list;
    for (const std::string& listed : reading().masterSchedule) {
        const fs::path chart(portablePath(listed));
        list += (chart.is_absolute() || folder.empty() ? chart : folder / chart).string() + "||||";
    }
    return Variant(list);
}

void ChartEngine::RemoveSymbolCommands(const std::string& onOffText)
{
    session_.removeSymbolCommands = onOff(Variant(onOffText));
}

void ChartEngine::setautomationdependencymode(const std::string& onOffText)
{
    doc().automaticDependencies = onOff(Variant(onOffText));
}

void ChartEngine::Refresh()
{
    // A refresh redraws at every page it turns to: every line is looked at only when a bar may wait
    // where no list says, else the lines listed.
    std::vector<long> still;
    if (barsMayWait_) {
        barsMayWait_ = false;
        for (size_t n = 0; n < doc().lines.size(); ++n)
            if (bindBars(doc().lines[n])) still.push_back(static_cast<long>(n + 1));
    } else {
        std::sort(waitingBars_.begin(), waitingBars_.end());
        waitingBars_.erase(std::unique(waitingBars_.begin(), waitingBars_.end()), waitingBars_.end());
        for (long line : waitingBars_)
            if (Line* l = lineAt(line); l && bindBars(*l)) still.push_back(line);
    }
    waitingBars_ = std::move(still);
    bindLinks();
}

void ChartEngine::refreshtask(long line)
{
    if (Line* l = lineAt(line)) bindBars(*l);
}

void ChartEngine::setstatusmessage(const std::string& text)
{
    session_.status = text;
    desktop_.setStatusText(text);
}

void ChartEngine::DisplayMessageBox(const std::string& text)
{
    desktop_.messageBox(text, platform::MessageButtons::OK, "Drayline Studio");
}

Variant ChartEngine::DisplayMessageBoxYesNo(const std::string& question, const std::string& title)
{
    const auto answer = desktop_.messageBox(question, platform::MessageButtons::YesNo, title);
    return Variant(answer == platform::MessageAnswer::Yes ? "yes" : "no");
}

void ChartEngine::ZozuVEErrorMessage(const std::string& text)
{
    // A modeless notice: it must not wait for an answer, so it goes to the status line.
    session_.modelessMessage = text;
    desktop_.setStatusText(text);
}

void ChartEngine::DestroyModelessMessage()
{
    if (session_.modelessMessage.empty()) return;
    session_.modelessMessage.clear();
    desktop_.setStatusText(session_.status);
}

void ChartEngine::ResetEscapeKey()
{
    session_.escLatched = false;
}

Variant ChartEngine::CheckForEscapeKey()
{
    // The program pumps no messages in its loops, so the latch is kept here.
    if (!session_.escLatched && desktop_.escapePressed()) session_.escLatched = true;
    return Variant(session_.escLatched ? "TRUE" : "FALSE");
}

void ChartEngine::copymetafiletoclipboard()
{
    const int pages = pageCount(reading());
    const int page = std::clamp(reading().currentPage, 1, std::max(1, pages));
    // Slides take the pages one after another, turning the page between them and changing nothing
    // else: they are drawn from one layout. Any other change counts, and lays the chart out anew.
    if (!keptLayout_ || keptLayoutAt_ != changes_) {
        keptLayout_.reset(); // the old one's memory back first: a large chart's layout is large
        keptLayout_ = layOutChart(reading());
        keptLayoutAt_ = changes_;
    }
    desktop_.setClipboardPicture(clipboardPagePicture(*keptLayout_, page));
}

platform::Picture ChartEngine::previewpicture(int widthPixels, int heightPixels)
{
    const int pages = pageCount(reading());
    const int page = std::clamp(reading().currentPage, 1, std::max(1, pages));
    return previewPagePicture(reading(), page, widthPixels, heightPixels);
}

std::string ChartEngine::bitmapPath(const std::string& kind, int number)
{
    const fs::path folder =
        desktop_.tempFolder().empty() ? fs::temp_directory_path() : fs::path(desktop_.tempFolder());
    ++session_.bitmapCounter;
    const std::string name = "drayline-" + kind + std::to_string(number) + "-" + std::to_string(::getpid()) +
                             "-" + std::to_string(session_.bitmapCounter) + ".png";
    return (folder / name).string();
}

namespace {

void writeBytes(const std::string& path, const std::string& bytes)
{
    ReplacingFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

} // namespace

Variant ChartEngine::getsymbolbitmap(int toolboxSymbol, int size)
{
    const std::string path = bitmapPath("symbol", toolboxSymbol);
    writeBytes(path, symbolBitmapPng(reading(), toolboxSymbol, size > 0 ? size : 16));
    return Variant(path);
}

Variant ChartEngine::Getconnectorbitmap(int connector)
{
    const std::string path = bitmapPath("connector", connector);
    writeBytes(path, connectorBitmapPng(reading(), connector));
    return Variant(path);
}

} // namespace platform::drayline
