#pragma once
// The lock a run holds on the files it changes.
#include <string>
#include <vector>

namespace front {

// Held while a run changes a file: a second run on the same file is refused, not queued.
class FileInUse {
  public:
    FileInUse() = default;
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;
    ~FileInUse();
    // A file that does not exist yet has nothing to guard.
    // Refused (front::Usage) when another run holds the file.
    void take(const std::string& path, const std::string& what);

  private:
    std::vector<int> held_;
};

} // namespace front
