#include "common/installation.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace common {

namespace fs = std::filesystem;

std::string installedFolder(std::string_view self, std::string_view shared)
{
    std::error_code error;
    fs::path prefix = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // Up one folder for each part of `self`, each of which must match.
    const fs::path place(self);
    std::vector<fs::path> parts(place.begin(), place.end());
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (prefix.filename() != *part) return {};
        prefix = prefix.parent_path();
    }
    const fs::path folder = prefix / shared;
    if (!fs::is_directory(folder, error)) return {};
    return folder.string();
}

} // namespace common
