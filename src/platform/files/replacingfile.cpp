#include "platform/files/replacingfile.h"

#include "common/errors.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".tmp";
constexpr size_t kGathered = 64 * 1024; // bytes gathered before they are written
// The most digits a process id has (the system's highest, 4194304): a temporary's name is made to
// fit with any of them, so every run names the temporaries of one target alike.
constexpr size_t kPidDigits = 7;
constexpr size_t kHashDigits = 8;

// What a temporary of `name` is named after: the name itself, or, when "<name>.tmp-<pid>" would
// pass the longest name the folder takes, its start cut at a whole character and marked with a
// hash of the whole name, so that two long names that start alike keep apart.
std::string temporaryStem(const std::string& name, size_t longest)
{
    const size_t suffix = std::char_traits<char>::length(kTemporaryMark) + 1 + kPidDigits;
    if (name.size() + suffix <= longest) return name;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    char mark[kHashDigits + 2];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hash));
    size_t cut = longest > suffix + kHashDigits + 1 ? longest - suffix - kHashDigits - 1 : 0;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + mark;
}

// The process id of a temporary of ours beside target: "<name>.tmp-<pid>" (or "<name>.tmp<pid>",
// as pages were once written); 0 for any other name.
pid_t temporaryOwner(const std::string& name, const std::string& targetName)
{
    const std::string stem = targetName + kTemporaryMark;
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) return 0;
    size_t at = stem.size();
    if (name[at] == '-') ++at;
    if (at == name.size() || name.size() - at > 9) return 0;
    pid_t pid = 0;
    for (; at < name.size(); ++at) {
        if (name[at] < '0' || name[at] > '9') return 0;
        pid = pid * 10 + (name[at] - '0');
    }
    return pid;
}

bool processGone(pid_t pid)
{
    if (::kill(pid, 0) == -1) return errno == ESRCH;
    // A killed run whose parent went with it may stay a zombie where nothing waits for it: it
    // writes nothing any more.
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* stat = std::fopen(path, "re");
    if (!stat) return false;
    char line[512];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const char* end = read ? std::strrchr(line, ')') : nullptr;
    return end && end[1] == ' ' && end[2] == 'Z';
}

// The temporaries this process has open, for the signal handler: a fixed table of pointers, since
// a handler may neither allocate nor lock. A temporary that finds no free place is still removed
// by the next run.
std::array<std::atomic<const char*>, 64> liveTemporaries{};

extern "C" void removeTemporariesAndEnd(int signal)
{
    for (auto& slot : liveTemporaries)
        if (const char* path = slot.load()) ::unlink(path);
    // The handler was reset on entry: the signal now ends the process as it would have.
    ::raise(signal);
}

// Installed once, and only where nobody else handles or ignores the signal.
void installSignalHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : {SIGINT, SIGTERM}) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
            struct sigaction handler {};
            handler.sa_handler = removeTemporariesAndEnd;
            sigemptyset(&handler.sa_mask);
            handler.sa_flags = SA_RESETHAND | SA_NODEFER;
            ::sigaction(signal, &handler, nullptr);
        }
    });
}

void registerTemporary(const char* path)
{
    for (auto& slot : liveTemporaries) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path)) return;
    }
}

