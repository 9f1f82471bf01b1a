#pragma once
// Where the plan reader's tests find their plans, and the total of a series they give.
#include "platform/msproject.h"

#include <string>

namespace planfiletest {

inline std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/planfile/" + name;
}
inline std::string sharedPlan(const std::string& name)
{
    return std::string(PRW_SHARED_PLANS) + "/" + name;
}

// The sum of a series' values, periods without a number left out.
inline double seriesTotal(const platform::TimeScaleValues& values)
{
    double sum = 0;
    for (long i = 1; i <= values.count(); ++i)
        if (values.Item(i).value.isNumber()) sum += values.Item(i).value.toDouble();
    return sum;
}

} // namespace planfiletest
