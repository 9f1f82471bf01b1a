#pragma once
// The plan connection: opens the plan the build reads and gathers the plan's information.
#include "common/variant.h"

#include <cstdint>
#include <string>

struct Program;

namespace builder {

// The placeholder plan name that means the user picked the plan in Microsoft Project itself.
inline constexpr const char* userOpensThePlan = "Zozuve Opens the File.mpp";
// The message shown while Microsoft Project does not open the plan; OK tries again.
inline constexpr const char* projectBusyMessage =
    "Check to see if MS Project is waiting for user input.  Press OK to try again";
// How often the plan opening is tried before the build gives up.
inline constexpr int planOpenAttempts = 5;

// Opens the plan named by MSProjectFilename and reads its information; projectopened tells
// whether the build can go on.
void FileOpenProjectObject(Program& p);
// Takes the plan already active in Microsoft Project.
void FileOpenProjectServerObject(Program& p);
// Title, view, units, dates and version of the plan; selects the tasks to put out.
void GetProjectInformation(Program& p);
// Refuses a plan with nothing to place on a time scale, where neither the plan nor any of its
// tasks has a start (or a finish), naming the plan; every road that charts the plan asks first.
void requireplandates(Program& p);
// Selects the tasks to put out; count gets their number (0 when none could be taken).
void GetProjectTasks(Program& p, common::Variant& count);
// The builder's stored choices: custom template, refresh field, category, cumulative flags.
void getregistrysettings(Program& p);
// 1 when the name is one of the plan's resource views (exact comparison), else 0.
std::int16_t IsCurrentViewAresourceView(Program& p, const std::string& viewname);
void ApplyAGanttView(Program& p);
void ApplyAResourceView(Program& p);
// Sets projectversiontext and msprojectversion.
void getprojectversion(Program& p);
// The major number of a version text: 8, 9, 10 to 14; anything else 10.
std::int16_t parseprojectversion(const std::string& versiontext);

} // namespace builder
