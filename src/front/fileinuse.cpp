/*
 * Locks the files a run changes and keeps their descriptors open until destruction, as closing
 * them gives the locks up.
 */
#include "front/fileinuse.h"

#include "front/commandline.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace front {

FileInUse::~FileInUse()
{
    for (int fd : held_)
        ::close(fd);
}

void FileInUse::take(const std::string& path, const std::string& what)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        refuse("the " + what + " " + path +
               " is being changed by another drayline run; try again when that run has ended");
    }
    held_.push_back(fd);
}

} // namespace front
