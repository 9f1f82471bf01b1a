#include "wizard/charttypespage.h"

#include "program/program.h"
#include "startup/startup.h"
#include "wizard/chartoptions.h"
#include "wizard/pageflow.h"
#include "wizard/pages.h"

namespace wizard {

ChartTypesPage::ChartTypesPage(Program& p) : WizardPage(p, "ChartTypes", "Project to Drayline Wizard", 5)
{
    {
        auto design = designing();
        // Shown only by the chart types that use them.
        for (platform::forms::Control* extra : std::initializer_list<platform::forms::Control*>{
                 &Label3, &ExtraList, &Evtext, &EV, &Label4, &SPIVariable, &NumbertheSymbolText,
                 &AdjustVerticalTextPos})
            extra->setVisible(false);
    }
    Next.onClick = [this] {
        setchartoptions(this->p);
        if (this->p.wizard.minortypestring == "percentcompletebargraph")
            this->p.wizard.wizardpath = "percentcompletebargraph";
        FinalOptions(this->p).Next.setEnabled(this->p.wizard.wizardpath != "percentcompletebargraph");
        press(Button::Next);
    };
}

} // namespace wizard
