#include "common/text.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"
#include "startup/settingsblock.h"
#include "startup/startup.h"
#include "wizard/datagraphpages.h"
#include "wizard/pages.h"
#include "wizard/wizardservices.h"

#include <array>

namespace startup {

namespace {

// The value sets as the data graph pages show them; a road that never loaded the pages keeps the
// stored ones, since loading the pages now would show their graphs in the chart being built.
void takevaluesets(Program& p)
{
    auto& w = p.wizard;
    std::array<std::string*, 6> names = {&w.costtype1, &w.costtype2, &w.costtype3,
                                         &w.costtype4, &w.costtype5, &w.costtype6};
    const bool shown = w.datagraphsPage && w.datagraphsPage->loaded();
    // The pages' cumulative boxes and kinds of graph as they stand, whichever page Finish is on.
    if (shown) wizard::Datagraphs(p).savedgsettings();
    w.graph1valuesets = 0;
    w.graph2valuesets = 0;
    for (int i = 0; i < 6; ++i) {
        std::string& name = *names[static_cast<size_t>(i)];
        if (shown)
            name = i < 3 ? wizard::Datagraphs(p).valueSetList(i + 1).text()
                         : wizard::DataGraph2(p).valueSetList(i - 2).text();
        else
            name = getregistrysetting(p, "costtype" + std::to_string(i + 1), "none").toText();
        // The graphs hold what the lists hold now, not what they held when the pages loaded.
        if (common::lcase(common::trim(name)) != "none" && common::charCount(name) >= 3)
            ++(i < 3 ? w.graph1valuesets : w.graph2valuesets);
    }
    // The settings block saves the first two cumulative flags from the builder's copies.
    if (shown) {
        p.builder.graphcumulative1 = static_cast<short>(w.graphcum1);
        p.builder.graphcumulative2 = static_cast<short>(w.graphcum2);
    }
}

} // namespace

void makedraylinechart(Program& p)
{
    auto& w = p.wizard;
    saveregistrysetting(p, "majortypestring", w.majortypestring);
    saveregistrysetting(p, "ptemplatename", w.minortypestring);
    takevaluesets(p);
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
    for (auto* page : wizard::madePages(p))
        if (page->loaded() && page->visible()) page->hide();
    DRLMain(p);
    if (p.startup.tempfilesmade) wizard::KillTempFiles(p);
}

} // namespace startup
