#pragma once
// What `drayline help` tells: the commands, the options every road takes, and each command's own.
#include <map>
#include <string>

namespace front {

extern const char* const commandList;
extern const char* const commonHelp;
// The help of each command, by its name.
extern const std::map<std::string, std::string> commandHelp;

} // namespace front
