#include "front/filechecks.h"

#include "front/chartfile.h"
#include "front/commandline.h"

#include "common/text.h"
#include "common/utf8.h"
#include "platform/files/replacingfile.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace front {

namespace {

// The working folder as the system names a folder removed while a process stood in it
// ("/home/me/charts (deleted)"), without that mark; empty when it cannot tell.
std::string removedWorkingFolder()
{
    char target[4096];
    const ssize_t length = ::readlink("/proc/self/cwd", target, sizeof target - 1);
    if (length <= 0) return {};
    std::string folder(target, static_cast<size_t>(length));
    const std::string mark = " (deleted)";
    if (folder.ends_with(mark)) folder.erase(folder.size() - mark.size());
    return folder;
}

// A file a save keeps beside another (its backup, a chart's pages): `role` names it in the
// message ("its backup (.bak)"), `goes` where it goes ("the backup of the chart c.dya goes to").
struct Beside {
    std::string path, role, goes;
};

} // namespace

std::string absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    if (!ec) return full.lexically_normal().string();
    if (fs::path(path).is_relative()) {
        const std::string folder = removedWorkingFolder();
        refuse("the working folder" + (folder.empty() ? std::string() : " " + folder) +
               " no longer exists (it was deleted or moved), so " + path +
               " cannot be found in it; change to a folder that exists and try again");
    }
    return path;
}

void expectUtf8Name(const std::string& path, const std::string& what)
{
    if (!common::isUtf8(path))
        refuse("the " + what + " " + path + " has a name that is not UTF-8 text; rename it and try again");
}

std::string notAFile(const std::string& path)
{
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
    case fs::file_type::regular:
        return {};
    case fs::file_type::not_found:
    case fs::file_type::none:
        return "does not exist";
    case fs::file_type::directory:
        return "is a folder, not a file";
    case fs::file_type::fifo:
        return "is a pipe, not a file";
    case fs::file_type::socket:
        return "is a socket, not a file";
    case fs::file_type::character:
    case fs::file_type::block:
        return "is a device, not a file";
    default:
        return "is not a regular file";
    }
}

std::string existingFile(const std::string& path, const std::string& what)
{
    const std::string full = absolute(path);
    const std::string problem = notAFile(path);
    if (!problem.empty()) refuse("the " + what + " " + path + " " + problem);
    expectUtf8Name(path, what);
    return full;
}

std::string chartFile(const std::string& path)
{
    const std::string chart = existingFile(path, "chart");
    if (const std::string problem = front::notAChart(chart, path); !problem.empty()) refuse(problem);
    return chart;
}

std::string plan(const std::string& path)
{
    if (!common::lcase(path).ends_with(".xml"))
        refuse("the plan " + path + " is not a Microsoft Project XML file (.xml)");
    return existingFile(path, "plan");
}

void expectWritableFolder(const std::string& path, const std::string& what)
{
    const std::string full = absolute(path);
    const std::string written = platform::files::writtenPath(full);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(written, ec)))
        refuse("the " + what + " " + path + " is a symbolic link that leads back to itself");
    const fs::path folder = fs::path(written).parent_path();
    const std::string of = "the folder " + folder.string() + " of the " + what + " " + path +
                           (written == full ? std::string() : " (a link to " + written + ")");
    if (!fs::is_directory(folder, ec)) refuse(of + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0) refuse(of + " cannot be written");
}

std::string writable(const std::string& path, const std::string& what)
{
    expectUtf8Name(path, what);
    const std::string full = absolute(path);
    expectWritableFolder(path, what);
    // Only a file is replaced: a pipe, folder or device under the name is said to be what it is.
    const std::string problem = notAFile(full);
    if (!problem.empty() && problem != "does not exist") refuse("the " + what + " " + path + " " + problem);
    return full;
}

void expectRoomBeside(const std::string& path, const std::string& what, bool withPages)
{
    const fs::path written = platform::files::writtenPath(absolute(path));
    std::vector<Beside> beside{{written.string() + ".bak", "its backup (.bak)",
                                "the backup of the " + what + " " + path + " goes to"}};
    if (withPages) {
        const std::string pages = fs::path(written).replace_extension(".pdf").string();
        beside.push_back({pages, "its pages (.pdf)", "the pages of the " + what + " " + path + " go to"});
        beside.push_back({pages + ".bak", "the backup of its pages (.pdf.bak)",
                          "the backup of the pages of the " + what + " " + path + " goes to"});
    }
    const size_t longest = platform::files::longestName(written.parent_path().string());
    const size_t name = written.filename().string().size();
    for (const auto& file : beside) {
        const size_t length = fs::path(file.path).filename().string().size();
        if (length > longest)
            refuse("the " + what + " " + path + " has too long a name: " + file.role + " would have " +
                   std::to_string(length) + " bytes, and a file name here has at most " +
                   std::to_string(longest) + "; give it a name of at most " +
                   std::to_string(name > length - longest ? name - (length - longest) : 0) + " bytes");
        const std::string problem = notAFile(file.path);
        if (!problem.empty() && problem != "does not exist")
            refuse(file.goes + " " + file.path + ", which " + problem);
    }
}

} // namespace front
