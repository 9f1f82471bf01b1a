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

void startPPT(Program& p)
{
    // Nothing to open after Esc or without a presentation named.
    if (!p.builder.escapepressed && startup::getregistrysetting(p, "pptfile", "xxx").toText() != "xxx") {
        tell(p, presentationNotBuiltMessage);
        startup::Endprogram(p, common::EndReason::notBuilt);
    }
    startup::Endprogram(p);
}

void copydraytopower(Program& p)
{
    if (p.builder.escapepressed) return;
    tell(p, powerPointNotBuiltMessage);
    // Asked for on its own, the copy is the whole road; after a build the chart is kept all the same.
    if (p.startup.projectinterfacetype == "copytopowerpointfromdrayline")
        startup::Endprogram(p, common::EndReason::notBuilt);
}

} // namespace existingchart
