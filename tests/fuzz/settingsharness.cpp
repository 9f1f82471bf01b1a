/*
 * Reads the bytes as a settings file, then checks that a write survives reopening and leaves
 * another setting unchanged; an AppError is an accepted refusal, other exceptions reach the
 * caller.
 */
#include "harnesses.h"

#include "common/errors.h"
#include "platform/settingsfile/settingsfile.h"

#include <stdexcept>

namespace fuzz {

void settings(const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchFile("zozuve.json", data, size);
    try {
        platform::settingsfile::SettingsFile file(path);
        const auto mode = file.read("drayline", "zozuve", "ProjectInterfaceType");
        file.write("drayline", "zozuve", "FuzzWritten", "a value, with \"quotes\"");
        // Opened while `file` still lives, so the write must already be on disk.
        const platform::settingsfile::SettingsFile again(path);
        // Written as FuzzWritten: the lookup must ignore case.
        if (again.read("drayline", "zozuve", "fuzzwritten") !=
            std::optional<std::string>("a value, with \"quotes\""))
            throw std::logic_error("a written setting reads back different");
        if (again.read("drayline", "zozuve", "ProjectInterfaceType") != mode)
            throw std::logic_error("a setting changed when another was written");
    } catch (const common::AppError&) {
    }
}

} // namespace fuzz
