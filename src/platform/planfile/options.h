#pragma once
// What the plan server takes from its surroundings: the clock, the date order of date texts,
// the separators and version it reports, the path mapping, the File Open answer, the output folder.
#include "common/dates.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {
class Desktop;
}

namespace platform::planfile {

struct ServerOptions {
    std::function<common::DateTime()> clock;                       // now; the system clock when empty
    common::DateOrder dateOrder = common::DateOrder::MonthDayYear; // order of date texts written to plans
    std::string listSeparator = ",";
    std::string decimalSeparator = ".";
    std::optional<std::string> version;          // the application's version text
    std::map<std::string, std::string> drives;   // "C:" -> a folder, for Windows paths
    bool answerSet = false;                      // the File Open answer below is scripted
    std::optional<std::string> fileDialogAnswer; // nullopt = Cancel
    Desktop* desktop = nullptr;                  // shows the File Open dialog otherwise
    std::string outputFolder;                    // where new plans are written
    bool showProjectSummaryTask = false;         // task 0 as the first view row

    common::DateTime now() const;
};

// The disk path of a plan path as the program gives it: "\" becomes "/", a mapped drive prefix is
// replaced by its folder.
std::string diskPathOf(const ServerOptions& options, const std::string& path);

} // namespace platform::planfile
