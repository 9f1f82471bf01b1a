/*
 * Keeps the settings in one flat map; read and write find the same entry because both build its
 * key with slot.
 */
#include "platform/scripted/memorysettings.h"

#include "common/text.h"

namespace platform::scripted {

namespace {

// The line breaks keep the three names apart: without them "ab" and "c" would join to the same key
// as "a" and "bc".
std::string slot(std::string_view application, std::string_view section, std::string_view key)
{
    return common::lcase(application) + '\n' + common::lcase(section) + '\n' + common::lcase(key);
}

} // namespace

std::optional<std::string> MemorySettings::read(std::string_view application, std::string_view section,
                                                std::string_view key) const
{
    auto found = values_.find(slot(application, section, key));
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void MemorySettings::write(std::string_view application, std::string_view section, std::string_view key,
                           std::string_view value)
{
    values_[slot(application, section, key)] = std::string(value);
}

} // namespace platform::scripted
