#include "builder/chartdriver.h"

#include "program/program.h"
#include "startup/errorroutine.h"

namespace builder {

void buildchart(Program& p) { startup::Endprogram(p); }

} // namespace builder
