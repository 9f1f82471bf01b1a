#pragma once
// A file that replaces another only once every byte of it is on the disk. It is written under a
// temporary name beside its target ("chart.dya.tmp-<pid>", see temporaryPath); commit() syncs it,
// renames it over the target and syncs the folder, so a full disk, a killed run or a power loss
// leaves either the old file or the new one, never a part of the new one. Temporaries that a killed run left
// beside the target are cleared when the next one is made. A target that is a symbolic link is written
// through: the file it points to is replaced and the link stays. Ctrl-C (SIGINT) and SIGTERM
// remove the temporaries of the run before it ends.
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace platform::files {

// How bytes reach a file descriptor: ::write unless a test puts something else in its place (a
// disk that fills after n bytes). Same contract as ::write.
using FileWriter = std::function<ssize_t(int fd, const void* data, size_t length)>;

// What a replacing file may replace. A file of the user's (a chart, its pages, a deck, a picture) is
// replaced only when its user may write it, as an editor refuses a read-only file; the program's own
// copy of another file (a backup, a line index) is replaced whatever its mode. A file only ever
// given a free name (commitAsNew) replaces none and takes no other file's mode.
enum class Replaces { usersFile, ownCopy, nothing };

class ReplacingFile {
  public:
    // Opens the temporary beside `target`, with the mode (and, where the system lets it, the owner
    // and group) of the file it replaces; throws common::AppError 1101 naming the target when it
    // cannot be made, or when the file it replaces is a file of the user's that the user may not write.
    explicit ReplacingFile(std::string target, FileWriter writer = {},
                           Replaces replaces = Replaces::usersFile);
    // A file never committed leaves no temporary behind.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Appends bytes, gathered into large writes; false once any write failed (the first failure
    // is kept for the message; one in the last gathered bytes shows in finishWriting()).
    bool write(const void* data, size_t length) noexcept;
    // Syncs and closes the temporary; throws naming the target when any write, the sync or the
    // close failed. The target is not touched yet.
    void finishWriting();
    // finishWriting() if not done, then puts the temporary in the target's place and syncs the
    // folder.
    void commit();

    // finishWriting() if not done, then gives the file the name `name` only when no file has it:
    // false, and the temporary kept for another name, when one has. Never replaces a file.
    bool commitAsNew(const std::string& name);

    // The new file takes the mode (owner and group) of the file at `path` instead: a copy of it.
    void takeModeOf(const std::string& path);

    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }

  private:
    [[noreturn]] void fail(const std::string& what, int error);
    void writeOut(const char* bytes, size_t length) noexcept;
    void discard() noexcept;

    std::string target_;    // as the caller named it, in messages
    std::string written_;   // the file it replaces: the target, or where its links end
    std::string temporary_; // beside written_
    FileWriter writer_;
    int fd_ = -1;
    std::string gathered_; // bytes not written yet
    int firstError_ = 0;   // errno of the first failed write
    bool finished_ = false;
    bool committed_ = false;
};

// The temporaries of our own pattern beside `target` whose process is gone, removed.
void removeStaleTemporaries(const std::string& target);
// Every temporary of our own pattern in `folder` that process `owner` made, removed: what a
// program that was killed left, once the one who started it has seen it end.
void removeTemporariesOf(const std::string& folder, pid_t owner);

// The name of this process's temporary beside `target`: "<name>.tmp-<pid>", with the name cut
// (and marked, to stay apart from other long names) where that would pass the longest name the
// folder takes.
std::string temporaryPath(const std::string& target);
// The longest file name `folder` takes, in bytes (255 where the system does not say).
size_t longestName(const std::string& folder);

// Why the user may not write the file at `path` ("it is read-only"); empty when they may, or
// when there is no file there. A file with no write permission for anyone is read-only for the
// superuser too, whom the system lets write anything: it is what the file's mode says.
std::string notWritable(const std::string& path);

// The file that writing `path` replaces: `path` itself, or where its chain of symbolic links ends
// (a link to a file not yet made names that file).
std::string writtenPath(const std::string& path);

} // namespace platform::files
