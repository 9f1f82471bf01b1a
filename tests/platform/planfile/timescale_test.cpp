// Time-phased values of the plan: aligned periods with exclusive end dates, and the values of the
// measures spread over the working days.
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include "common/errors.h"

#include <gtest/gtest.h>

using namespace platform::planfile;
using common::Variant;
using planfiletest::fixture;

namespace {

std::vector<std::string> valuesOf(const platform::TimeScaleValues& values)
{
    std::vector<std::string> result;
    for (long i = 1; i <= values.count(); ++i)
        result.push_back(values.Item(i).value.toText());
    return result;
}

std::vector<std::string> endsOf(const platform::TimeScaleValues& values)
{
    std::vector<std::string> result;
    for (long i = 1; i <= values.count(); ++i)
        result.push_back(common::formatDate(values.Item(i).enddate, "mm/dd/yyyy"));
    return result;
}

} // namespace

TEST(PlanTimeScale, PeriodsAndValues)
{
    PlanFileFactory factory;
    auto summary = factory.bindDocument(fixture("office-move.xml"))->projectsummarytask();
    struct Case {
        const char* from;
        const char* to;
        long type;
        int unit;
        std::vector<std::string> ends;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        // Days: the survey works in its own calendar, which takes Mondays off: its 24 hours of work
        // fall on the Tuesday of its two days, nothing on the rest.
        {"3/3/2025",
         "3/7/2025",
         0,
         4,
         {"03/04/2025", "03/05/2025", "03/06/2025", "03/07/2025", "03/08/2025"},
         {"0", "1440", "0", "0", "0"}},
        {"3/3/2025",
         "3/7/2025",
         2,
         4,
         {"03/04/2025", "03/05/2025", "03/06/2025", "03/07/2025", "03/08/2025"},
         {"0", "1440", "1440", "1440", "1440"}},
        // Weeks start on the plan's week start day (Monday); the move's 40 hours are the second week.
        {"3/4/2025", "3/14/2025", 0, 3, {"03/10/2025", "03/17/2025"}, {"1440", "2400"}},
        // Months: the baseline cost fell in February, half the survey is earned in March; planned
        // and earned value are running totals.
        {"2/10/2025", "3/20/2025", 12, 2, {"03/01/2025", "04/01/2025"}, {"600", "600"}},
        {"2/10/2025", "3/20/2025", 11, 2, {"03/01/2025", "04/01/2025"}, {"0", "300"}},
        {"2/10/2025", "3/20/2025", 49, 2, {"03/01/2025", "04/01/2025"}, {"0", "0.5"}},
        // Nothing actual yet: the cost performance index has no value.
        {"2/10/2025", "3/20/2025", 537, 2, {"03/01/2025", "04/01/2025"}, {"", ""}},
        // Quarters and years follow the calendar.
        {"3/3/2025", "4/2/2025", 5, 1, {"04/01/2025", "07/01/2025"}, {"800", "0"}},
        {"3/3/2025", "3/14/2025", 0, 0, {"01/01/2026"}, {"3840"}},
    };
    for (const Case& c : cases) {
        auto values = summary->TimeScaleData(c.from, c.to, c.type, c.unit, 1);
        EXPECT_EQ(endsOf(values), c.ends) << c.type << " in " << c.unit;
        EXPECT_EQ(valuesOf(values), c.values) << c.type << " in " << c.unit;
    }
    EXPECT_THROW(summary->TimeScaleData("not a date", "3/7/2025", 0, 4, 1), common::AppError);
    EXPECT_THROW(summary->TimeScaleData("3/3/2025", "3/7/2025", 0, 7, 1), common::AppError);
}
