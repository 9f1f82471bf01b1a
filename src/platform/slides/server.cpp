/*
 * Keeps the list of open presentations and which of them is active, and carries the active one
 * from one run to the next through the settings. Presentations enter the list by being restored,
 * added or opened, and the last two also make them active. Restoring is put off until something
 * needs it and is tried at most once. finish comes last: it saves what changed, then records the
 * path and slide that the next run's restore reads.
 */
#include "platform/slides/server.h"

#include "common/text.h"

#include <filesystem>

namespace platform::slides {

namespace fs = std::filesystem;

namespace {

// Paths as the caller writes them, Windows form included, made absolute.
std::string absolutePath(const std::string& path)
{
    // open recognises a presentation by comparing path strings, so different spellings must come
    // out equal: with /home as the current directory, a\..\b.pptx and b.pptx both give
    // /home/b.pptx. The normalising works on the text alone and does not resolve symbolic links.
    std::string portable = path;
    for (auto& c : portable)
        if (c == '\\') c = '/';
    std::error_code ec;
    const fs::path absolute = fs::absolute(portable, ec);
    return (ec ? fs::path(portable) : absolute.lexically_normal()).string();
}

std::string freeName(const std::string& wanted)
{
    std::error_code ec;
    if (!fs::exists(wanted, ec)) return wanted;
    const fs::path path(wanted);
    // The number goes between stem and extension: if deck.pptx and deck-2.pptx exist, the answer
    // is deck-3.pptx.
    for (int n = 2;; ++n) {
        fs::path candidate = path;
        candidate.replace_filename(path.stem().string() + "-" + std::to_string(n) +
                                   path.extension().string());
        if (!fs::exists(candidate, ec)) return candidate.string();
    }
}

} // namespace

Server::Server(platform::Desktop& desktop, platform::SettingsStore& settings,
               std::function<NewPresentationPlace()> placeOfNew)
    : desktop_(desktop), settings_(settings), placeOfNew_(std::move(placeOfNew))
{
}

void Server::restore()
{
    if (restored_) return;
    // Set before the work, so a restore that fails or finds nothing is not tried again.
    restored_ = true;
    const auto path = settings_.read(kSettingsApplication, kSettingsSection, "ActivePresentation");
    if (!path || path->empty()) return;
    std::error_code ec;
    // A presentation whose file is gone was closed since.
    if (!fs::exists(*path, ec)) return;
    try {
        auto presentation = std::make_shared<OpenPresentation>();
        presentation->file = PresentationFile::open(*path);
        presentation->path = *path;
        const long count = presentation->file->slideCount();
        const long selected = common::val(
            settings_.read(kSettingsApplication, kSettingsSection, "SelectedSlide").value_or("1"));
        // std::clamp needs an upper bound of at least 1, hence the guard for a deck without
        // slides. With 4 slides a stored 7 selects slide 4, and the 0 that finish writes for no
        // selection selects slide 1.
        if (count > 0)
            presentation->selectedPart =
                presentation->file->slidePart(std::clamp(static_cast<long>(selected), 1L, count));
        // It was open before anything this run opened, and active unless this run chose another.
        open_.insert(open_.begin(), presentation);
        if (!active_) active_ = presentation;
    } catch (const common::AppError& error) {
        // Kept instead of thrown, so that presentations and open can go on; active throws it only
        // when no presentation is active.
        restoreFailure_ = error;
    }
}

const std::vector<std::shared_ptr<OpenPresentation>>& Server::presentations()
{
    restore();
    return open_;
}

std::shared_ptr<OpenPresentation> Server::add()
{
    // A new presentation needs nothing of the one a former run left open: that one is read only
    // when the run asks for the open presentations.
    auto presentation = std::make_shared<OpenPresentation>();
    presentation->file = PresentationFile::blank();
    open_.push_back(presentation);
    active_ = presentation;
    return presentation;
}

std::shared_ptr<OpenPresentation> Server::open(const std::string& path)
{
    // Restoring first lets a file the former run left active be found in the list instead of being
    // opened a second time.
    restore();
    const std::string absolute = absolutePath(path);
    for (const auto& presentation : open_)
        if (presentation->path == absolute) {
            active_ = presentation;
            return presentation;
        }
    auto presentation = std::make_shared<OpenPresentation>();
    // If this throws, the new presentation is neither listed nor active, since both are set after
    // it.
    presentation->file = PresentationFile::open(absolute);
    presentation->path = absolute;
    if (presentation->file->slideCount() > 0) presentation->selectedPart = presentation->file->slidePart(1);
    open_.push_back(presentation);
    active_ = presentation;
    return presentation;
}

std::shared_ptr<OpenPresentation> Server::active()
{
    if (active_) return active_;
    restore();
    if (active_) return active_;
    if (restoreFailure_) throw *restoreFailure_;
    throw common::AppError(
        common::err::objectRequired,
        "Application.ActivePresentation : Invalid request. There is no active presentation.", "PowerPoint");
}

void Server::finish()
{
    // One failed save does not stop the others: the first error is held until the remaining files
    // and the settings have been dealt with.
    std::optional<common::AppError> firstFailure;
    bool activeWritten = false, activeUnwritten = false;
    for (const auto& presentation : open_) {
        PresentationFile& file = *presentation->file;
        if (!file.modified()) continue;
        // A new presentation that never got a slide is not worth a file.
        if (presentation->path.empty() && file.slideCount() == 0) continue;
        try {
            std::string path = presentation->path;
            if (path.empty()) {
                const NewPresentationPlace place = placeOfNew_ ? placeOfNew_() : NewPresentationPlace{};
                path = absolutePath(place.path.empty() ? std::string("presentation.pptx") : place.path);
                if (!place.mayReplace) path = freeName(path);
            }
            file.save(path);
            // Set only after the save succeeded, so a new presentation that could not be saved
            // keeps its empty path and is not recorded in the settings below.
            presentation->path = path;
            if (presentation == active_) activeWritten = true;
        } catch (const common::AppError& error) {
            if (!firstFailure) firstFailure = error;
            if (presentation == active_) activeUnwritten = true;
        }
    }
    if (active_ && !active_->path.empty()) {
        const long selected =
            active_->selectedPart.empty() ? 0 : active_->file->indexOf(active_->selectedPart);
        settings_.write(kSettingsApplication, kSettingsSection, "ActivePresentation", active_->path);
        settings_.write(kSettingsApplication, kSettingsSection, "SelectedSlide", std::to_string(selected));
        // A presentation that could not be written is not shown as if it had been.
        if (shown_ && !activeUnwritten) desktop_.showDocument(active_->path, activeWritten, selected);
    }
    if (firstFailure) throw *firstFailure;
}

} // namespace platform::slides
