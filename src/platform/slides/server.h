#pragma once
// The running presentation application behind the automation objects: its open presentations,
// the active one and the slide selected in each.
#include "platform/desktop.h"
#include "platform/powerpoint.h"
#include "platform/settings.h"
#include "platform/slides/factory.h"
#include "platform/slides/presentationfile.h"

#include "common/errors.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::slides {

struct OpenPresentation {
    std::unique_ptr<PresentationFile> file;
    std::string path;         // absolute; empty for a new presentation not written yet
    std::string selectedPart; // the slide shown in its window
};

class Server : public std::enable_shared_from_this<Server> {
  public:
    Server(platform::Desktop& desktop, platform::SettingsStore& settings,
           std::function<NewPresentationPlace()> placeOfNew);

    platform::Desktop& desktop() { return desktop_; }
    void show() { shown_ = true; }

    const std::vector<std::shared_ptr<OpenPresentation>>& presentations();
    std::shared_ptr<OpenPresentation> add();
    std::shared_ptr<OpenPresentation> open(const std::string& path);
    std::shared_ptr<OpenPresentation> active();
    void activate(const std::shared_ptr<OpenPresentation>& presentation) { active_ = presentation; }

    void finish();

    std::string version = "16.0";

  private:
    // The presentation a former run left active, opened once when the run first asks for the
    // open presentations or for the active one before it made or opened one itself.
    void restore();

    platform::Desktop& desktop_;
    platform::SettingsStore& settings_;
    std::function<NewPresentationPlace()> placeOfNew_;
    std::vector<std::shared_ptr<OpenPresentation>> open_;
    std::shared_ptr<OpenPresentation> active_;
    std::optional<common::AppError> restoreFailure_;
    bool restored_ = false;
    bool shown_ = false;
};

// The automation object of the application.
std::shared_ptr<platform::PowerPointApplication> makeApplication(const std::shared_ptr<Server>& server);

} // namespace platform::slides