void unregisterTemporary(const char* path)
{
    for (auto& slot : liveTemporaries) {
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder; the rename itself has been made either way.
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

std::string notWritable(const std::string& path)
{
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) return {};
    if ((found.st_mode & 0222) == 0) return "it is read-only";
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return std::strerror(errno);
    return {};
}

std::string writtenPath(const std::string& path)
{
    fs::path at(path);
    // As many links as the system itself follows; a loop is left for the write to report.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) break;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at.string();
}

size_t longestName(const std::string& folder)
{
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    // No answer, or no limit: the common one.
    return longest > 0 ? static_cast<size_t>(longest) : 255;
}

std::string temporaryPath(const std::string& target)
{
    const fs::path path(target);
    const std::string stem =
        temporaryStem(path.filename().string(), longestName(path.parent_path().string()));
    return (path.parent_path() / (stem + kTemporaryMark + "-" + std::to_string(::getpid()))).string();
}

void removeStaleTemporaries(const std::string& target)
{
    const fs::path path(target);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string targetName = temporaryStem(path.filename().string(), longestName(folder.string()));
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = temporaryOwner(it->path().filename().string(), targetName);
        if (owner > 0 && owner != ::getpid() && processGone(owner)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void removeTemporariesOf(const std::string& folder, pid_t owner)
{
    const std::string mark = std::string(kTemporaryMark) + "-" + std::to_string(owner);
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > mark.size() && name.ends_with(mark)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

ReplacingFile::ReplacingFile(std::string target, FileWriter writer, Replaces replaces)
    : target_(std::move(target)), writer_(std::move(writer))
{
    if (target_.empty())
        throw common::AppError(common::err::badFile, "A file cannot be written: no file name was given.",
                               "file");
    if (!writer_) writer_ = [](int fd, const void* data, size_t length) { return ::write(fd, data, length); };
    written_ = writtenPath(target_);
    if (replaces == Replaces::usersFile)
        if (const std::string why = notWritable(written_); !why.empty())
            throw common::AppError(common::err::badFile, "File: " + target_ + " cannot be written: " + why,
                                   "file");
    removeStaleTemporaries(written_);
    temporary_ = temporaryPath(written_);
    installSignalHandlers();
    registerTemporary(temporary_.c_str());
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        unregisterTemporary(temporary_.c_str());
        const int error = errno;
        throw common::AppError(common::err::badFile,
                               "File: " + target_ + " cannot be written: " + std::strerror(error), "file");
    }
    if (replaces != Replaces::nothing) takeModeOf(written_);
}

void ReplacingFile::takeModeOf(const std::string& path)
{
    struct stat found {};
    if (fd_ < 0 || ::stat(path.c_str(), &found) != 0) return;
    // The owner first: a change of owner clears the bits the mode then sets. Only the superuser may
    // give a file away, and a user only a group of theirs; the new file is then the user's own.
    if (::fchown(fd_, found.st_uid, found.st_gid) != 0)
        (void)::fchown(fd_, static_cast<uid_t>(-1), found.st_gid);
    // The permissions alone: no set-user or set-group bit is carried onto a new file's content.
    (void)::fchmod(fd_, found.st_mode & 0777);
}

ReplacingFile::~ReplacingFile()
{
    if (!committed_) discard();
}

bool ReplacingFile::write(const void* data, size_t length) noexcept
{
    if (firstError_ != 0 || fd_ < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    // cairo hands its output over in pieces of a few dozen bytes; one system call per piece
    // would cost more than making the pages.
    if (gathered_.size() + length > kGathered) {
        writeOut(gathered_.data(), gathered_.size());
        gathered_.clear();
    }
    if (length >= kGathered)
        writeOut(bytes, length);
    else
        try {
            gathered_.append(bytes, length);
        } catch (...) {
            firstError_ = ENOMEM;
        }
    return firstError_ == 0;
}

void ReplacingFile::writeOut(const char* bytes, size_t length) noexcept
{
    while (length > 0 && firstError_ == 0) {
        ssize_t written = -1;
        try {
            written = writer_(fd_, bytes, length);
        } catch (...) {
            errno = EIO;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            firstError_ = written == 0 ? ENOSPC : errno;
            return;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

void ReplacingFile::finishWriting()
{
    if (finished_) return;
    if (fd_ >= 0) writeOut(gathered_.data(), gathered_.size());
    gathered_.clear();
    if (firstError_ != 0) fail("cannot be written", firstError_);
    if (::fsync(fd_) != 0) fail("cannot be written", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("cannot be written", errno);
    finished_ = true;
}

void ReplacingFile::commit()
{
    finishWriting();
    std::error_code ec;
    fs::rename(temporary_, written_, ec);
    if (ec) fail("cannot be written", ec.value());
    committed_ = true;
    unregisterTemporary(temporary_.c_str());
    syncFolder(fs::path(written_).parent_path());
}

bool ReplacingFile::commitAsNew(const std::string& name)
{
    finishWriting();
    int result = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot rename without replacing: a hard link fails on a taken name too.
        result = ::link(temporary_.c_str(), name.c_str());
        if (result == 0) ::unlink(temporary_.c_str());
    }
    if (result != 0) {
        if (errno == EEXIST) return false;
        target_ = name;
        fail("cannot be written", errno);
    }
    target_ = name;
    written_ = name;
    committed_ = true;
    unregisterTemporary(temporary_.c_str());
    syncFolder(fs::path(target_).parent_path());
    return true;
}

void ReplacingFile::fail(const std::string& what, int error)
{
    discard();
    throw common::AppError(common::err::badFile,
                           "File: " + target_ + " " + what + ": " + std::strerror(error), "file");
}

void ReplacingFile::discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    unregisterTemporary(temporary_.c_str());
}

} // namespace platform::files
