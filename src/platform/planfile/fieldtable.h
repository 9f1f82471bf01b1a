#pragma once
// The field vocabulary of tasks, resources and assignments: field key -> where a plan file keeps
// the value and how it reads. Keys are field names in lower case without blanks ("baseline1cost").
#include <string>
#include <vector>

namespace platform::planfile {

// How an element's text becomes a value, and which empty value a field has.
enum class Kind {
    Text,        // as written; empty ""
    Integer,     // whole number; empty 0
    Percent,     // a task's percent complete: whole as the plan application keeps it, a fraction
                 // as other tools may write it, kept for the charts to take its whole part; empty 0
    Number,      // decimal; empty 0
    Flag,        // "1"/"0"; empty False
    Date,        // "yyyy-mm-ddThh:mm:ss"; empty "NA"
    Duration,    // "PT8H0M0S" -> minutes; empty 0
    Cost,        // hundredths -> currency units; empty 0
    Tenths,      // tenths of minutes -> minutes; empty 0
    Thousandths, // thousandths of minutes -> minutes; empty 0
};

// Where the value comes from.
enum class Source {
    Element,  // the same-named child element
    Baseline, // the Baseline child with the given number
    Custom,   // an ExtendedAttribute (custom field)
    Empty,    // a field the application has but plan files never hold: always the empty value
    Computed, // worked out from other values
};

struct FieldInfo {
    Kind kind = Kind::Text;
    Source source = Source::Element;
    std::string element; // element name (Element, Baseline) or computed rule name (Computed)
    int baseline = 0;    // Baseline number
};

// The info of a field key, or nullptr for a name the object does not have.
const FieldInfo* taskField(const std::string& key);
const FieldInfo* resourceField(const std::string& key);
const FieldInfo* assignmentField(const std::string& key);

// Every field key of the object, in order (what a plan can be asked for).
std::vector<std::string> taskFieldKeys();
std::vector<std::string> resourceFieldKeys();
std::vector<std::string> assignmentFieldKeys();

} // namespace platform::planfile
