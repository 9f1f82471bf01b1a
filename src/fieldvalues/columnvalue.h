#pragma once
// Task field values: any field named by a field name, read from a task and turned into chart text.
#include "common/variant.h"

#include <cstdint>
#include <memory>
#include <string>

struct Program;

namespace platform {
class Task;
class Assignment;
} // namespace platform

namespace fieldvalues {

// The key of a field name: lower case, every blank removed ("Baseline 1 Cost" -> "baseline1cost").
std::string normalizefieldname(const std::string& name);

// The task's value of the field; the caller's field name is left in key form. While assignmentmode
// is on the value comes from the task's assignment for currentresourceid.
common::Variant columnvalue(Program& p, platform::Task& task, std::string& fieldname);
// A blank plan row (nullptr) takes the failure path: the message, then "NA".
common::Variant columnvalue(Program& p, const std::shared_ptr<platform::Task>& task, std::string& fieldname);
// For lines that hold an assignment itself: in assignment mode that assignment answers.
common::Variant columnvalue(Program& p, platform::Assignment& assignment, std::string& fieldname);

// What a column's cell holds for the field, written so by the build and again by the refresh: the
// task's value as columnvalue reads it, with no currency or percent text, for the column's format
// to show.
common::Variant cellvalue(Program& p, platform::Task& task, const std::string& field);
// Whether the field's cell holds a figure (money, a percentage, a performance index): the refresh
// writes such a cell through cellvalue, as the build does, where its own texts differ.
bool isfigurekey(const std::string& fieldkey);

// Minutes as text in the plan's default duration units (kind 1) or work units (any other kind);
// form 1 gives the text ("2 days", "-3 hrs"), form 2 the number in front of the unit.
common::Variant computedays3(Program& p, std::int32_t minutes, std::int16_t kind, std::int16_t form);

} // namespace fieldvalues
