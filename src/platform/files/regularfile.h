#pragma once
// A file the program reads of its own accord (a line index, a template, a file it keeps a backup
// of, its settings store): opened only when it is a regular file. It is opened without waiting,
// since opening a pipe waits for a writer that may never come and a device may be anything, and is
// taken only when the descriptor opened is that of a regular file, so that a file swapped for a pipe
// between a look and the opening is no pipe opened.
#include <ext/stdio_filebuf.h>

#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <string>

namespace platform::files {

// A descriptor of the regular file at `path`, ready to read (and to block on, as a file does),
// or -1: errno is the system's (ENOENT ...), or EINVAL when the file is no regular file.
int openRegularFile(const std::string& path);

// The regular file at `path` as a stream; `good()` is false when there is none (openRegularFile).
class RegularFile : public std::istream {
  public:
    explicit RegularFile(const std::string& path, size_t buffer = BUFSIZ);
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    // Its size when it was opened.
    std::uintmax_t size() const { return size_; }

  private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> file_;
    std::uintmax_t size_ = 0;
};

} // namespace platform::files
