#include "front/child.h"

#include "front/memory.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace front {

namespace {

volatile std::sig_atomic_t runningChild = 0;

void passOn(int signal)
{
    if (runningChild > 0) ::kill(static_cast<pid_t>(runningChild), signal);
}

// Bytes of one pipe cut into lines; a line may come in several reads.
struct LineReader {
    int fd = -1;
    std::string partial;
    const std::function<void(const std::string&)>* take = nullptr;
    // A line the end of the pipe cut (the program ended in the midst of writing it) is handed on
    // as it is; unless it is a status text, which would show a count cut short ("Task: 16553 of:").
    bool cutLinesTold = true;

    // False at the end of the pipe.
    bool readSome()
    {
        char buffer[65536];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (got <= 0) {
            if (!partial.empty() && cutLinesTold) (*take)(partial);
            partial.clear();
            return false;
        }
        size_t start = 0;
        for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
            if (buffer[i] != '\n' && buffer[i] != '\r') continue;
            partial.append(buffer + start, i - start);
            if (!partial.empty()) (*take)(partial);
            partial.clear();
            start = i + 1;
        }
        partial.append(buffer + start, static_cast<size_t>(got) - start);
        return true;
    }
};

} // namespace

ChildEnd runProgram(const std::string& program, const std::map<std::string, std::string>& environment,
                    const ChildLines& lines)
{
    int messagePipe[2];
    int statusPipe[2];
    if (::pipe(messagePipe) != 0) {
        lines.message(std::string("drayline: no pipe to the program: ") + std::strerror(errno));
        return {};
    }
    if (::pipe(statusPipe) != 0) {
        lines.message(std::string("drayline: no pipe to the program: ") + std::strerror(errno));
        ::close(messagePipe[0]);
        ::close(messagePipe[1]);
        return {};
    }
    std::fflush(nullptr);
    const pid_t command = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        lines.message(std::string("drayline: the program cannot be started: ") + std::strerror(errno));
        for (int fd : {messagePipe[0], messagePipe[1], statusPipe[0], statusPipe[1]})
            ::close(fd);
        return {};
    }
    if (child == 0) {
        // A command killed outright (kill -9) takes its program with it, in the program's own good
        // order (its temporaries removed), instead of leaving it to write on unseen.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != command) std::_Exit(1);
        const int status = ::dup(statusPipe[1]);
        ::dup2(messagePipe[1], STDERR_FILENO);
        ::dup2(status, statusDescriptor);
        for (int fd : {messagePipe[0], messagePipe[1], statusPipe[0], statusPipe[1], status})
            if (fd > statusDescriptor) ::close(fd);
        for (const auto& [name, value] : environment) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::setenv("DRAYLINE_STATUS_FD", std::to_string(statusDescriptor).c_str(), 1);
        chooseHugePages();
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "drayline: the program %s cannot be started: %s\n", program.c_str(),
                     std::strerror(errno));
        std::_Exit(127);
    }
    ::close(messagePipe[1]);
    ::close(statusPipe[1]);
    // Ctrl-C reaches the program too, which ends in its own good order; the command waits for it.
    runningChild = child;
    struct sigaction passing {};
    passing.sa_handler = passOn;
    sigemptyset(&passing.sa_mask);
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    sigemptyset(&ignoring.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{}, oldHup{};
    ::sigaction(SIGINT, &ignoring, &oldInt);
    ::sigaction(SIGTERM, &passing, &oldTerm);
    ::sigaction(SIGHUP, &passing, &oldHup);

    LineReader readers[2] = {{statusPipe[0], {}, &lines.status, false},
                             {messagePipe[0], {}, &lines.message, true}};
    bool open[2] = {true, true};
    while (open[0] || open[1]) {
        pollfd watched[2];
        nfds_t count = 0;
        int which[2];
        for (int i = 0; i < 2; ++i)
            if (open[i]) {
                watched[count] = {readers[i].fd, POLLIN, 0};
                which[count++] = i;
            }
        if (::poll(watched, count, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Status texts first: the program writes out the status texts it holds before each message,
        // so those that wait beside a message came before it.
        for (nfds_t k = 0; k < count; ++k)
            if (watched[k].revents & (POLLIN | POLLHUP | POLLERR))
                open[which[k]] = readers[which[k]].readSome();
    }
    ::close(messagePipe[0]);
    ::close(statusPipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    runningChild = 0;
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGHUP, &oldHup, nullptr);
    if (WIFEXITED(status)) return {WEXITSTATUS(status) == 127 ? 1 : WEXITSTATUS(status), 0, child};
    // As the shell reports a command a signal ended.
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), WTERMSIG(status), child};
    return {1, 0, child};
}

} // namespace front
