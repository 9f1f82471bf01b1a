#pragma once
// A program for the wizard's pages: scripted desktop, in-memory settings, our chart engine with the
// build tree's templates and the plan-file server.
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"
#include "platform/scripted/formdriver.h"
#include "platform/scripted/memorysettings.h"
#include "program/program.h"
#include "startup/fieldlists.h"
#include "wizard/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wizardtest {

inline const std::string systemFolder = std::string(PRW_SYSTEM_FOLDER) + "/";
inline const std::string examplePlan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

struct WizardTest : ::testing::Test {
    WizardTest()
    {
        services.settings = &settings;
        services.desktop = &desktop;
        services.drayline = &drayline;
        services.msproject = &plans;
        desktop.maximumMessages = 20;
        settings.set("sysfolder", systemFolder);
    }

    // Runs the step; true when it ended the program.
    template <typename Step> bool ends(Step&& step)
    {
        try {
            step();
            return false;
        } catch (const common::ProgramEnd&) {
            return true;
        }
    }

    // The first page as the start-up leaves it: the field lists built, the wizard's chart made with
    // its twenty columns,
    // the page loaded (its Load draws the stored type's preview), the messages so far cleared.
    wizard::ChartTypesPage& firstPage()
    {
        if (!p.startup.objdraywizard) {
            startup::setupenterprisefields(p);
            startup::setupnumberfields(p);
            startup::setupdatefields(p);
            p.startup.sysfolder = systemFolder;
            p.startup.objdraywizard = drayline.create("drayline");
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

    platform::scripted::MemorySettings settings;
    platform::scripted::ScriptedDesktop desktop;
    platform::drayline::EngineFactory drayline{desktop, PRW_SYSTEM_FOLDER};
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services;
    Program p{services};
    platform::scripted::FormDriver user{&desktop};
};

} // namespace wizardtest
