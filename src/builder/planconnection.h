#pragma once
// The plan connection: opens the plan the build reads and gathers the plan's information.
struct Program;

namespace builder {

void FileOpenProjectObject(Program& p);
void FileOpenProjectServerObject(Program& p);

} // namespace builder
