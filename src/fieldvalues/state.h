#pragma once
// State owned by fieldvalues: the field value engine's latches and assignment-row context.
#include "common/variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fieldvalues {

// The program's one regional setting: how two-decimal numbers and money are written.
struct RegionalSettings {
    std::string currencySymbol = "$";
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int currencyPosition = 0; // where the symbol stands: 0 before, 1 after, 2 before and 3 after with a blank
    int currencyDigits = 2;   // decimals of money
};

// The answers one task's line has read so far, kept while the builder draws that line (`task` is
// that task meanwhile): a line reads its tag field three times and its symbol texts' fields twice.
// Only an answer read without an error shown is kept, so that a failing read fails each time.
struct LineAnswer {
    std::string asked;      // the field name as asked
    std::string normalized; // as the read leaves it
    common::Variant answer;
};
struct LineAnswers {
    const void* task = nullptr;
    std::vector<LineAnswer> answers;
};

struct State {
    bool notesavailable = true;              // task notes can be read; off after the first failed read
    bool assignmentmode = false;             // on while the cells of an assignment line are filled
    double currentresourceid = 0;            // the resource whose assignment an assignment line shows
    std::int32_t assignmenttaskuniqueid = 0; // unique ID of the assignment line's task
    std::int32_t assignmenttaskid = 0;       // ID of the assignment line's task
    std::string columnheading1;              // first heading line of the last column asked for
    std::string columnheading2;              // second heading line of the last column asked for
    std::int16_t columnformat = 2;           // format code of the last column asked for
    RegionalSettings regional;               // how numbers and money are written (en-US unless set)
    LineAnswers line;                        // the answers of the line being drawn
};

} // namespace fieldvalues
