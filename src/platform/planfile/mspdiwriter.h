#pragma once
// Writes a plan as Microsoft Project XML (the MSPDI schema), so that a plan made by the export
// opens in Microsoft Project and other planners, and in this reader again.
#include <string>

namespace platform::planfile {

class PlanDocument;

// Writes the plan to `path` through a temporary file beside it, so a failed write leaves no
// half-written plan. A file that cannot be written raises common::AppError 1101 naming it.
void writePlanFile(PlanDocument& plan, const std::string& path);

} // namespace platform::planfile
