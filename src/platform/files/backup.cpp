#include "platform/files/backup.h"

#include "platform/files/regularfile.h"

#include "common/errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void cannotKeep(const std::string& path, const std::string& backup, const std::string& cause)
{
    throw common::AppError(
        common::err::badFile,
        "File: " + path + " cannot be kept as " + backup + ": " + cause + ". It was not replaced.", "file");
}

// The file a save of `path` replaces, when there is one; throws when it is something that cannot
// be kept (a folder of that name).
bool foundFile(const std::string& path, const std::string& file)
{
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) return false;
    if (!fs::is_regular_file(status)) cannotKeep(path, file + ".bak", "it is not a file");
    return true;
}

// A second name for the file, put over the old backup: false where the file system makes no such
// names (the caller copies instead).
bool linkBackup(const std::string& path, const std::string& file)
{
    const std::string backup = writtenPath(file + ".bak");
    removeStaleTemporaries(backup);
    // A run stopped between its backup and its save left the backup as a second name of the file:
    // it is the file found already (a rename between two names of one file would do nothing).
    struct stat found = {};
    struct stat kept = {};
    if (::stat(file.c_str(), &found) == 0 && ::stat(backup.c_str(), &kept) == 0 &&
        found.st_dev == kept.st_dev && found.st_ino == kept.st_ino)
        return true;
    const std::string temporary = temporaryPath(backup);
    ::unlink(temporary.c_str());
    if (::link(file.c_str(), temporary.c_str()) != 0) {
        const int error = errno;
        if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV || error == ENOSYS)
            return false;
        cannotKeep(path, file + ".bak", std::strerror(error));
    }
    if (::rename(temporary.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        cannotKeep(path, file + ".bak", std::strerror(error));
    }
    return true;
}

} // namespace

void copyBackupOf(const std::string& path, const FileWriter& writer)
{
    const std::string file = writtenPath(path);
    if (!foundFile(path, file)) return;
    const int in = openRegularFile(file);
    if (in < 0) cannotKeep(path, file + ".bak", std::strerror(errno));
    try {
        ReplacingFile backup(file + ".bak", writer, Replaces::ownCopy);
        backup.takeModeOf(file);
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) cannotKeep(path, file + ".bak", std::strerror(errno));
            if (got == 0) break;
            backup.write(buffer, static_cast<size_t>(got));
        }
        // The old backup is replaced only now, by the whole copy.
        backup.commit();
    } catch (const common::AppError& error) {
        ::close(in);
        if (error.description.find(" cannot be kept as ") != std::string::npos) throw;
        // The cause as the replacing file named it ("...: No space left on device").
        const auto colon = error.description.rfind(": ");
        cannotKeep(path, file + ".bak",
                   colon == std::string::npos ? error.description : error.description.substr(colon + 2));
    }
    ::close(in);
}

void keepBackupOf(const std::string& path, const FileWriter& writer)
{
    const std::string file = writtenPath(path);
    if (!foundFile(path, file)) return;
    if (!linkBackup(path, file)) copyBackupOf(path, writer);
}

void Backups::keep(const std::string& path)
{
    std::error_code ec;
    const std::string file = fs::absolute(writtenPath(path), ec).lexically_normal().string();
    if (kept_.count(file)) return;
    keepBackupOf(path, writer_);
    kept_.insert(file);
}

} // namespace platform::files
