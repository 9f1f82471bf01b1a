#include "timephased/tasklistfile.h"

#include "platform/desktop.h"
#include "program/program.h"
#include "startup/errorroutine.h"

namespace timephased {

void WriteOuttasks(Program& p)
{
    p.os.desktop->messageBox(taskListNotBuiltMessage, platform::MessageButtons::OK);
    startup::Endprogram(p, common::EndReason::notBuilt);
}

} // namespace timephased
