#pragma once
// Helpers of the coded summary charts: a symbol the builder has just added is found again by its
// symbol tag and coloured or made to show its date; the dynamic rollup's own schedule tag; a trace.
#include "common/variant.h"

#include <string>

struct Program;

namespace chartfamilies {

// Colours the first symbol of the line whose tag equals the tag exactly (case and blanks count)
// and whose toolbox type is above 2. An empty tag or a line without symbols changes nothing.
void setsymbolcolor(Program& p, long& line, const std::string& tag, long colour);
// The first symbol of the line with exactly that tag shows its date at position 3 and its text at
// position 2.
void setsymboldateshow(Program& p, long& line, const common::Variant& tag);
// The dynamic rollup's schedule tag: "Refreshable,0,0,<category>,<type>,<version>,<code field>,
// <unique-ID field>"; the driver's closing write replaces it.
std::string dynamicrollupscheduletag(const Program& p);
void tagthescheduledynamicrollup(Program& p);
// Shows the trace text while the trace switch is on (it never is in a run).
void debugmessage(Program& p, const std::string& text);

} // namespace chartfamilies
