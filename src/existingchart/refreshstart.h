#pragma once
// The way into a refresh: the chart file and the plan are bound, the chart's schedule tag read
// back, and the refresh options dialog shown.
#include <string>

struct Program;

namespace existingchart {

inline constexpr const char* nonRefreshableMessage = "This schedule is non-refreshable.";
inline constexpr const char* noChartNamedMessage =
    "No chart to refresh was named (\"RefreshdraylineFileName\" is empty).";
inline constexpr const char* noPlanChosenMessage = "No plan was chosen: the chart is not refreshed.";

// Binds the chart and the plan, reads the schedule tag and shows the dialog; returns with it shown.
void RefreshMain(Program& p);
// Reads the schedule tag (or an older chart's "TagInfo") and binds the plan.
void gettag(Program& p);
// Category and type keys from the tag's fields: keys as they stand, or the old numeric codes.
void CheckTypeStrings(Program& p, const std::string& category, const std::string& type);
// Binds the plan of the refresh: the file handed over in mode "refresh", else the one the user picks.
void openprojectserverobject2(Program& p);

} // namespace existingchart
