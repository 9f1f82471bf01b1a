#include "wizard/stopspage.h"

namespace wizard {

StopsPage::StopsPage(Program& p)
    : WizardPage(p, "stops", "Project to Drayline Wizard - Add a Stoplight Column", 18)
{
    // Back saves after the page change, Main before it.
    setSaveStep([this] { savestoplightsettings(); }, {.back = SaveWhen::after, .main = SaveWhen::before});
}

// The stoplight settings are copied with the stoplight page's own logic.
void StopsPage::savestoplightsettings() {}

} // namespace wizard
