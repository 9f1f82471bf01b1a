#pragma once
// The wizard tests' program (see programfixture.h), with the first page as the start-up leaves it
// and the user's hand on the forms.
#include "../../common/wholeprogram.h"
#include "platform/scripted/formdriver.h"
#include "startup/fieldlists.h"
#include "wizard/optionalsymbols.h"
#include "wizard/pages.h"

#include <string>
#include <vector>

namespace wizardtest {

using programtest::examplePlan;
using programtest::systemFolder;

struct WizardTest : programtest::ProgramTest {
    // The symbol bitmaps the pages fetched go, as the program deletes them at its end.
    ~WizardTest() override { wizard::KillTempFiles(p); }

    // The first page as the start-up leaves it: the field lists built, the wizard's chart made with
    // its twenty columns, the page loaded (its Load draws the stored type's preview), the messages
    // so far cleared.
    wizard::ChartTypesPage& firstPage()
    {
        if (!p.startup.objdraywizard) {
            startup::setupenterprisefields(p);
            startup::setupnumberfields(p);
            startup::setupdatefields(p);
            p.startup.sysfolder = systemFolder;
            p.startup.objdraywizard = charts.create("drayline");
            p.startup.objdraywizard->use20columns();
            p.startup.wizardchartready = true;
        }
        auto& page = wizard::ChartTypes(p);
        page.MajorType.text(); // the first touch loads the page
        desktop.messages.clear();
        return page;
    }

    // The names of the loaded pages and dialogs that are shown.
    std::vector<std::string> shownPages()
    {
        std::vector<std::string> names;
        for (auto* page : wizard::madePages(p))
            if (page->loaded() && page->visible()) names.push_back(page->name());
        return names;
    }

    platform::scripted::FormDriver user{&desktop};
};

} // namespace wizardtest
