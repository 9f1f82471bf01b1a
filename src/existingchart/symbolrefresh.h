#pragma once
// The symbol refresh of one chart line: each tagged date symbol finds its task again and follows
// the date (and time) of the field it shows; moved symbols are highlighted and reported, symbol
// texts and constraints refreshed, and symbols of tasks the plan no longer has marked.
#include "common/variant.h"

#include <memory>
#include <optional>
#include <string>

struct Program;

namespace platform {
class Task;
}

namespace existingchart {

// The task property that a symbol tag's date field names ("fn" -> "Finish", "b1f" ->
// "baseline1finish"); nothing for a name the refresh does not know.
std::optional<std::string> datefieldproperty(const std::string& datefield);

// A symbol's toolbox number as the chart answers its type: a number, or a text read as one.
double symboltypenumber(const common::Variant& value);

// Refreshes every symbol of the line.
void RefreshRowOfSymbols(Program& p, long line);
// Moves one symbol to its task's date; false when the plan's date is no date (the symbol then
// counts as one without a task). Fails on a failing member, leaving the symbol as it was.
bool RefreshSymbol(Program& p, const std::string& datefield, const std::string& textfield, long line,
                   int symbol, platform::Task& task);
// The report's line of a symbol's old and new dates, with their times unless times are ignored.
std::string oldnewdates(const Program& p, const std::string& olddate, const std::string& oldhour,
                        const std::string& oldminute, const std::string& newdate, const std::string& newhour,
                        const std::string& newminute);
// Counts a symbol whose date moved, highlights it and reports it: the row, the symbol, the date
// field and the old and new dates (oldnew, as the report writes them).
void reportdatechange(Program& p, long line, int symbol, const std::string& datefield,
                      const std::string& oldnew);
// Finds the task by unique ID: sets foundtask and taskfound.
void SetTheTask(Program& p, const std::string& identifier);
// Finds the task by the refresh key's value (a tag key): sets foundtask and taskfound.
void SetTheTaskText(Program& p, const std::string& value);
// True for an empty text or one of blanks only.
bool IsBlank(const std::string& text);
// The new symbol text between as many blanks on each side as the old one had before it, when it
// had at least as many after it (the padding a builder gives a label); else the new text as it is.
std::string paddedas(const std::string& oldtext, const std::string& newtext);

// Marks a symbol whose task is gone with the unused symbol type, keeping its own type to put back.
void marksymbolobsolete(Program& p, long line, int symbol);
// Puts back the type of a symbol that an earlier refresh marked, now that its task is found.
void restoresymboltype(Program& p, long line, int symbol);

} // namespace existingchart
