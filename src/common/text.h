#pragma once
// Text and number conversions as the program has always done them.
#include "common/variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Number to text with one leading blank before a non-negative number: " 1", " 8.5", "-5".
std::string str(double number);
// str(whole) appended to `out`, without making a text of its own: the status lines of long loops.
void appendStr(std::string& out, long whole);
// Number to text without the blank: "1", "8.5", "-5"; at most 15 significant digits.
std::string numberText(double number);
// The number at the start of a text, 0 when there is none: " 3abc" -> 3, "-2.5 days" -> -2.5.
double val(std::string_view text);
// Whether the whole text (blanks around allowed) is a number.
bool isNumeric(std::string_view text);

// Rounding as the program's whole-number conversions do it: halves to even.
double roundHalfEven(double value);
// Strict conversions of a variant (error 13 for a text that is not a number, 6 on overflow).
std::int16_t cint(const Variant& value);
std::int32_t clng(const Variant& value);
double cdbl(const Variant& value);
// The leading number of the value's text, rounded to a 16-bit whole number (never fails on text).
std::int16_t valShort(std::string_view text);

std::string lcase(std::string_view text);
std::string ucase(std::string_view text);
std::string trim(std::string_view text);
bool iequals(std::string_view a, std::string_view b);
// Lower case with every blank removed: the key form of names ("Baseline 1 Cost" -> "baseline1cost").
std::string keyOf(std::string_view text);
// keyOf(text) written into `key`, whose room is used again: for a key made at every row.
void keyOfInto(std::string_view text, std::string& key);
// Split at every occurrence of the separator; an empty text gives one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);
// Replace every occurrence.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);
// Position (from 1) of the first occurrence at or after `start` (from 1), 0 when absent.
size_t instr(size_t start, std::string_view text, std::string_view what);
// Characters of a UTF-8 text (a stray byte goes with the character before it).
size_t charCount(std::string_view text);
// The first `count` characters of a UTF-8 text, never a part of one.
std::string leftChars(std::string_view text, size_t count);

} // namespace common
