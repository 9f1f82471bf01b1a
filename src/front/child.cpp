#include "front/child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace front {

namespace {

// A large plan's build touches its memory page by page, and a fault per 4 KB page is a third of
// its time: the program's heap is given transparent huge pages, where the system offers them on
// request, unless the caller chose for the heap already.
void useHugePages()
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::string value = tunables ? tunables : "";
    if (value.find("glibc.malloc.hugetlb") != std::string::npos) return;
    value += (value.empty() ? "" : ":") + std::string("glibc.malloc.hugetlb=1");
    ::setenv("GLIBC_TUNABLES", value.c_str(), 1);
}

} // namespace

ChildResult runProgram(const std::string& program, const std::map<std::string, std::string>& environment)
{
    ChildResult result;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        result.lastMessage = std::string("no pipe to the program: ") + std::strerror(errno);
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.lastMessage = std::string("the program cannot be started: ") + std::strerror(errno);
        return result;
    }
    if (child == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        for (const auto& [name, value] : environment) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        useHugePages();
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "%s cannot be started: %s\n", program.c_str(), std::strerror(errno));
        std::_Exit(127);
    }
    ::close(pipeEnds[1]);
    // Everything the program says goes through; the last line is kept for the summary.
    std::string line;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        std::fwrite(buffer, 1, static_cast<size_t>(got), stderr);
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n' || c == '\r') {
                if (!line.empty()) result.lastMessage = line;
                line.clear();
            } else {
                line += c;
            }
        }
    }
    if (!line.empty()) result.lastMessage = line;
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status) == 127 ? 1 : WEXITSTATUS(status);
    else
        result.exitCode = 1;
    return result;
}

} // namespace front
