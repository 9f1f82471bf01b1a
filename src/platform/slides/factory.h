#pragma once
// The presentation program of this system: presentations as .pptx files. What a run leaves open
// (the active presentation and the slide selected in it) is kept in the settings store, so that
// the next run finds it as the presentation program would still show it.
#include "platform/desktop.h"
#include "platform/powerpoint.h"
#include "platform/settings.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::slides {

// Where a new presentation is written when the run ends.
struct NewPresentationPlace {
    std::string path;
    bool mayReplace = false; // else the next free name beside it ("chart-2.pptx")
};

// The settings of the presentation program: application and section of its own.
inline constexpr const char* kSettingsApplication = "PowerPoint";
inline constexpr const char* kSettingsSection = "Session";

class Server;

class PresentationFactory : public platform::PowerPointFactory {
  public:
    PresentationFactory(platform::Desktop& desktop, platform::SettingsStore& settings,
                        std::function<NewPresentationPlace()> placeOfNew);
    ~PresentationFactory() override;

    // "PowerPoint.application" (any case) gives the one running application; else error 429.
    std::shared_ptr<platform::PowerPointApplication> create(const std::string& progId) override;
    // Writes every presentation that was changed (a new one only when it has slides), keeps the
    // active presentation and its selected slide in the settings store, and hands the active
    // presentation to the desktop when the application was made visible. The first failure is
    // thrown after every presentation was tried.
    void finish() override;

    // The version the application reports ("16.0"); an older one pastes pictures as bitmaps only.
    void setVersion(const std::string& version);

  private:
    std::shared_ptr<Server> server_;
};

} // namespace platform::slides
