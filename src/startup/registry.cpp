/*
 * Reads and writes text settings in the platform's settings store, with one fixed application and
 * section for all calls, so keys must be unique across the program.
 */
#include "startup/registry.h"

#include "platform/settings.h"
#include "program/program.h"

namespace startup {

common::Variant getregistrysetting(Program& p, const std::string& key, const std::string& defaultValue)
{
    auto stored = p.os.settings->read(settingsApplication, settingsSection, key);
    return common::Variant(stored ? *stored : defaultValue);
}

void saveregistrysetting(Program& p, const std::string& key, const std::string& value)
{
    p.os.settings->write(settingsApplication, settingsSection, key, value);
}

std::string readrawsetting(Program& p, const std::string& key)
{
    // The caller cannot tell an absent key from a stored empty text.
    return p.os.settings->read(settingsApplication, settingsSection, key).value_or(std::string());
}

} // namespace startup
