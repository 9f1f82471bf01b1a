#pragma once
// The task list file.
struct Program;

namespace timephased {

inline constexpr const char* taskListNotBuiltMessage = "Writing a task list file is not available yet.";

// Writes the task list file and ends the program.
[[noreturn]] void WriteOuttasks(Program& p);

} // namespace timephased
