#include "builder/chartdriver.h"
#include "builder/planconnection.h"
#include "common/text.h"
#include "existingchart/operations.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/objects.h"
#include "startup/registry.h"
#include "startup/startup.h"
#include "wizard/catalogue.h"
#include "wizard/chartoptions.h"
#include "wizard/datagraphchoices.h"
#include "wizard/showing.h"
#include "wizard/untouchedpages.h"

namespace startup {

namespace {

std::string setting(Program& p, const std::string& key, const std::string& fallback)
{
    return getregistrysetting(p, key, fallback).toText();
}

platform::ProjectApplication& planApplication(Program& p)
{
    if (!p.builder.objproject)
        throw common::AppError(common::err::objectRequired, "Object required", "objproject");
    auto application = p.builder.objproject->application();
    if (!application) throw common::AppError(common::err::objectRequired, "Object required", "application");
    return *application;
}

std::shared_ptr<platform::ResourceList> selectedResources(Program& p)
{
    auto selection = planApplication(p).activeselection();
    if (!selection) throw common::AppError(common::err::objectRequired, "Object required", "activeselection");
    return selection->resources();
}

} // namespace

void prepareunattendedbuild(Program& p)
{
    builder::GetProjectInformation(p);
    wizard::loaddatagraphchoices(p);    // a run without the wizard takes the stored graphs
    wizard::loadcodedsymbolsettings(p); // and the coded symbols page's stored fields
    wizard::loadtimelinesettings(p);    // and the timeline page's
    // The type is formatted as the wizard formats it: on the wizard path its own row gives it
    // (a second key's, that of the listed type it stands for).
    p.wizard.wizardpath =
        p.wizard.majortypestring == "custom"
            ? std::string("short")
            : std::string(wizard::wizardPathOf(wizard::listedTypeOf(p.wizard.minortypestring)));
    // and the period of its time-phased values ("Daily" .. "Yearly"), weekly unless named
    p.wizard.evalignment = setting(p, "evalignment", p.wizard.evalignment);
    // The program's own template of the type is formatted as the wizard's untouched pages
    // format it; a user's own template keeps what it holds.
    if (p.wizard.majortypestring != "custom") wizard::takeuntouchedpages(p);
    common::Variant count;
    builder::GetProjectTasks(p, count);
}

namespace {

// The unattended build: the plan named by "MSProjectFileName2", built with no wizard. The
// charting application is created from "automationname" as the wizard start does; a road that
// fails is reported and ends the program, since no chart can come of it.
void buildCustomProject(Program& p)
{
    auto& s = p.startup;
    auto& b = p.builder;
    if (!b.objdrayline) {
        if (s.automationname.empty()) s.automationname = setting(p, "automationname", "drayline");
        try {
            b.objdrayline = draylineFactory(p).create(s.automationname);
        } catch (const common::AppError& error) {
            p.os.desktop->messageBox("The charting application \"" + s.automationname +
                                         "\" could not be started: " + error.description +
                                         "  The chart is not built.",
                                     platform::MessageButtons::OK);
            Endprogram(p);
        }
    }
    // The status line goes through the wizard-side object; here both sides are the one chart.
    if (!s.objdraywizard) s.objdraywizard = b.objdrayline;
    try {
        builderChart(p).Activate();
        const std::string customtemplate = setting(p, "customprojecttemplate", "  ");
        s.MSProjectFilename = setting(p, "MSProjectFileName2", " ");
        b.objproject = projectFactory(p).bindDocument(s.MSProjectFilename);
        if (!b.objproject)
            throw common::AppError(common::err::objectRequired, "Object required", s.MSProjectFilename);
        if (s.invokedfrom == "msprojectcustom") {
            builder::usehostaschart(p);
            builderChart(p).loadfileastemplate(customtemplate);
        }
        prepareunattendedbuild(p);
        builder::buildchart(p);
        builderChart(p).KeepScheduleOpen();
    } catch (const common::AppError& error) {
        handleerror(p, error);
        Endprogram(p, common::EndReason::failed);
    }
}

// What every road but the custom build leaves behind; each step may fail alone.
void closingDefaults(Program& p)
{
    auto& w = p.wizard;
    w.columnleft1 = "name";
    w.titleoption = 0;
    w.maxoutlinelevel = 1;
    w.colorcriticalred = 0;
    w.shadetoshowpercentcomplete = 1;
    w.baselinesummarysymbols = 0;
    common::ignoringErrors([&] { builder::getprojectversion(p); });
}

} // namespace

void DRLMain(Program& p)
{
    auto& s = p.startup;
    s.invokedfrom = common::lcase(setting(p, "invokedfrom", ""));
    s.powerpointafterbuild = false;
    s.statustext = "start";
    s.MSProjectFilename = setting(p, "MSProjectFileName", " ");
    s.projectinterfacetype = common::lcase(setting(p, "ProjectInterfaceType", "build"));
    builder::getregistrysettings(p);
    std::string& mode = s.projectinterfacetype;

    if (mode == "copytopowerpointfromdrayline") {
        existingchart::copydraytopower(p);
        Endprogram(p, common::EndReason::failed);
    }
    if (common::lcase(setting(p, "powerpoint", "no")) == "yes" && mode == "build") mode = "buildppt";

    bool withDefaults = true;
    if (mode == "build" || mode == "buildppt") {
        if (s.invokedfrom == "drayline" || s.invokedfrom == "project") {
            saveregistrysetting(p, "invokedfrom", "drlwiz");
            backtowizard(p);
        } else if (s.invokedfrom == "drlwiz" && s.inFinishHandOver) {
            // "drlwiz" is only believed inside the hand-over: a value left in the store by an
            // earlier run would start a build on a wizard chart that was never created.
            if (mode == "buildppt") s.powerpointafterbuild = true;
            GetTheObjectsAlready(p);
        }
    } else if (mode == "refresh" || mode == "psrefresh" || mode == "psrefreshmenu") {
        existingchart::RefreshMain(p);
        s.statustext = "finish";
        return;
    } else if (mode == "export") {
        existingchart::showtheform(p);
        s.statustext = "finish";
        return;
    } else if (mode == "msprojectcustom") {
        buildCustomProject(p);
        withDefaults = false;
    }

    if (withDefaults) closingDefaults(p);
    // Keeping a chart saves it when the program ends. A build keeps its own chart at its common end
    // and ends the program, so what is open here is a template no build wrote: keeping it would put
    // an empty chart in place of the user's last one.
    if (mode == "buildppt") {
        s.powerpointafterbuild = true;
        common::ignoringErrors([&] { existingchart::copydraytopower(p); });
    }
    s.statustext = "finish";
}

void GetTheObjectsAlready(Program& p)
{
    auto& s = p.startup;
    auto& b = p.builder;
    s.statustext = "start";
    b.objdrayline = s.objdraywizard;
    builder::getregistrysettings(p);
    builder::FileOpenProjectObject(p);
    if (!b.projectopened) return;
    try {
        b.objresources = b.objproject->resources();
        if (p.wizard.majortypestring == "resource") {
            builder::ApplyAResourceView(p);
            planApplication(p).outlineshowalltasks();
            planApplication(p).selectall();
            b.objresources = selectedResources(p);
            if (!b.objresources || b.objresources->count() < 1)
                builderChart(p).DisplayMessageBox("There are no resources in this MS Project file");
        }
        if (p.wizard.majortypestring == "resource") builder::ApplyAResourceView(p);
        planApplication(p).selectall();
        b.objresources = selectedResources(p);
    } catch (const common::AppError&) {
        // The resources and views only prepare the build: it goes on without them.
    }
    try {
        builder::buildchart(p);
    } catch (const common::AppError& error) {
        // A chart half built cannot be built again on top of itself: report once and end.
        handleerror(p, error);
        Endprogram(p, common::EndReason::failed);
    }
    s.statustext = "finish";
}

} // namespace startup
