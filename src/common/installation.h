#pragma once
// Where an installed program finds its files: `cmake --install` puts the command, the program and
// the charting application's system folder under one prefix, and each finds the others from its
// own place there. A program run from the build tree finds nothing here and uses the build's.
#include <string>
#include <string_view>

namespace common {

// PREFIX/`shared` when the running program is PREFIX/`self` ("bin/drayline") and that folder
// exists; empty otherwise.
std::string installedFolder(std::string_view self, std::string_view shared);

} // namespace common
