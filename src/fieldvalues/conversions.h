#pragma once
// The conversions of the field table, shared by the build's, the assignment and the refresh chains.
#include "common/variant.h"
#include "fieldvalues/fieldtable.h"

#include <functional>
#include <optional>
#include <string>

struct Program;

namespace fieldvalues {

// Reads one property of the object a chain answers from (a task or an assignment).
using PropertyReader = std::function<common::Variant(const std::string& property)>;

// Which words a chain writes for the plan's codes: the build's texts or the refresh's.
enum class CodeWords { Build, Refresh };

// The word for a code of the conversion's table, nullopt when the code is outside it.
std::optional<std::string> codeWord(CodeWords words, Conversion table, long code);

// The row's property read through the reader and converted. Notes are the chain's own affair.
common::Variant convertField(Program& p, const FieldRow& row, const PropertyReader& read,
                             CodeWords words = CodeWords::Build);

// Whether a value is the "NA" that a failed read gives.
inline bool isNA(const common::Variant& value)
{
    return value.isText() && value.text() == "NA";
}

// A date value (or a serial date number) in the format; any other value unchanged ("NA" stays "NA").
common::Variant dateText(const common::Variant& value, const std::string& format);

} // namespace fieldvalues
