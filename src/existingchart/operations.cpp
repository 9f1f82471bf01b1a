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

// The refresh and export dialogs are not built yet: their buttons would end the program, so the
// entries end it after saying so.
void RefreshMain(Program& p)
{
    tell(p, refreshNotBuiltMessage);
    startup::Endprogram(p, common::EndReason::notBuilt);
}

void showtheform(Program& p)
{
    tell(p, exportNotBuiltMessage);
    startup::Endprogram(p, common::EndReason::notBuilt);
}

} // namespace existingchart
