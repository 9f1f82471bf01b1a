#include "wizard/timelinepages.h"

#include "program/program.h"
#include "wizard/pages.h"

#include <string>

namespace wizard {

CodedPresentationTimelinePage::CodedPresentationTimelinePage(Program& p)
    : WizardPage(p, "CodedPresentationTimeline", "Coded Presentation Timeline", 0)
{
    {
        auto design = designing();
        for (int i = 1; i <= 30; ++i)
            CodeField.addItem("Text " + std::to_string(i));
        for (int i = 1; i <= 20; ++i) {
            SymbologyTypeField.addItem("Number " + std::to_string(i));
            SymbolText.addItem("Number " + std::to_string(i));
        }
        VScroll1.setMin(5);
        VScroll1.setMax(250);
    }
    // Back and Main go without saving.
    setSaveStep([this] { savetimelinesettings(); }, {.back = SaveWhen::never});
    auto pickDate = [this] { SelectDate(this->p).showModal(this); };
    StartDateButton.onClick = pickDate;
    FinishDateButton.onClick = pickDate;
}

// The timeline settings are copied with the page's own logic.
void CodedPresentationTimelinePage::savetimelinesettings() {}

SelectDateDialog::SelectDateDialog(Program& p)
    : WizardDialog(p, "SelectDate", "Select Date", {0, 0, 4560, 3840})
{
    Cancel.onClick = [this] { hide(); };
}

} // namespace wizard
