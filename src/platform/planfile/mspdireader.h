#pragma once
// Reads a Microsoft Project XML plan (the MSPDI schema) into a PlanData. A file that cannot be used
// raises common::AppError 1101 whose description names the file and the problem; nothing half-read
// is handed out.
#include "platform/planfile/planmodel.h"

#include <string>
#include <string_view>

namespace platform::planfile {

// The file at diskPath; `fullname` is the name the program knows the plan by (used in messages).
PlanData readPlanFile(const std::string& diskPath, const std::string& fullname);
// The same from XML text already in memory.
PlanData readPlanText(std::string_view xml, const std::string& fullname);

// The text of a child element, empty when absent.
std::string childText(pugi::xml_node node, const char* name);

} // namespace platform::planfile
