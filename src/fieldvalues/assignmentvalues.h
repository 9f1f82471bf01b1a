#pragma once
// Assignment field values and WBS text: the field chain of an assignment line.
#include "common/variant.h"

#include <cstdint>
#include <map>
#include <string>

struct Program;

namespace platform {
class Task;
class Assignment;
} // namespace platform

namespace fieldvalues {

// The value of the field for the task's assignment to currentresourceid: from the assignment,
// from the task (durations, text fields), fixed texts, or "NA". A failure gives "NA" silently.
common::Variant columnvalueassignmentdata(Program& p, platform::Task& task, std::string& fieldname);
// The same for a line that holds the assignment itself; its task is found by the assignment's
// taskuniqueid for the fields that come from the task.
common::Variant columnvalueassignmentdata(Program& p, platform::Assignment& assignment,
                                          std::string& fieldname);

// What an assignment line reads for each field key it knows: the property, and whether the
// assignment (else its task) answers it. Fixed texts and the WBS read no property and are left out.
struct AssignmentRead {
    std::string property;
    bool fromAssignment;
};
std::map<std::string, AssignmentRead> assignmentreads();

// The task's WBS code, found by unique ID (version 10 on, uid >= 0) or by task ID; a lookup by
// unique ID that fails falls back to the task ID, whose failure reaches the caller.
common::Variant getwbsstring(Program& p, std::int32_t uniqueid, std::int32_t taskid);

} // namespace fieldvalues
