/*
 * Carries a run from its first line to either the wizard's first page or a single operation. The
 * stored "ProjectInterfaceType" decides: main prepares the shared state, loads the settings, and
 * then opens the wizard or hands over to DRLMain. Coming back to the wizard repeats much of that
 * preparation but binds the wizard's chart from its file. Both ways into the wizard bind the plan
 * through getresources, which tolerates a plan that cannot be opened, whereas a failure around the
 * chart is reported and ends the program.
 */
#include "startup/startup.h"

#include "builder/planconnection.h"
#include "common/text.h"
#include "existingchart/operations.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/charttypenames.h"
#include "startup/errorroutine.h"
#include "startup/fieldlists.h"
#include "startup/objects.h"
#include "startup/registry.h"
#include "startup/settingsblock.h"
#include "timephased/tasklistfile.h"
#include "wizard/showing.h"
#include "wizard/wizardservices.h"

namespace startup {

namespace {

std::string setting(Program& p, const std::string& key, const std::string& fallback)
{
    return getregistrysetting(p, key, fallback).toText();
}

// Microsoft Project for the wizard. A run that cannot create it goes on without it: the wizard
// binds its plan by path and the builder creates its own.
void createWizardProjectApplication(Program& p)
{
    common::ignoringErrors(
        [&] { p.startup.objprojectapplication = projectFactory(p).create("MSProject.application"); });
}

void takeScreenMetrics(Program& p)
{
    p.startup.twipsperpixelx = p.os.desktop->twipsPerPixelX();
    p.startup.twipsperpixely = p.os.desktop->twipsPerPixelY();
}

void buildFieldLists(Program& p)
{
    setupenterprisefields(p);
    setupnumberfields(p);
    setupdatefields(p);
}

// An absent or short "Quenbrook" means no caller vouches for the stored "invokedfrom".
void applyQuenbrookRule(Program& p)
{
    // The length alone is tested: a text of two characters clears "invokedfrom", one of three
    // keeps it.
    if (setting(p, "Quenbrook", "").size() < 3) saveregistrysetting(p, "invokedfrom", "");
}

void countCustomTemplates(Program& p)
{
    // The last piece is not counted, so the default "none", a single piece, gives 0 templates.
    p.startup.customtemplatecount =
        static_cast<int>(common::split(p.startup.customtemplates, "|").size()) - 1;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The length test must come first: for a text shorter than the ending the unsigned subtraction
    // would wrap round to a huge position.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Loads the chart type's template into the wizard's chart; a type that cannot be loaded gives
// the wizard's own chart.
void loadWizardTemplate(Program& p)
{
    auto& s = p.startup;
    const std::string& type = p.wizard.minortypestring;
    // A type ending in ".dyb" gets an empty path instead of a template name. The ending is
    // compared with its case, so ".DYB" does not match.
    const std::string path = endsWith(type, ".dyb") ? std::string() : s.sysfolder + "msp\\" + type + ".dya";
    try {
        wizardChart(p).loadfile(path);
        // This sits in the same try as the load, so an error here also replaces a template that
        // did load with projectwizard.dya.
        wizardChart(p).SetLastUsedMPPFile(p.wizard.MSProjectFileName);
    } catch (const common::AppError&) {
        // Nothing catches an error here within this function; it reaches the caller's handler,
        // which ends the program.
        wizardChart(p).loadfile(s.sysfolder + "msp\\projectwizard.dya");
    }
}

// Steps 11 to 17 of the start: the wizard on its first page. Without its chart the wizard
// cannot show anything, so a failure here is reported and ends the program.
void openTheWizard(Program& p)
{
    auto& s = p.startup;
    auto& w = p.wizard;
    try {
        s.objdraywizard = draylineFactory(p).create(s.automationname);
        wizardChart(p).Activate();
        wizardChart(p).use20columns();
        s.wizardchartready = true;
        wizardChart(p).AllColorsAreRGB();
        loadWizardTemplate(p);
        wizardChart(p).setmiscproperty("HighlightInvisibleSymbols", 0);
        getresources(p);
        applyQuenbrookRule(p);
        saveregistrysetting(p, "draylinesystemfolder", s.sysfolder);
        s.standardtemplatesfolder = s.sysfolder + "msp";
        wizard::getbitmapnames(p);
        // The count has to be ready before the first page is touched, so it stays ahead of the
        // wizard calls that follow.
        countCustomTemplates(p);
        wizard::AddStringsToSubTypesList(p);
        if (w.majortypestring == "custom") wizard::showtypeonfirstpage(p, w.minortypestring);
        s.startingup = false;
        saveregistrysetting(p, "dg1overlay", "0");
        wizard::ShowPreview3(p);
    } catch (const common::AppError& error) {
        handleerror(p, error);
        // Endprogram does not return, so the first page below is shown only after every step above
        // has succeeded.
        Endprogram(p, common::EndReason::failed);
    }
    // This call is outside the try: an error raised by the page goes on to the caller and is not
    // reported here.
    wizard::showfirstpage(p);
}

void listResources(Program& p)
{
    auto& s = p.startup;
    // Without a plan the names, title and subject keep the values they had.
    if (!s.objwizardproject) return;
    auto resources = s.objwizardproject->resources();
    if (resources && resources->count() >= 1) {
        showstatus(p, "Getting MS Project Resources");
        std::vector<std::string> names;
        // Microsoft Project counts its resources from 1, so the loop runs up to and including the
        // count.
        for (long i = 1; i <= resources->count(); ++i) {
            auto resource = resources->Item(i);
            // A blank row in the resource sheet comes back as no object and is passed over. With
            // unnamed resources dropped as well, a place in the list is not the resource's number:
            // if row 2 of 3 is blank, the second name belongs to row 3.
            if (!resource) continue;
            std::string name = resource->get("Name").toText();
            if (!name.empty()) names.push_back(std::move(name));
        }
        // Kept aside rather than put into the first page's extra list: that list also serves the
        // scatter chart and the Custom filter, and touching the page here would load it before the
        // custom templates are counted.
        s.resourcenames = std::move(names);
    }
    // Title and subject are taken even from a plan that has no resources.
    s.wizardprojecttitle = s.objwizardproject->Title();
    s.wizardprojectsubject = s.objwizardproject->Subject();
}

// It never returns, so getresources can use it as a plain check; the error thrown lands in the
// handler of the try around it.
[[noreturn]] void planNotOpened(const std::string& name)
{
    throw common::AppError(common::err::badFile, "Microsoft Project did not open the plan " + name,
                           "fileopen");
}

} // namespace

void main(Program& p)
{
    auto& s = p.startup;
    auto& w = p.wizard;
    auto& b = p.builder;

    // Puts the four stored keys back to "none" at each start, which drops a choice left under them
    // by an earlier run.
    for (int i = 1; i <= 4; ++i)
        saveregistrysetting(p, "GanttOptionalSymbols" + std::to_string(i), "none");
    w.ganttoptionalsymbols1 = w.ganttoptionalsymbols2 = w.ganttoptionalsymbols3 = w.ganttoptionalsymbols4 =
        "none";

    // The default is empty here, so with the key absent none of the modes tested below match. The
    // second read further down uses "build" instead.
    s.projectinterfacetype = common::lcase(setting(p, "ProjectInterfaceType", ""));

    w.highlights = 1;
    // The build without the wizard shows no page, so it loads none.
    if (s.projectinterfacetype != "msprojectcustom") wizard::preparepages(p);
    b.customtemplatemode = 0;
    w.ganttshowoptionalbar1 = 0;
    w.evalignment = "Weekly";

    if (s.projectinterfacetype == "openpowerpoint") existingchart::startPPT(p);
    if (s.projectinterfacetype == "generatetaskfile") timephased::WriteOuttasks(p);

    const std::string& mode = s.projectinterfacetype;
    // These four modes go on without an application object for the wizard; every other mode, the
    // plain wizard start included, tries to create one.
    if (mode != "copytopowerpointfromdrayline" && mode != "psrefresh" && mode != "psrefreshmenu" &&
        mode != "refresh")
        createWizardProjectApplication(p);

    s.startingup = true;
    s.comboyposition = 56;
    // This must come before the settings are loaded, because the load multiplies the stored pixel
    // positions by these factors; a factor of 0 would put the wizard at 0, 0.
    takeScreenMetrics(p);
    w.symbologysetcount = 72;
    b.pagesizex = 11.0;
    b.pagesizey = 8.5;
    b.linesperpage = 12;
    wizard::initsymbolarrays(p);

    getsetregistrysettings(p, 1);
    buildFieldLists(p);
    // The field lists have just been built anew, so each list is marked as not yet filled.
    w.fieldlistfilled.fill(false);

    s.automationname = setting(p, "automationname", "drayline");
    s.sysfolder = setting(p, "sysfolder", "drayline");
    s.helpfile = s.sysfolder + "\\projecthelp.chm";
    w.minortypestring = setting(p, "minortypestring", "finishdates");

    // Read again, now with "build" as the default: an absent key opens the wizard, while a key
    // present with an empty text differs from "build" and goes to DRLMain.
    s.projectinterfacetype = common::lcase(setting(p, "ProjectInterfaceType", "build"));
    if (s.projectinterfacetype != "build") {
        DRLMain(p);
        return;
    }
    openTheWizard(p);
}

// Unlike main, this loads the settings inside the try, so an error in any step up to the preview
// is reported and ends the program.
void backtowizard(Program& p)
{
    auto& s = p.startup;
    auto& w = p.wizard;
    try {
        createWizardProjectApplication(p);
        s.startingup = true;
        takeScreenMetrics(p);
        getsetregistrysettings(p, 1);
        buildFieldLists(p);
        w.fieldlistfilled.fill(false);
        s.sysfolder = setting(p, "sysfolder", "drayline");
        w.minortypestring = setting(p, "minorstring", "finishdates");
        // Binds the existing projectwizard.dya, where the first start creates a new chart object.
        s.objdraywizard = draylineFactory(p).bind(s.sysfolder + "msp\\projectwizard.dya");
        wizardChart(p).use20columns();
        s.wizardchartready = true;
        // There is no second choice of template here: if this file cannot be loaded, the handler
        // below ends the program.
        wizardChart(p).loadfile(s.sysfolder + "msp\\" + w.minortypestring + ".dya");
        wizardChart(p).setmiscproperty("HighlightInvisibleSymbols", 0);
        getresources(p);
        wizard::getsettemplatesettings(p, 0);
        applyQuenbrookRule(p);
        saveregistrysetting(p, "draylinesystemfolder", s.sysfolder);
        s.standardtemplatesfolder = s.sysfolder + "msp";
        wizard::getbitmapnames(p);
        countCustomTemplates(p);
        getresources(p);
        wizard::AddStringsToSubTypesList(p);
        wizard::showtypeonfirstpage(p, GetFullUpperCaseText(w.minortypestring).toText());
        s.startingup = false;
        wizard::ShowPreview3(p);
    } catch (const common::AppError& error) {
        handleerror(p, error);
        Endprogram(p, common::EndReason::failed);
    }
    wizard::showfirstpage(p);
}

void getresources(Program& p)
{
    auto& s = p.startup;
    auto& w = p.wizard;
    const std::string opening = "Opening MS Project Schedule: ";
    // This marker in place of a path means that the user picks the plan in Microsoft Project; any
    // other name is replaced by the stored one in the else branch.
    if (w.MSProjectFileName == builder::userOpensThePlan) {
        try {
            showstatus(p, opening + w.MSProjectFileName);
            openprojectserverobject(p);
            s.objwizardproject = wizardProjectApplication(p).application()->activeproject();
            // A missing active project is turned into an error so that it takes the same way out
            // as a failed open.
            if (!s.objwizardproject)
                throw common::AppError(common::err::objectRequired, "Object required", "activeproject");
        } catch (const common::AppError&) {
            // Gives up without a report: the wizard goes on, and the resource list is not read.
            return;
        }
    } else {
        w.MSProjectFileName = setting(p, "msprojectfilename", "");
        if (common::trim(w.MSProjectFileName).empty()) return; // no plan named: the wizard starts without one
        try {
            s.objwizardproject = projectFactory(p).bindDocument(w.MSProjectFileName);
        } catch (const common::AppError&) {
            // The second way: open it in Microsoft Project. When that fails too the wizard goes on
            // without a plan; the build opens the plan itself and reports what it finds.
            try {
                // A new application object replaces the one held so far, and the plan is opened
                // through it.
                s.objprojectapplication = projectFactory(p).create("MSProject.application");
                if (!s.objprojectapplication->fileopen(w.MSProjectFileName, true))
                    planNotOpened(w.MSProjectFileName);
                s.objwizardproject = s.objprojectapplication->activeproject();
                if (!s.objwizardproject) planNotOpened(w.MSProjectFileName);
            } catch (const common::AppError& error) {
                // The plan is cleared before the error is reported, so listResources below sees
                // none and returns at once. The error does not leave this function.
                s.objwizardproject.reset();
                handleerror(p, error);
            }
        }
        showstatus(p, opening + w.MSProjectFileName);
    }
    listResources(p);
    showstatus(p, opening + w.MSProjectFileName);
}

void openprojectserverobject(Program& p)
{
    // Minimised before the dialog opens, so that the chart's window does not cover it.
    wizardChart(p).minimizewindow();
    auto& application = wizardProjectApplication(p);
    // Whether a plan was really opened is not tested here; getresources checks for an active
    // project afterwards.
    application.fileopen();
    application.application()->WindowState(2);
}

} // namespace startup
