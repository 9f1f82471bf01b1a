#pragma once
// The chart-type dispatch: one table from type key to the arm that builds that chart type.
#include <string>
#include <string_view>
#include <unordered_map>

struct Program;

namespace builder {

using DispatchArm = void (*)(Program&);

// Type key -> arm. A chart type joins the dispatch as one row of this table.
const std::unordered_map<std::string_view, DispatchArm>& dispatchtable();
// The arm of a key that no row names: page set-up and the plain task loop.
void defaultarm(Program& p);
// Runs the arm of the key (compared exactly, case included), or the default arm.
void dispatchcharttype(Program& p, const std::string& key);
// Whether a row of the table names the key.
bool hasdispatcharm(const std::string& key);

// Rolls the lines up to the outline-level limit when the limit is 1 to 19.
void rollupoutline(Program& p);

} // namespace builder
