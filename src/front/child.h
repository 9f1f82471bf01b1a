#pragma once
// The program as a child process: its environment set, its standard error passed through.
#include <map>
#include <string>

namespace front {

struct ChildResult {
    int exitCode = 1;
    std::string lastMessage; // the last line the program wrote on standard error
};

// Runs `program` with the variables set (an empty value removes the variable); waits for it.
ChildResult runProgram(const std::string& program, const std::map<std::string, std::string>& environment);

} // namespace front
