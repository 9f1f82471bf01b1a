#include "wizard/charttextpage.h"

namespace wizard {

namespace {
const char* const titleToolTip =
    "If this is checked, you can type up to 3 lines for a schedule title.  If "
    "unchecked, the Microsoft Office Project project Title and Subject are used.";
}

ChartTextPage::ChartTextPage(Program& p)
    : WizardPage(p, "charttext", "Project to Drayline Wizard - Set Symbol Text and Title", 4)
{
    {
        auto design = designing();
        StartText.setToolTip("Choose the Microsoft Office Project field to display with the start symbol on "
                             "your presentation schedule.");
        FinishText.setToolTip(
            "Choose the Microsoft Office Project field to display with the finish symbol on "
            "your presentation schedule.");
        Custom.setToolTip(titleToolTip);
        title1override.setToolTip(
            "If Custom is checked, you can type up to 3 lines for a schedule title.  If "
            "unchecked, the Microsoft Office Project project Title and Subject are used.");
    }
    // Back and Main leave the page unsaved.
    setSaveStep([this] { savecharttextsettings(); }, {.back = SaveWhen::never});
}

// The symbol text fields and titles are copied with the page's own logic.
void ChartTextPage::savecharttextsettings() {}

} // namespace wizard
