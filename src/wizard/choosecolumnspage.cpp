#include "wizard/choosecolumnspage.h"

#include "program/program.h"
#include "wizard/pages.h"

#include <algorithm>

namespace wizard {

namespace {
const char* const columnToolTip = "Choose the Microsoft Office Project field to display.";
}

ChooseColumnsPage::ChooseColumnsPage(Program& p)
    : WizardPage(p, "choosecolumns", "Project to Drayline Wizard - Choose Additional Columns", 6)
{
    {
        auto design = designing();
        for (int k = 1; k <= 10; ++k)
            box(k).setToolTip(columnToolTip);
    }
    setSaveStep([this] { getcolumnfields(); }, {.main = SaveWhen::never});
    Next.onClick = [this] {
        const bool stepByStep = this->p.wizard.minortypestring == "ganttstepbystep";
        ChooseSymbology(this->p).OptionalSymbols.setVisible(stepByStep);
        ChooseSymbology(this->p).OptionalSymbols.setEnabled(stepByStep);
        press(Button::Next);
    };
}

platform::forms::ComboBox& ChooseColumnsPage::box(int k)
{
    platform::forms::ComboBox* boxes[] = {&columnleft1,  &columnleft2,  &columnleft3,  &columnleft4,
                                          &columnleft5,  &columnright1, &columnright2, &columnright3,
                                          &columnright4, &columnright5};
    return *boxes[std::clamp(k, 1, 10) - 1];
}

// The columns' fields are taken with the column page's own logic.
void ChooseColumnsPage::getcolumnfields() {}

} // namespace wizard
