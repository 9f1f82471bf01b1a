#include "existingchart/refreshreport.h"

#include "program/program.h"

namespace existingchart {

// The refresh is not built yet, so no report is open while an error is shown.
void logrefresherror(Program&, const common::AppError&) {}

} // namespace existingchart
