/*
 * Gives plan code the current time, from a supplied clock or the system's local time, and turns
 * Windows plan paths into disk paths.
 */
#include "platform/planfile/options.h"

#include "common/text.h"

#include <ctime>

namespace platform::planfile {

common::DateTime ServerOptions::now() const
{
    if (clock) return clock();
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return common::makeDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                            static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min);
}

std::string diskPathOf(const ServerOptions& options, const std::string& path)
{
    std::string result = path;
    // Prefixes are tried in map order and the first match ends the search: with "C:" mapped to
    // "/data", "c:\plans\a.xml" becomes "/data/plans/a.xml".
    for (const auto& [prefix, folder] : options.drives) {
        if (result.size() >= prefix.size() && common::iequals(result.substr(0, prefix.size()), prefix)) {
            result = folder + result.substr(prefix.size());
            break;
        }
    }
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

} // namespace platform::planfile
