#pragma once
// The Microsoft Project field names the wizard offers: the full, date and number field lists.
#include <cstdint>
#include <string>
#include <vector>

struct Program;

namespace startup {

// Stores the name at slot counter of the list (and its key form in normalizedfields while
// storenormalizedfields is True), then moves the counter on.
void addtofieldlist(Program& p, std::vector<std::string>& list, const std::string& fieldname,
                    std::int16_t& counter);
void setupenterprisefields(Program& p);
void setupnumberfields(Program& p);
void setupdatefields(Program& p);
// True when the name is one of the date fields (compared in key form); False for "none" and
// for names shorter than 3 characters.
bool isavaliddatefield(Program& p, const std::string& fieldname);

} // namespace startup
