#include "wizard/symbologypages.h"

#include "platform/desktop.h"
#include "program/program.h"
#include "wizard/pageflow.h"

namespace wizard {

ChooseSymbologyPage::ChooseSymbologyPage(Program& p)
    : WizardPage(p, "ChooseSymbology", "Project to Drayline Wizard - Choose Symbology", 8)
{
    {
        auto design = designing();
        VScroll1.setMin(1);
        VScroll1.setMax(72);
        VScroll1.setValue(1);
        SetName.setToolTip("Scroll through the many available sets of symbology.");
        DateLine.setValueSilently(1);
        DateLine.setToolTip("Display a dotted line vertically at the current date.");
        ShowDependencies.setValueSilently(1);
        ShowDependencies.setToolTip("Choose to show task links, or dependencies.");
        ShadeSymbolsAndBars.setValueSilently(1);
        ShadeSymbolsAndBars.setToolTip("Shade symbols and bars to reflect each task's percent complete.");
        COLORCRITICALRED.setToolTip("Choose to color critical tasks red.");
        baseline.setValueSilently(1);
        baseline.setToolTip("Choose to display the baseline, if one is available for the schedule.");
    }
    // Next takes the set before it leaves, Back after; Finish takes it too.
    setSaveStep([this] { takesymbologyset(); }, {.next = SaveWhen::before,
                                                 .back = SaveWhen::after,
                                                 .main = SaveWhen::never,
                                                 .finish = SaveWhen::before});
}

void ChooseSymbologyPage::takesymbologyset()
{
    auto& w = p.wizard;
    w.whichsymbology = VScroll1.value();
    if (w.whichsymbology < 1 || w.whichsymbology > w.symbologysetcount)
        w.whichsymbology = w.symbologysetcount;
}

OptionalSymbologyDialog::OptionalSymbologyDialog(Program& p)
    : WizardDialog(p, "OptionalSymbology", "Optional Symbology", {0, 0, 6480, 3720})
{
    {
        auto design = designing();
        for (auto* bar : {&VScrollOptionalSymbol1, &VScrollOptionalSymbol2, &VScrollOptionalSymbol3,
                          &VScrollOptionalSymbol4}) {
            bar->setMin(13);
            bar->setMax(31);
            bar->setValue(14);
        }
        for (auto* bar : {&vscrolloptionalconnector1, &VScrolloptionalconnector2}) {
            bar->setMin(1);
            bar->setMax(16);
            bar->setValue(7);
        }
    }
    // Done keeps the choices for the run; the dialog's own logic stores them.
    Command1.onClick = [this] { hide(); };
    Helpbutton.onClick = [this] { this->p.os.desktop->showHelp(this->p.startup.helpfile, 15); };
}

} // namespace wizard
