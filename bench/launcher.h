#pragma once
// Runs of a command for the benchmarks, each a child process of its own, timed in CPU seconds (its
// own and its children's) and wall seconds, with the peak memory of its largest process.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

struct RoadFigures {
    double cpu = 0;  // user + system seconds of the command and the program it starts
    double wall = 0; // seconds from start to end
    long peakKb = 0;
    bool ok = false; // it ran and exited 0
};

// One run of the command; its standard output and error go to `log`.
RoadFigures runCommand(const std::vector<std::string>& arguments, const std::filesystem::path& log);

// The runs are spawned by a small process of their own, forked before any plan is made: a spawned
// child shares the memory of the process that spawned it until it starts the command, and the
// kernel counts that process's pages (the plans this one holds, some 200 MB at 100,000 tasks) in the
// run's peak memory.
class Launcher {
  public:
    Launcher();
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // One run of the command by the launcher (or by this process when there is none).
    RoadFigures run(const std::vector<std::string>& arguments, const std::filesystem::path& log);

  private:
    pid_t pid_ = -1;
    int requests_ = -1, answers_ = -1;
};

} // namespace bench
