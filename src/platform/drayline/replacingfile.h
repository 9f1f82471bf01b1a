#pragma once
// The chart engine saves through the shared replacing file.
#include "platform/files/replacingfile.h"

namespace platform::drayline {

using platform::files::FileWriter;
using platform::files::removeStaleTemporaries;
using platform::files::ReplacingFile;

} // namespace platform::drayline
