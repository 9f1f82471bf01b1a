#include "wizard/dynamicrolluppages.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "program/program.h"
#include "wizard/pageflow.h"
#include "wizard/pages.h"

#include <string>

namespace wizard {

DynamicRollupPage::DynamicRollupPage(Program& p)
    : WizardPage(p, "DynamicRollup", "Project to Drayline Wizard - Dynamic Rollup", 11)
{
    {
        auto design = designing();
        for (int i = 1; i <= 20; ++i)
            CodeField.addItem("Number " + std::to_string(i));
        for (int i = 1; i <= 30; ++i)
            CodeField.addItem("Text " + std::to_string(i));
        for (int i = 3; i <= 10; ++i)
            Length.addItem(common::str(i));
        UniqueID.addItem("UniqueID");
        for (int i = 1; i <= 30; ++i)
            UniqueID.addItem("Text " + std::to_string(i));
    }
    // Back and Main store nothing.
    setSaveStep([this] { getdynamicrollupsettings(); }, {.back = SaveWhen::never});
    Command4.onClick = [this] { showwizardform(this->p, SetCodeNames(this->p), *this, 2); };
}

// The rollup settings are copied with the page's own logic.
void DynamicRollupPage::getdynamicrollupsettings() {}

SetCodeNamesDialog::SetCodeNamesDialog(Program& p)
    : WizardDialog(p, "SetCodeNames", "Set Code Names for Dynamic Rollup", {0, 0, 5040, 3540})
{
    onLoad = [this] { move(this->p.startup.wizardleft, this->p.startup.wizardtop); };
    Done.onClick = [this] {
        move(this->p.startup.wizardleft, this->p.startup.wizardtop);
        hide();
    };
    Helpbutton.onClick = [this] { this->p.os.desktop->showHelp(this->p.startup.helpfile, 11); };
}

} // namespace wizard
