#pragma once
// Where the program and its system folder are: in the build tree, or where `cmake --install` put
// them beside this command (PREFIX/bin/drayline, PREFIX/libexec/projectrelaywizard/,
// PREFIX/share/projectrelaywizard/drayline/).
#include <string>

namespace front {

// The projectrelaywizard this command starts.
std::string programPath();
// The charting application's system folder (templates, wizard chart), ending in "/".
std::string systemFolder();

} // namespace front
