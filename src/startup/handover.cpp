#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"
#include "startup/settingsblock.h"
#include "startup/startup.h"
#include "wizard/pages.h"
#include "wizard/wizardservices.h"

namespace startup {

void makedraylinechart(Program& p)
{
    auto& w = p.wizard;
    saveregistrysetting(p, "majortypestring", w.majortypestring);
    saveregistrysetting(p, "ptemplatename", w.minortypestring);
    w.costtype1 = wizard::Datagraphs(p).valueSetList(1).text();
    w.costtype2 = wizard::Datagraphs(p).valueSetList(2).text();
    w.costtype3 = wizard::Datagraphs(p).valueSetList(3).text();
    w.costtype4 = wizard::DataGraph2(p).valueSetList(1).text();
    w.costtype5 = wizard::DataGraph2(p).valueSetList(2).text();
    w.costtype6 = wizard::DataGraph2(p).valueSetList(3).text();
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
    DRLMain(p);
    if (p.startup.tempfilesmade) wizard::KillTempFiles(p);
}

void cleanup(Program& p, common::EndReason reason)
{
    if (p.startup.tempfilesmade) wizard::KillTempFiles(p);
    Endprogram(p, reason);
}

} // namespace startup
