/*
 * Ends a run whose chart type has no builder: the text is made first, the message box shows it,
 * then Endprogram is called with the reason notBuilt.
 */
#include "timephased/notdrawn.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "program/program.h"
#include "startup/charttypenames.h"
#include "startup/errorroutine.h"

namespace timephased {

std::string notdrawnyettext(Program& p)
{
    std::string key = common::trim(p.wizard.minortypestring);
    std::string name = startup::GetFullUpperCaseText(key).toText();
    // A key without a display name is shown as it stands.
    if (name.empty()) name = common::trim(p.wizard.minortypestring);
    return "The chart type " + name + " does not draw yet.";
}

void endnotdrawnyet(Program& p)
{
    p.os.desktop->messageBox(notdrawnyettext(p), platform::MessageButtons::OK);
    startup::Endprogram(p, common::EndReason::notBuilt);
}

} // namespace timephased
