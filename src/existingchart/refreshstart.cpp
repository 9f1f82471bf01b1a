/*
 * Starts a refresh by filling the shared Program state that the options dialog works from.
 * RefreshMain binds the chart named in the registry, has gettag bind the plan and read the chart's
 * schedule tag, then shows the dialog. The tag supplies the date fields, the chart version and,
 * through CheckTypeStrings, the category and type strings. The order matters: gettag reads through
 * the chart handle, and the dialog's options depend on the type that the tag yields. A missing
 * chart name, or a chart or plan that cannot be bound, ends the run before the dialog appears.
 */
#include "existingchart/refreshstart.h"

#include "common/text.h"
#include "existingchart/refreshreport.h"
#include "existingchart/refreshscreen.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"

#include <array>
#include <cmath>
#include <vector>

namespace existingchart {

namespace {

// Ends the run on a message that says what could not be used and why; nothing is written.
[[noreturn]] void giveUp(Program& p, const std::string& text)
{
    // The message has to come first, because Endprogram does not come back. Callers rely on that:
    // after a failed bind they have no return of their own.
    p.os.desktop->messageBox(text, platform::MessageButtons::OK);
    startup::Endprogram(p, common::EndReason::failed);
}

struct CategoryRow {
    const char* category;
    std::array<const char*, 10> types; // nullptr: no change
};

// The numeric category and type codes of older charts.
const std::array<CategoryRow, 8>& codeTable()
{
    // A row's position is its category code less one, and a type's position is its type code less
    // one. Moving or inserting an entry would change what the codes stored in existing charts
    // mean.
    static const std::array<CategoryRow, 8> rows = {{
        {"milestone",
         {"finishdates", "datecomparison1", "zerodurationtasks", "baseline+scheduledfinish", nullptr,
          "finishdates+cost", "projectreport", nullptr, "TBD", "TBD"}},
        {"gantt",
         {"basicgantt", "detailedgantt", "criticaltasks", "nocolumns", "roadmap", "ganttstepbystep", "TBD",
          "TBD", "TBD", nullptr}},
        {"summary",
         {"presentationtimeline", "compactgantt", "toplevelwithcostpluswork", "costsummarywithgraph",
          "compactsequentialtasks", "spacesaver", "condensedfinishdates", "combination", "TBD", "TBD"}},
        {"performance",
         {"schedulevariance", "workremaining", "budgetvsactual", "percentcompletebargraph",
          "aheadbehindschedule", "costvariance", "evspipercentagebar", "TBD", "TBD", "TBD"}},
        {"resource",
         {"tasksbyresource", "resourcesummary", "overallocated", "singleresource", "workvariance",
          "tasksbyresourcedetailed", "TBD", "TBD", "TBD", "TBD"}},
        {"earnedvalue",
         {"graphonschedule", "graphbelowschedule", "performanceindicators", "currentvsexpectedcosts",
          "evplusremainingfunds", "performancereview", "cpispievfields", "performancereview2", "TBD", "TBD"}},
        {"codedsummary",
         {"dynamicrollup", "codedsymbols", "codedbars", "TBD", "TBD", "TBD", "TBD", "TBD", "TBD", "TBD"}},
        {"custom",
         {"custom", "custom", "custom", "custom", "custom", "custom", "custom", "custom", "custom",
          "custom"}},
    }};
    return rows;
}

// Drops any fraction, so "2.7" gives 2. Text that cdbl cannot convert leaves as an AppError, which
// CheckTypeStrings takes as the sign of a key rather than a code.
long wholePart(const std::string& text)
{
    return static_cast<long>(std::trunc(common::cdbl(common::Variant(text))));
}

} // namespace

void CheckTypeStrings(Program& p, const std::string& category, const std::string& type)
{
    auto& w = p.wizard;
    long categoryCode = 0, typeCode = 0;
    // Both fields must convert before either counts as a code. With "2" and "basicgantt" the
    // second throws, and both strings are kept exactly as given.
    try {
        categoryCode = wholePart(category);
        typeCode = wholePart(type);
    } catch (const common::AppError&) {
        w.majortypestring = category;
        w.minortypestring = type;
        return;
    }
    startup::setcurrentfunction(p, "CheckTypeStrings");
    // A category code outside 1 to 8 leaves both strings as they were.
    if (categoryCode < 1 || categoryCode > 8) return;
    const CategoryRow& row = codeTable()[static_cast<size_t>(categoryCode - 1)];
    w.majortypestring = row.category;
    // Codes "2" and "3" give "gantt" and "criticaltasks". Codes "1" and "5" meet a nullptr, so the
    // category becomes "milestone" and the type string keeps its earlier value. A "TBD" entry is
    // not null and is stored like any other type.
    if (typeCode >= 1 && typeCode <= 10 && row.types[static_cast<size_t>(typeCode - 1)])
        w.minortypestring = row.types[static_cast<size_t>(typeCode - 1)];
}

void openprojectserverobject2(Program& p)
{
    auto& s = p.startup;
    auto& b = p.builder;
    if (s.projectinterfacetype == "refresh") {
        // The refresh's own key names the plan; the build's key stands in when it is not set.
        const std::string refreshplan =
            common::trim(startup::getregistrysetting(p, "RefreshMSProjectFileName", "").toText());
        // A blank key leaves MSProjectFilename as it was, and the bind below then uses that name.
        if (!refreshplan.empty()) s.MSProjectFilename = refreshplan;
        try {
            b.objproject = p.os.msproject->bindDocument(common::trim(s.MSProjectFilename));
            b.objprojectnew = b.objproject->application();
        } catch (const common::AppError& error) {
            // The reader's description already names the plan and the cause.
            giveUp(p, error.description + " The chart is not refreshed.");
        }
    } else {
        startup::setcurrentfunction(p, "openprojectserverobject");
        // A failure to minimize the chart's window must not stop the plan from being chosen.
        common::ignoringErrors([&] { b.objdrayline->minimizewindow(); });
        auto application = p.os.msproject->create("MSProject.application");
        application->apprestore();
        if (!application->fileopen()) giveUp(p, noPlanChosenMessage);
        application->application()->WindowState(2);
        b.objprojectnew = application;
        b.objproject = application->activeproject();
        // Without an active project the earlier file name stays.
        if (b.objproject) s.MSProjectFilename = b.objproject->fullname();
    }
    s.objprojectapplication = b.objprojectnew;
}

void gettag(Program& p)
{
    auto& w = p.wizard;
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    // Spaces are removed from the whole tag at once, so the fields split from it need no trimming
    // and "Text 1" is read as "Text1".
    const std::string tag = common::replaceAll(chart.getscheduletag().toText(), " ", "");
    startup::setcurrentfunction(p, "gettag");
    // This runs before the tag is examined, so the plan is bound on every return path below,
    // including that of a chart with no tag.
    openprojectserverobject2(p);

    if (!tag.empty()) {
        const std::vector<std::string> fields = common::split(tag, ",");
        if (fields[0] == "NonRefreshable") {
            chart.DisplayMessageBox(nonRefreshableMessage);
            return;
        }
        // Set ahead of CheckTypeStrings, which may leave the type alone: for category "1" and type
        // "5" the string stays "5".
        if (fields.size() >= 5) w.minortypestring = fields[4];
        w.maxoutlinelevel = 20;
        try {
            auto field = [&](size_t i) -> const std::string& {
                // A short tag must reach the handler below as an AppError instead of reading past
                // the end of the vector.
                if (i >= fields.size())
                    throw common::AppError(common::err::subscriptOutOfRange, "Subscript out of range",
                                           "gettag");
                return fields[i];
            };
            w.starttextfield = field(1);
            w.finishtextfield = field(2);
            CheckTypeStrings(p, field(3), field(4));
            b.chartversion = common::clng(common::Variant(field(5)));
            w.codefield = field(6);
            w.uniqueidfordynamicrollup = field(7);
        } catch (const common::AppError&) {
            // One bad field discards all five values, even those already read. A tag of six fields
            // fails at field 6, so its date fields become "none" and its version gives way to
            // msprojectversion. The category and type strings set by then are kept.
            w.starttextfield = "none";
            w.finishtextfield = "none";
            b.chartversion = b.msprojectversion;
            w.codefield = "name";
            w.uniqueidfordynamicrollup = "uniqueid";
        }
        return;
    }

    // Older charts keep the tag in their first free-text block.
    if (chart.GetNumberofFreeTextBlocksUsed().toDouble() < 1) return;
    const std::string info = chart.getfreetextproperty(1, "TagInfo").toText();
    if (info.empty()) return;
    const std::vector<std::string> fields = common::split(info, ",");
    if (fields[0] != "Refreshable") {
        chart.DisplayMessageBox(nonRefreshableMessage);
        return;
    }
    // An incomplete older tag changes nothing, since the check comes before the first assignment.
    if (fields.size() < 6) return;
    w.starttextfield = fields[1];
    w.finishtextfield = fields[2];
    CheckTypeStrings(p, fields[3], fields[4]);
    // Only this field is trimmed here, and a version that is no number leaves chartversion as it
    // was.
    common::ignoringErrors([&] { b.chartversion = common::clng(common::Variant(common::trim(fields[5]))); });
}

void RefreshMain(Program& p)
{
    auto& e = p.existing;
    auto& b = p.builder;
    startup::setcurrentfunction(p, "RefreshMain");
    // The counts and the list of moved symbols belong to one run, so they start empty.
    e.datechanges = 0;
    e.movedsymbols.clear();
    e.refreshchartfilename = startup::getregistrysetting(p, "RefreshdraylineFileName", "").toText();
    e.tasksadded = 0;
    if (common::trim(e.refreshchartfilename).empty()) giveUp(p, noChartNamedMessage);
    try {
        b.objdrayline = p.os.drayline->bind(e.refreshchartfilename);
    } catch (const common::AppError& error) {
        giveUp(p, "The chart " + e.refreshchartfilename + " cannot be refreshed: " + error.description);
    }
    p.startup.objdraywizard = b.objdrayline;
    b.objdrayline->Activate();
    b.objdrayline->notooltips();
    e.reportfilepath = refreshreportpath(b.objdrayline->GetMyDocumentsFolder().toText());
    b.objdrayline->setmiscproperty("HighlightMarkedSymbols", e.highlightchangeddates == 1 ? 1 : 0);
    // Must follow the bind above and precede the dialog, since it sets the minortypestring tested
    // below.
    gettag(p);

    Refreshscreen& dialog = refreshscreen(p);
    dialog.load();
    dialog.RefreshSymbolText.setEnabled(true);
    dialog.RefreshPC.setEnabled(true);
    e.refreshsymboltext = 1;
    e.refreshpc = 1;
    // For this type both options are switched off twice: the controls are disabled, and the stored
    // choices, set to 1 just above, go back to 0.
    if (common::trim(p.wizard.minortypestring) == "scatterchart") {
        dialog.RefreshSymbolText.setEnabled(false);
        dialog.RefreshPC.setEnabled(false);
        e.refreshsymboltext = 0;
        e.refreshpc = 0;
        dialog.scatterchart = true;
    }
    dialog.show();
}

} // namespace existingchart
