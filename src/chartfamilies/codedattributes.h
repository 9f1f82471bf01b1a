#pragma once
// What the coded summary charts share: a chart line per value of a plan field (the row names,
// found again by value), the looks of a task's symbol read from further fields of the task, and
// the step that puts those looks on the symbol just added.
#include "common/variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct Program;

namespace platform {
class Task;
}

namespace chartfamilies {

// The row names in the order they first occur; row n is chart line n. Rows are found by the exact
// value (case and blanks count), the first row of a value winning.
class CodedRows {
  public:
    // The row of the value, made when the value has none yet; `made` tells which.
    long add(const std::string& value, bool& made);
    long count() const { return static_cast<long>(names_.size()); }
    const std::string& name(long row) const { return names_.at(static_cast<size_t>(row - 1)); }
    friend long getrowindex(const std::string& key, const CodedRows& rows);

  private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, long> rows_;
};

// The row of the key, 0 when it has none.
long getrowindex(const std::string& key, const CodedRows& rows);

// The text from which a task's symbol tags are made, as it stands.
std::string correctedstring(const std::string& text);

// A row value names no row when it sorts at or before three blanks: an empty value, a few blanks.
bool namesnorow(const std::string& value);

// A field value as a whole number (halves to even) of 16 bits (shortrange) or 32, or nothing when
// the value is empty or blank; a value that is no number fails with a type mismatch, one too large
// for the whole number is its nearest value (32767 for 33573 in 16 bits).
std::optional<std::int32_t> wholenumber(const common::Variant& value, bool shortrange);

// The looks of one task's symbol as its fields give them, by the coded symbols page's fields.
struct SymbolLooks {
    std::int16_t level = 1;         // 1 to 3
    std::int16_t levelasread = 0;   // the level before it was corrected; 0 for an empty value
    std::int16_t symboltype = 1;    // toolbox symbol 1 to 32
    long colorindex = 18;           // palette 0 to 18
    double size = 1.0;              // 0.25 to 5
    std::int16_t dateposition = -1; // 1 to 13; -1 when not read or out of range
    std::int16_t textposition = -1;
};
SymbolLooks readsymbollooks(Program& p, platform::Task& task);

// Applies the looks to the line's last symbol, correcting the caller's values to those applied:
// positions 1..13 else 1, size 0.2..5 else 1, type 1..32 else 1, the colour as given, the level
// clamped to 1..3 (vertical level 0..2). A failing call is reported and ends the program.
void setsymprops(Program& p, long& line, std::int16_t& textposition, std::int16_t& dateposition, double& size,
                 std::int16_t& level, std::int16_t& symboltype, long& color);

} // namespace chartfamilies
