#pragma once
// The refresh report: the text file of what a refresh changed, also left on the clipboard.
#include "common/errors.h"

struct Program;

namespace existingchart {

// Writes the error into the refresh report, puts the report on the clipboard and closes it.
void logrefresherror(Program& p, const common::AppError& error);

} // namespace existingchart
