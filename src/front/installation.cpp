/*
 * Looks up the installed place first and falls back to the path compiled in when that lookup comes
 * back empty.
 */
#include "front/installation.h"

#include "common/installation.h"

#include <filesystem>

namespace front {

namespace {

constexpr const char* self = "bin/drayline";

} // namespace

std::string programPath()
{
    const std::string installed = common::installedFolder(self, PRW_INSTALLED_PROGRAM_FOLDER);
    return installed.empty() ? std::string(PRW_PROGRAM) : installed + "/projectrelaywizard";
}

std::string systemFolder()
{
    const std::string installed = common::installedFolder(self, PRW_INSTALLED_SYSTEM_FOLDER);
    // Joining an empty name adds the ending "/" only where it is missing: "a/b" and "a/b/" both
    // give "a/b/".
    return (std::filesystem::path(installed.empty() ? PRW_SYSTEM_FOLDER : installed) / "").string();
}

} // namespace front
