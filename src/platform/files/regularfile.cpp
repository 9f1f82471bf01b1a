/*
 * Opens a path without waiting, keeps the descriptor only if fstat on it shows a regular file, and
 * lets RegularFile wrap that descriptor in a stream buffer.
 */
#include "platform/files/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

int openRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat found {};
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        ::close(fd);
        // Set after close, which may itself change errno; a failed fstat is reported as EINVAL
        // too.
        errno = EINVAL;
        return -1;
    }
    // A regular file reads as it would have without the flag; it is cleared all the same.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The base is built before file_ exists, so the stream starts without a buffer and gets one below.
RegularFile::RegularFile(const std::string& path, size_t buffer) : std::istream(nullptr)
{
    const int fd = openRegularFile(path);
    if (fd < 0) {
        setstate(std::ios::failbit);
        return;
    }
    struct stat found {};
    if (::fstat(fd, &found) == 0) size_ = static_cast<std::uintmax_t>(found.st_size);
    // The buffer takes over the descriptor and closes it when destroyed.
    file_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in | std::ios::binary, buffer);
    rdbuf(file_.get());
    clear();
}

} // namespace platform::files
