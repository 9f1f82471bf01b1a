#include "builder/planconnection.h"

#include "program/program.h"

namespace builder {

void FileOpenProjectObject(Program&) {}
void FileOpenProjectServerObject(Program&) {}

} // namespace builder
