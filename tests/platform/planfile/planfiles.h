#pragma once
// Where the plan reader's tests find their plans.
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

} // namespace planfiletest
