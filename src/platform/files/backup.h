#pragma once
// The file a save replaces, kept as <file>.bak. A backup is replaced like any other file: the new
// one is made whole under a temporary name beside it and renamed over the old one, so a full disk,
// a killed run or Ctrl-C leaves the old backup or the new one, never a part of either. A run keeps
// the file it found once, however many times it saves the same file (Backups).
#include "platform/files/replacingfile.h"

#include <set>
#include <string>

namespace platform::files {

// Keeps the file at `path` (where its links end) as <that file>.bak before a save replaces it;
// nothing when there is no file there. The backup is a second name of the same file, which
// takes no room on the disk, since a save never writes into a file but replaces it; where the
// file system has no such names, a copy written through `writer`. Throws common::AppError naming
// the backup and the cause when it cannot be made; the old backup then stays as it was.
void keepBackupOf(const std::string& path, const FileWriter& writer = {});
// The copy keepBackupOf falls back on, written through `writer`.
void copyBackupOf(const std::string& path, const FileWriter& writer = {});

// The backups of one run: each file is kept the first time the run replaces it, so a run that
// saves a file twice leaves the file it found as .bak, not its own first save.
class Backups {
  public:
    explicit Backups(FileWriter writer = {}) : writer_(std::move(writer)) {}
    void setWriter(FileWriter writer) { writer_ = std::move(writer); }
    // keepBackupOf(path) unless this run kept that file already (or found none there); a backup
    // that failed is tried again by the next save.
    void keep(const std::string& path);

  private:
    std::set<std::string> kept_; // the files (where links end) as this run found them
    FileWriter writer_;
};

} // namespace platform::files
