#include "existingchart/operations.h"

#include "platform/desktop.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"

namespace existingchart {

namespace {

void tell(Program& p, const char* message)
{
    p.os.desktop->messageBox(message, platform::MessageButtons::OK);
}

} // namespace

// The export dialog is not built yet: its buttons would end the program, so the entry ends it
// after saying so.
void showtheform(Program& p)
{
    tell(p, exportNotBuiltMessage);
    startup::Endprogram(p, common::EndReason::notBuilt);
}

} // namespace existingchart
