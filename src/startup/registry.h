#pragma once
// The settings store as the program reads and writes it: application "drayline", section "zozuve".
#include "common/variant.h"

#include <string>

struct Program;

namespace startup {

inline constexpr const char* settingsApplication = "drayline";
inline constexpr const char* settingsSection = "zozuve";

// The stored text of the key, or the default when the key is absent (a present empty value is empty).
common::Variant getregistrysetting(Program& p, const std::string& key, const std::string& defaultValue);
void saveregistrysetting(Program& p, const std::string& key, const std::string& value);
// The stored text exactly as stored (line breaks kept); empty when absent.
std::string readrawsetting(Program& p, const std::string& key);

} // namespace startup
