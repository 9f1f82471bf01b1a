#pragma once
// The settings store as one per-user JSON file: application -> section -> key -> text.
#include "platform/settings.h"

#include <nlohmann/json.hpp>
#include <string>

namespace platform::settingsfile {

// A run's own keys (`runSettings`, JSON text of the same shape) are layered over the file: they
// are read first, a write of one of them stays with the run, and none of them reaches the file.
// So runs at once on one store each keep their own invocation values.
class SettingsFile : public SettingsStore {
  public:
    // Reads the file when it exists; a file that is not a settings file fails with an AppError
    // naming it, and is never overwritten.
    explicit SettingsFile(std::string path, const std::string& runSettings = {});

    // $DRAYLINE_SETTINGS, else $XDG_CONFIG_HOME/drayline/zozuve.json, else ~/.config/drayline/zozuve.json.
    static std::string defaultPath();
    // $DRAYLINE_RUN_SETTINGS: the keys the starter of the program gives this run alone.
    static std::string defaultRunSettings();

    std::optional<std::string> read(std::string_view application, std::string_view section,
                                    std::string_view key) const override;
    // Every write of a key that is not the run's goes to disk at once, atomically (a temporary file
    // renamed over the old one). A text that is not UTF-8 is refused before anything is written.
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;

    const std::string& path() const { return path_; }

  private:
    void save() const;
    std::string path_;
    nlohmann::json root_ = nlohmann::json::object();
    nlohmann::json run_ = nlohmann::json::object();
};

} // namespace platform::settingsfile
