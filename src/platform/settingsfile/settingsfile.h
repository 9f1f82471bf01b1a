#pragma once
// The settings store as one per-user JSON file: application -> section -> key -> text.
#include "platform/settings.h"

#include <nlohmann/json.hpp>
#include <string>

namespace platform::settingsfile {

class SettingsFile : public SettingsStore {
public:
    // Reads the file when it exists; a file that is not a settings file fails with an AppError
    // naming it, and is never overwritten.
    explicit SettingsFile(std::string path);

    // $DRAYLINE_SETTINGS, else $XDG_CONFIG_HOME/drayline/zozuve.json, else ~/.config/drayline/zozuve.json.
    static std::string defaultPath();

    std::optional<std::string> read(std::string_view application, std::string_view section,
                                    std::string_view key) const override;
    // Every write goes to disk at once, atomically (a temporary file renamed over the old one).
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;

    const std::string& path() const { return path_; }

private:
    void save() const;
    std::string path_;
    nlohmann::json root_ = nlohmann::json::object();
};

} // namespace platform::settingsfile
