/*
 * Puts fuzz input on disk for code that takes a path, in a folder named by process id so that
 * harnesses running side by side do not overwrite each other's files.
 */
#include "harnesses.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// One folder per process, removed when it ends.
const fs::path& folder()
{
    static const fs::path made = [] {
        fs::path path = fs::temp_directory_path() / ("prw-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
        // `made` is destroyed before this handler runs, since its construction ends after the
        // registration, so the path is built again here.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("prw-fuzz-" + std::to_string(::getpid())), ignored);
        });
        return path;
    }();
    return made;
}

} // namespace

std::string scratchPath(const char* name)
{
    return (folder() / name).string();
}

std::string scratchFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a late write failure still shows in the check below.
    out.close();
    if (!out) throw std::runtime_error("the scratch file " + path + " cannot be written");
    return path;
}

} // namespace fuzz
