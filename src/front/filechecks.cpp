/*
 * Looks at the paths of a run and refuses those that cannot be read, replaced or backed up. The
 * checks of single paths build on each other: absolute completes the name, notAFile puts in words
 * what stands under it, and its callers make a refusal of those words. RoadFiles gathers the files
 * of a whole run, each entry marked as read, written or both, and expectNothingReadIsWritten
 * compares them by device and inode. That call sees only the entries added before it, so it comes
 * last.
 */
#include "front/filechecks.h"

#include "front/chartfile.h"
#include "front/commandline.h"

#include "common/text.h"
#include "common/utf8.h"
#include "platform/drayline/lineindex.h"
#include "platform/files/replacingfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace front {

namespace {

// The working folder as the system names a folder removed while a process stood in it
// ("/home/me/charts (deleted)"), without that mark; empty when it cannot tell.
std::string removedWorkingFolder()
{
    char target[4096];
    // readlink writes no terminating zero, so the string is built from the length it returns.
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

// The file under a name (where its links end, or the name itself), when there is one.
std::optional<struct stat> identityOf(const std::string& path, bool throughLinks)
{
    // Without throughLinks a link answers with its own inode and so does not match the file it
    // points to.
    struct stat found {};
    if ((throughLinks ? ::stat(path.c_str(), &found) : ::lstat(path.c_str(), &found)) != 0)
        return std::nullopt;
    return found;
}

bool isLink(const std::string& path)
{
    struct stat found {};
    return ::lstat(path.c_str(), &found) == 0 && S_ISLNK(found.st_mode);
}

} // namespace

std::string absolute(const std::string& path)
{
    // The error code keeps a vanished working folder from throwing a filesystem error, so that it
    // can be refused in words. Normalising works on the text alone: "a/../p.xml" becomes "p.xml"
    // in the working folder even when "a" is a link to somewhere else.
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

// Follows links, so a link to nothing "does not exist". writable and expectRoomBeside compare the
// result with exactly that text to let a free name pass; a change of the wording here must be made
// there too.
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
    // Comes before notAFile so that a relative name in a deleted working folder is refused for the
    // folder, not as a missing file. Messages keep the path as it was typed; only the result is
    // absolute.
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
    // Only the ending is judged, and before the file is looked for: "p.mpp" is refused for its
    // kind even when there is no such file.
    if (!common::lcase(path).ends_with(".xml"))
        refuse("the plan " + path + " is not a Microsoft Project XML file (.xml)");
    return existingFile(path, "plan");
}

void expectWritableFolder(const std::string& path, const std::string& what)
{
    const std::string full = absolute(path);
    const std::string written = platform::files::writtenPath(full);
    std::error_code ec;
    // A path that is still a link after writtenPath has no file at its end that could be replaced.
    if (fs::is_symlink(fs::symlink_status(written, ec)))
        refuse("the " + what + " " + path + " is a symbolic link that leads back to itself");
    const fs::path folder = fs::path(written).parent_path();
    const std::string of = "the folder " + folder.string() + " of the " + what + " " + path +
                           (written == full ? std::string() : " (a link to " + written + ")");
    if (!fs::is_directory(folder, ec)) refuse(of + " does not exist");
    // access judges by the real user's rights, not the effective user's.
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

// Names are measured in bytes. Where the folder takes 255, a chart name of 253 bytes needs 257 for
// its ".bak", two too many, so the message asks for at most 253 - 2 = 251. The pages of "c.dya"
// are "c.pdf" and their backup "c.pdf.bak", as the ending is replaced first and ".bak" added
// after.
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
        // The comparison inside the message keeps the unsigned subtraction from wrapping below
        // zero when the excess is larger than the name.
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

int RoadFiles::add(File file)
{
    file.path = absolute(file.path);
    if (file.goes.empty()) file.goes = file.name + " is";
    files_.push_back(std::move(file));
    return static_cast<int>(files_.size()) - 1;
}

// The entries are filled by position (path, name, goes, reads, writes, throughLinks, backupOf,
// mustBeWritable), so the order of File's fields matters to these calls.
void RoadFiles::read(const std::string& path, const std::string& what)
{
    add({path, "the " + what + " " + path, {}, true, false});
}

void RoadFiles::written(const std::string& path, const std::string& what)
{
    add({path, "the " + what + " " + path, {}, false, true, true, -1, true});
}

// Being read and written by one entry is no clash, since an entry is not compared with itself; a
// second entry for the same file would be.
void RoadFiles::readAndWritten(const std::string& path, const std::string& what)
{
    add({path, "the " + what + " " + path, {}, true, true});
}

void RoadFiles::writtenWithBackup(const std::string& path, const std::string& what)
{
    const int file = add({path, "the " + what + " " + path, {}, false, true, true, -1, true});
    // The backup stands beside the file the links end at: for a link d.pptx to /x/real.pptx it is
    // /x/real.pptx.bak.
    const std::string backup = platform::files::writtenPath(absolute(path)) + ".bak";
    add({backup, "the backup of the " + what + " " + path,
         "the backup of the " + what + " " + path + " goes to " + backup + ", which is", false, true, true,
         file});
}

void RoadFiles::lineIndexOf(const std::string& chart, const std::string& named)
{
    const std::string index = platform::drayline::lineIndexPath(absolute(chart));
    const std::string of = "the line index of the chart " + named;
    add({index, of, of + " goes to " + index + ", which is", false, true, false});
}

// `maybe` lifts only the demand that the chart and its pages be writable; their entries are still
// compared with the files the run reads.
void RoadFiles::savedChart(const std::string& chart, const std::string& named, bool alsoRead, bool maybe)
{
    // The names the chart engine writes, found as it finds them (platform/drayline/factory.cpp).
    const std::string written = platform::files::writtenPath(absolute(chart));
    const std::string of = " of the chart " + named;
    const int file = add({chart, "the chart " + named, {}, alsoRead, true, true, -1, !maybe});
    const std::string backup = written + ".bak";
    add({backup, "the backup" + of, "the backup" + of + " goes to " + backup + ", which is", false, true,
         true, file});
    lineIndexOf(chart, named);
    const std::string pages = fs::path(written).replace_extension(".pdf").string();
    const int pagesFile = add({pages, "the pages" + of, "the pages" + of + " go to " + pages + ", which is",
                               false, true, true, -1, !maybe});
    // The pages may be a link of their own, so their path is resolved again before ".bak" is
    // added.
    const std::string pagesBackup = platform::files::writtenPath(pages) + ".bak";
    add({pagesBackup, "the backup of the pages" + of,
         "the backup of the pages" + of + " goes to " + pagesBackup + ", which is", false, true, true,
         pagesFile});
}

void RoadFiles::expectNothingReadIsWritten() const
{
    for (size_t out = 0; out < files_.size(); ++out) {
        if (!files_[out].writes) continue;
        // A backup is made only of a file that is there.
        if (files_[out].backupOf >= 0 &&
            !identityOf(files_[static_cast<size_t>(files_[out].backupOf)].path, true))
            continue;
        // Where nothing stands under the name yet, nothing can be written over.
        const auto replaced = identityOf(files_[out].path, files_[out].throughLinks);
        if (!replaced) continue;
        if (files_[out].mustBeWritable)
            if (const std::string why = platform::files::notWritable(files_[out].path); !why.empty())
                refuse(files_[out].goes + " a file the run would replace, and it cannot be written (" + why +
                       "); nothing was written");
        for (size_t in = 0; in < files_.size(); ++in) {
            // A backup may be a second name of the file it keeps (a run stopped after making it).
            if (in == out || !files_[in].reads || files_[out].backupOf == static_cast<int>(in)) continue;
            // Reading goes through links, whatever the writing does. Inode numbers are unique only
            // within one device, so both numbers must agree.
            const auto reads = identityOf(files_[in].path, true);
            if (!reads || reads->st_dev != replaced->st_dev || reads->st_ino != replaced->st_ino) continue;
            const File& file = files_[out];
            // With p.xml read and c.dya written, c.dya as a symbolic link to p.xml gives "through
            // a link", and as a hard link "under another name"; the same path twice adds nothing.
            const std::string how = file.path == files_[in].path             ? ""
                                    : file.throughLinks && isLink(file.path) ? " through a link"
                                                                             : " under another name";
            refuse("this run reads " + files_[in].name + " and would write over it: " + file.goes +
                   " that file" + how + "; nothing was written");
        }
    }
}

} // namespace front
