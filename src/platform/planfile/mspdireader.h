#pragma once
// Reads a Microsoft Project XML plan (the MSPDI schema) into a PlanData. A file that cannot be used
// raises common::AppError 1101 whose description names the file and the problem; nothing half-read
// is handed out.
#include "platform/planfile/planmodel.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::planfile {

// The file at diskPath; `fullname` is the name the program knows the plan by (used in messages).
PlanData readPlanFile(const std::string& diskPath, const std::string& fullname);
// The same from XML text already in memory.
PlanData readPlanText(std::string_view xml, const std::string& fullname);

// The outline number of a task row: the file's own, else made from its place under its parents.
std::string outlineNumberOf(const PlanData& plan, long row);

// The text of a child element, empty when absent.
std::string childText(pugi::xml_node node, const char* name);

// The number at the start of a plan text ("12", "1.5e3"), rounded to a whole number; nothing when
// the text holds no number or one that a whole number cannot hold ("1e308", "nan", "inf").
std::optional<long> wholeNumberText(const char* text);
// The number at the start of a plan text; 0 for a text without one and for "nan" and "inf", which
// no plan field can mean.
double numberText(const char* text);

} // namespace platform::planfile
