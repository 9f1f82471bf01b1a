#pragma once
// The task list file: every task's unique ID and name, one record after the other
// (" 1,Design 2,Build"), in a file of the temporary folder whose name is the same in every run.
#include <string>

struct Program;

namespace timephased {

// The folder the file goes into: the desktop's temporary folder (TEMP, else TMPDIR, else the
// system's), else the system's temporary folder.
std::string tasklistfolder(Program& p);
// The full name of the file, eight digits and the extension in the temporary folder, made to hold
// a probe line; the empty text after a failure, which is reported.
std::string maketempfilename(Program& p, const std::string& extension);
// Writes the task list of the plan named by "msprojectfilename" and ends the program.
[[noreturn]] void WriteOuttasks(Program& p);

} // namespace timephased
