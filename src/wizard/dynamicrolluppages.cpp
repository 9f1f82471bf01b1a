#include "wizard/dynamicrolluppages.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "program/program.h"
#include "startup/registry.h"
#include "wizard/pageflow.h"
#include "wizard/pages.h"

#include <cmath>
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
        CodeField.setToolTip("The Microsoft Office Project field used as a code field in your project.");
        Length.setToolTip("Length of the code field used in the Microsoft Office Project file.");
        UniqueID.setToolTip("The field used to represent UniqueID.  This is usually UniqueID, unless many "
                            "projects are referenced.");
        MatchingColors.setValueSilently(RollupChoices{}.matchingcolors);
        MatchingColors.setToolTip(
            "Select to have symbology use matching colors for baseline and non-baseline "
            "dates for a single task.");
        Command4.setToolTip("Click to set the task names associated with codes in your Microsoft Office "
                            "Project schedule.");
    }
    // Back and Main store nothing.
    setSaveStep([this] { getdynamicrollupsettings(); }, {.back = SaveWhen::never});
    Command4.onClick = [this] { showwizardform(this->p, SetCodeNames(this->p), *this, 2); };
}

// A length that is empty or no number gives its leading number, else 0, which the builder turns
// into its own default.
void DynamicRollupPage::getdynamicrollupsettings()
{
    takerollup(p, {CodeField.text(), Length.text(), UniqueID.text(), MatchingColors.value()});
}

void takerollup(Program& p, const RollupChoices& choices)
{
    auto& w = p.wizard;
    const double length = std::floor(common::val(choices.length));
    w.codelength = length < -32768 || length > 32767 ? 0 : static_cast<short>(length);
    w.usematchingcolors = choices.matchingcolors;
    w.uniqueidfordynamicrollup = choices.uniqueid;
    w.codefield = choices.codefield;
}

SetCodeNamesDialog::SetCodeNamesDialog(Program& p)
    : WizardDialog(p, "SetCodeNames", "Set Code Names for Dynamic Rollup", {0, 0, 5040, 3540})
{
    // The box shows the table as stored, so that Done on an untouched dialog keeps it.
    onLoad = [this] {
        auto& w = this->p.wizard;
        move(this->p.startup.wizardleft, this->p.startup.wizardtop);
        if (w.dynamiccodenames.empty())
            w.dynamiccodenames = startup::readrawsetting(this->p, "DynamicCodeNames");
        Codenames.setText(w.dynamiccodenames);
    };
    Done.onClick = [this] {
        move(this->p.startup.wizardleft, this->p.startup.wizardtop);
        this->p.wizard.dynamiccodenames = Codenames.text();
        startup::saveregistrysetting(this->p, "dynamiccodenames", this->p.wizard.dynamiccodenames);
        hide();
        // The page comes forward again with the focus on its first box, not on the button that
        // opened the dialog, so that Enter goes on as on every page.
        if (auto& page = DynamicRollup(this->p); page.visible()) page.show();
    };
    Helpbutton.onClick = [this] { this->p.os.desktop->showHelp(this->p.startup.helpfile, 11); };
}

} // namespace wizard
