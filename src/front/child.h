#pragma once
// The program as a child process: its environment set, its messages and its status texts read
// from two pipes of their own as it runs.
#include <functional>
#include <map>
#include <string>

namespace front {

// The descriptor on which the child writes its status texts, one a line (DRAYLINE_STATUS_FD).
inline constexpr int statusDescriptor = 3;

struct ChildLines {
    std::function<void(const std::string&)> status;  // a status text
    std::function<void(const std::string&)> message; // a line of its standard error
};

// How the program ended: its exit code, or the signal that ended it.
struct ChildEnd {
    int exitCode = 1;
    int signal = 0; // non-zero when a signal ended it; exitCode is then 128 + signal
    int pid = 0;    // the process it ran as (0 when it could not be started), which names its temporaries
};

// Runs `program` with the variables set (an empty value removes the variable) and waits for it,
// handing on each line as it comes. Exit code 1 when it could not be started. SIGTERM and SIGHUP
// given to the command go on to the program; Ctrl-C reaches both.
ChildEnd runProgram(const std::string& program, const std::map<std::string, std::string>& environment,
                    const ChildLines& lines);

} // namespace front
