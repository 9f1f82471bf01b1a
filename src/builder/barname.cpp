/*
 * Compares characters per day, the name's over its bar against 230 over the plan, each rounded
 * half to even first.
 */
#include "builder/barname.h"

#include "common/text.h"

namespace builder {

bool nameatbarstart(const std::string& name, common::DateTime start, common::DateTime finish,
                    common::DateTime planstart, common::DateTime planfinish)
{
    const double length = static_cast<double>(common::charCount(name));
    long bardays = common::daysBetween(start, finish);
    if (bardays == 0) bardays = 1;
    long projectdays = common::daysBetween(planstart, planfinish);
    if (projectdays < 1) projectdays = 1;
    // A 100-day plan allows 2.3, rounded to 2; a 20-character name over 8 days needs 2.5, also
    // rounded to 2, and fits.
    const double available = common::roundHalfEven(230.0 / static_cast<double>(projectdays));
    const double needed = common::roundHalfEven(length / static_cast<double>(bardays));
    return needed <= available;
}

} // namespace builder
