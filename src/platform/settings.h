#pragma once
// The per-user settings store: text values by application, section and key.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, exactly as stored (line breaks kept); nullopt when the key is absent.
    // Application, section and key names are compared without regard to case.
    virtual std::optional<std::string> read(std::string_view application, std::string_view section,
                                            std::string_view key) const = 0;
    // Creates the application, section and key when needed; a key keeps the case it was first stored in.
    virtual void write(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view value) = 0;
};

} // namespace platform
