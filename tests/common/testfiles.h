#pragma once
// What the tests that write files share: a file's bytes, a folder of each test's own, an
// environment variable set for a test's time, and a disk that fills up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/types.h>

namespace testfiles {

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A folder of the running test's own under the temporary folder, named after the test so that two
// tests (or two test programs) never share one; made empty, removed with what it holds.
inline std::filesystem::path testFolder(const std::string& prefix)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// An environment variable set for the time of a test, put back as it was after.
class EnvironmentAt {
  public:
    EnvironmentAt(const std::string& name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name.c_str())) saved_ = old;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvironmentAt()
    {
        if (saved_)
            ::setenv(name_.c_str(), saved_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    EnvironmentAt(const EnvironmentAt&) = delete;
    EnvironmentAt& operator=(const EnvironmentAt&) = delete;

  private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A disk with room for `room` bytes more: past them every write fails as a full disk does. It
// takes the place of write(2) where a file writer lets a test give one.
inline std::function<ssize_t(int, const void*, size_t)> diskWithRoomFor(size_t room)
{
    auto left = std::make_shared<size_t>(room);
    return [left](int fd, const void* data, size_t length) -> ssize_t {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t now = std::min(length, *left);
        *left -= now;
        return ::write(fd, data, now);
    };
}

} // namespace testfiles
