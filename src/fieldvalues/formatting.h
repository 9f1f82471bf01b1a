#pragma once
// Value formatting for display: percent signs and currency texts, decided by the field key.
#include <string>

struct Program;

namespace fieldvalues {

// The value as the field shows it: "" for "none", "%" after a percent field's value, currency
// for a cost field, else the value unchanged. The caller's field name is left in key form.
std::string formatcolumnvalue(Program& p, const std::string& value, std::string& fieldname);
// A number as currency in the plan's currency ("$1,234.50", "-$12.00", "£7.00"); an empty value
// is zero ("$0.00"); a value that is not a number ("NA") passes through unchanged.
std::string formatcurrencyvalue(Program& p, const std::string& value);

bool isPercentKey(const std::string& key);
bool isCostKey(const std::string& key);

} // namespace fieldvalues
