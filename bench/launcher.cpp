// Runs of a command for the benchmarks, each a child process of its own.
#include "bench/launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace bench {

namespace fs = std::filesystem;

// One run of the command; its standard output and error go to `log`.
RoadFigures runCommand(const std::vector<std::string>& arguments, const fs::path& log)
{
    RoadFigures f;
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Spawned, not forked: a forked child counts the pages of this process in its peak memory until
    // it starts the command.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return f;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return f;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // The rusage of a waited-for child holds its own waited-for children as well.
    f.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    f.peakKb = usage.ru_maxrss;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

namespace {

bool writeAll(int fd, const void* data, size_t length)
{
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = write(fd, at, length);
        if (n <= 0) return false;
        at += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t length)
{
    char* at = static_cast<char*>(data);
    while (length > 0) {
        const ssize_t n = read(fd, at, length);
        if (n <= 0) return false;
        at += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// The texts as a count, then each text's length and bytes.
bool sendAll(int fd, const std::vector<std::string>& texts)
{
    const size_t count = texts.size();
    if (!writeAll(fd, &count, sizeof count)) return false;
    for (const std::string& text : texts) {
        const size_t length = text.size();
        if (!writeAll(fd, &length, sizeof length) || !writeAll(fd, text.data(), length)) return false;
    }
    return true;
}

bool receiveAll(int fd, std::vector<std::string>& texts)
{
    size_t count = 0;
    if (!readAll(fd, &count, sizeof count)) return false;
    texts.assign(count, {});
    for (std::string& text : texts) {
        size_t length = 0;
        if (!readAll(fd, &length, sizeof length)) return false;
        text.resize(length);
        if (!readAll(fd, text.data(), length)) return false;
    }
    return true;
}

// The launcher: runs each command asked for (the last text names the log) and answers its figures.
void serve(int requests, int answers)
{
    std::vector<std::string> request;
    while (receiveAll(requests, request) && !request.empty()) {
        const fs::path log = request.back();
        request.pop_back();
        const RoadFigures figures = runCommand(request, log);
        if (!writeAll(answers, &figures, sizeof figures)) return;
    }
}

} // namespace

Launcher::Launcher()
{
    int requests[2], answers[2];
    if (pipe(requests) != 0) return;
    if (pipe(answers) != 0) {
        close(requests[0]);
        close(requests[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(requests[1]);
        close(answers[0]);
        serve(requests[0], answers[1]);
        _exit(0);
    }
    close(requests[0]);
    close(answers[1]);
    if (pid_ < 0) {
        close(requests[1]);
        close(answers[0]);
        return;
    }
    requests_ = requests[1];
    answers_ = answers[0];
}

Launcher::~Launcher()
{
    if (pid_ <= 0) return;
    close(requests_); // the launcher ends at the end of its requests
    close(answers_);
    waitpid(pid_, nullptr, 0);
}

// One run of the command by the launcher (or by this process when there is none).
RoadFigures Launcher::run(const std::vector<std::string>& arguments, const fs::path& log)
{
    if (pid_ <= 0) return runCommand(arguments, log);
    std::vector<std::string> request = arguments;
    request.push_back(log.string());
    RoadFigures figures;
    if (!sendAll(requests_, request) || !readAll(answers_, &figures, sizeof figures)) return RoadFigures{};
    return figures;
}

} // namespace bench
