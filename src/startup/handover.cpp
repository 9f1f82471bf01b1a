#include "common/text.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"
#include "startup/settingsblock.h"
#include "startup/startup.h"
#include "wizard/datagraphchoices.h"
#include "wizard/showing.h"
#include "wizard/wizardservices.h"

namespace startup {

void makedraylinechart(Program& p)
{
    auto& w = p.wizard;
    saveregistrysetting(p, "majortypestring", w.majortypestring);
    saveregistrysetting(p, "ptemplatename", w.minortypestring);
    wizard::takevaluesets(p);
    // A chart type whose pages offer no finish symbol text gets none, as it does when it is built
    // without the pages.
    if (!w.finishtextenabled) w.finishtextfield = "none";
    wizard::getsettemplatesettings(p, 1);
    StartDRL(p);
}

void StartDRL(Program& p)
{
    saveregistrysetting(p, "InvokedFrom", "drlwiz");
    saveregistrysetting(p, "ProjectInterfaceType", p.wizard.powerpointoption ? "buildppt" : "build");
    getsetregistrysettings(p, 2);
    CleanupNoQuit(p);
}

void CleanupNoQuit(Program& p)
{
    struct HandOver {
        explicit HandOver(bool& flag) : flag(flag) { flag = true; }
        ~HandOver() { flag = false; }
        bool& flag;
    } handOver(p.startup.inFinishHandOver);
    // The build's progress stands in the status window, which shows only while no window of the
    // wizard does: the pages the build itself leaves shown (the last page of most roads) step aside.
    wizard::hidepages(p);
    DRLMain(p);
    if (p.startup.tempfilesmade) wizard::KillTempFiles(p);
}

} // namespace startup
