#pragma once
// The value that automation calls pass and return: empty, bool, whole number, double, date or text.
#include "common/dates.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace common {

class Variant {
public:
    enum class Kind { Empty, Bool, Integer, Double, Date, Text };

    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(double value) : value_(value) {}
    Variant(DateTime value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(std::string_view value) : value_(std::string(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double || kind() == Kind::Bool; }

    // The program's text of the value: numbers without a leading blank ("1", "8.5", "-5"),
    // True/False as "True"/"False", dates as mm/dd/yyyy (with hh:nn when not midnight), empty as "".
    std::string toText() const;
    // The value as a double: numbers as they are, texts strictly (error 13 when not a number).
    double toDouble() const;
    // 16-bit and 32-bit whole numbers, halves rounded to even; error 6 when out of range.
    std::int16_t toShort() const;
    std::int32_t toLong() const;
    bool toBool() const;
    // A date value, or a text parsed in month/day/year order; error 13 otherwise.
    DateTime toDate() const;

    // The raw alternatives, for callers that look at the kind first.
    const std::string& text() const { return std::get<std::string>(value_); }
    std::int64_t integer() const { return std::get<std::int64_t>(value_); }
    double real() const { return std::get<double>(value_); }
    DateTime date() const { return std::get<DateTime>(value_); }
    bool boolean() const { return std::get<bool>(value_); }

    friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, DateTime, std::string> value_;
};

} // namespace common
