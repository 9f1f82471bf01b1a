#pragma once
// Writes a plan as Microsoft Project XML (the MSPDI schema), so that a plan made by the export
// opens in Microsoft Project and other planners, and in this reader again.
#include <string>

namespace platform::planfile {

class PlanDocument;

// Writes the plan to `path` through a temporary file beside it, so a failed write leaves no
// half-written plan (and the file it replaces as it was). A file that cannot be written raises
// common::AppError 1101 naming it.
void writePlanFile(PlanDocument& plan, const std::string& path);
// Writes the plan into the folder as "<stem>.xml", else "<stem>-2.xml" and on, never over a file
// that is there; answers the path. Written whole or not at all, as above.
std::string writeNewPlanFile(PlanDocument& plan, const std::string& folder, const std::string& stem);
// Both read the written file back before it takes its name: when it holds a character XML 1.0 does
// not allow, this raises common::AppError 1101 naming `target` and the line.
void checkXmlCharacters(const std::string& path, const std::string& target);

} // namespace platform::planfile
