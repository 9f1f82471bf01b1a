#pragma once
// A settings store held in memory, for tests: the same matching rules as the settings file.
#include "platform/settings.h"

#include <map>
#include <string>

namespace platform::scripted {

class MemorySettings : public SettingsStore {
public:
    std::optional<std::string> read(std::string_view application, std::string_view section,
                                    std::string_view key) const override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;
    // Convenience for tests: the program's own application and section.
    void set(std::string_view key, std::string_view value) { write("drayline", "zozuve", key, value); }
    std::optional<std::string> get(std::string_view key) const { return read("drayline", "zozuve", key); }

private:
    // application/section/key folded to lower case -> value
    std::map<std::string, std::string> values_;
};

} // namespace platform::scripted
