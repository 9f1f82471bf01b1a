/*
 * Turns the chart type chosen on the first page into a wizard path and a set of switches, and
 * applies these to the controls of the pages that follow. A static table holds what a type
 * changes; a type without a row runs on the defaults. setchartoptions first puts the shared wizard
 * state and the first page's optional controls back to a neutral start, then lays the row over it,
 * and finally copies the result into the pages and the registry. That order matters, because the
 * state outlives a choice and the next type would otherwise inherit the switches of the last one.
 * Rows are found by exact comparison, so the type has to be in key form by then.
 */
#include "wizard/chartoptions.h"

#include "common/text.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/registry.h"
#include "wizard/pages.h"

#include <algorithm>
#include <vector>

namespace wizard {

namespace {

// What a chart type shows on the first page besides its lists.
enum class Extra { none, combination, presentationtimeline, scatterchart };

// One row of the per-type table; what a row leaves out keeps the default of every run.
struct TypeOptions {
    // Designated initialisers must follow the order of these members, so moving a member here
    // means reordering the rows that name it.
    std::string_view key;
    // Sent on as the wizard path; "short" also turns off the first page's Next button in
    // setchartoptions.
    std::string_view path = "standard";
    bool starttext = true;
    bool finishtext = true;
    bool flagfilter = true;
    // Off by default, unlike the other switches: a row has to ask for the optional field on the
    // second final options page.
    bool statusfield = false;
    bool legend = true;
    // Picks the case in setchartoptions that brings back controls hidden just before for every
    // type.
    Extra extra = Extra::none;
};

constexpr bool off = false;
constexpr bool on = true;

// The table is built on the first call and lives until the program ends, so pointers to its rows
// and views of its texts stay valid. It is const, which also keeps the rows from moving.
const std::vector<TypeOptions>& typeOptions()
{
    static const std::vector<TypeOptions> table{
        {.key = "aheadbehindschedule", .starttext = off, .statusfield = on},
        {.key = "baselineplusactualswithstatus"},
        {.key = "basicgantt"},
        {.key = "basicgantt2"},
        {.key = "budgetvsactual", .statusfield = on},
        {.key = "codedpresentationtimeline", .path = "codedpresentationtimeline"},
        {.key = "codedsymbols",
         .path = "codedsymbols",
         .finishtext = off,
         .flagfilter = off,
         .statusfield = on},
        {.key = "codedsymbolsespluslf", .path = "codedsymbols"},
        {.key = "codedsymbolswithslips", .path = "codedsymbols", .flagfilter = off, .statusfield = on},
        {.key = "colorcodedrollup1"},
        {.key = "colorcodedrollup2"},
        {.key = "colorcodedrollup3"},
        {.key = "combination", .path = "nocolumns", .starttext = off, .extra = Extra::combination},
        {.key = "compactgantt", .starttext = off, .statusfield = on},
        {.key = "compactsequentialtasks", .starttext = off, .finishtext = off, .legend = off},
        {.key = "condensedearnedvalue", .path = "short"},
        {.key = "condensedfinishdates", .starttext = off, .statusfield = on},
        {.key = "costaccountplan", .starttext = off, .statusfield = on},
        {.key = "costandschedulestoplight"},
        {.key = "costsummarywithgraph"},
        {.key = "costvariance", .starttext = off, .statusfield = on},
        {.key = "costvariance1"},
        {.key = "costvariance2"},
        {.key = "cpispievfields", .statusfield = on},
        {.key = "criticaltasks"},
        {.key = "currentvsexpectedcosts", .statusfield = on},
        {.key = "dashboardchart4"},
        {.key = "dashboardchart5"},
        {.key = "dashboardchart6"},
        {.key = "dashboardchart7"},
        {.key = "dashboardchart8"},
        {.key = "dashboardchart9"},
        {.key = "datecomparison", .finishtext = off},
        {.key = "detailedgantt"},
        {.key = "dynamicrollup", .path = "dynamicrollup"},
        {.key = "earnedvaluedashboard"},
        {.key = "evplusremainingfunds", .statusfield = on},
        {.key = "finishdates", .starttext = off},
        {.key = "finishdatesplusstatus", .starttext = off},
        {.key = "finishvariance", .statusfield = on},
        {.key = "finishvariance2", .starttext = off},
        {.key = "ganttstepbystep", .path = "full"},
        {.key = "graphbelowschedule", .path = "nocolumns", .statusfield = on},
        {.key = "graphonschedule", .statusfield = on},
        {.key = "multipleprojectstodolist", .starttext = off, .finishtext = off, .flagfilter = off},
        {.key = "nocolumns", .path = "nocolumns"},
        {.key = "overallocated", .path = "nocolumns", .starttext = off, .finishtext = off, .flagfilter = off},
        {.key = "percentcompletebargraph"},
        {.key = "performanceindicators", .statusfield = on},
        {.key = "performancereview", .statusfield = on},
        {.key = "performancereview2", .statusfield = on},
        {.key = "presentationtimeline",
         .starttext = off,
         .statusfield = on,
         .extra = Extra::presentationtimeline},
        {.key = "projectdashboard"},
        {.key = "projectdashboard0"},
        {.key = "projectfundingdashboard"},
        {.key = "projectreport", .starttext = off},
        {.key = "projectstatusreport1"},
        {.key = "projectstatusreport2"},
        {.key = "projectstatusreport6"},
        {.key = "projectstatusreport8"},
        {.key = "projectstatusreport9"},
        {.key = "projectstatusreport10"},
        {.key = "remainingduration"},
        {.key = "resourcesummary",
         .path = "nocolumns",
         .starttext = off,
         .finishtext = off,
         .flagfilter = off},
        {.key = "roadmap", .starttext = off, .finishtext = off, .legend = off},
        {.key = "roadmapwithindicators", .path = "nocolumns"},
        {.key = "scatterchart", .path = "short", .extra = Extra::scatterchart},
        {.key = "singleresource",
         .path = "nocolumns",
         .starttext = off,
         .finishtext = off,
         .flagfilter = off},
        {.key = "slippingtasks"},
        {.key = "spacesaver", .starttext = off, .finishtext = off},
        {.key = "statusline"},
        {.key = "statusstoplight"},
        {.key = "stoplightindicators", .path = "nocolumns", .starttext = off},
        {.key = "stoplightusinganumberfield"},
        {.key = "stoplightvariety"},
        {.key = "tasksbyresource",
         .path = "nocolumns",
         .starttext = off,
         .finishtext = off,
         .flagfilter = off},
        {.key = "tasksbyresourcedetailed",
         .path = "nocolumns",
         .starttext = off,
         .finishtext = off,
         .flagfilter = off},
        {.key = "topleveltasks"},
        {.key = "toplevelwithcostpluswork", .statusfield = on},
        {.key = "unstartedtasks"},
        {.key = "variancestoplights", .path = "short"},
        {.key = "variancestoplights2"},
        {.key = "wallsizedgantt", .path = "nosize"},
        {.key = "weeklystatusreport"},
        {.key = "workremainingvsmoneyremaining"},
        {.key = "workvariance", .starttext = off, .finishtext = off, .flagfilter = off},
        {.key = "zerodurationtasks", .starttext = off},
    };
    return table;
}

// Searches from the top and gives the first row with exactly this key, or null. Null is a normal
// answer that means "use the defaults", so callers must test it before reading the row.
const TypeOptions* optionsOf(std::string_view typeKey)
{
    for (const auto& row : typeOptions())
        if (row.key == typeKey) return &row;
    return nullptr;
}

} // namespace

// Gives the table's path without touching the wizard state. "codedsymbols" gives "codedsymbols",
// while the display text "Coded Symbols" matches no row and gives "standard". What setchartoptions
// and the Next button change afterwards, such as "short" for Custom, is not included here.
std::string_view wizardPathOf(std::string_view typeKey)
{
    const TypeOptions* row = optionsOf(typeKey);
    return row ? row->path : std::string_view("standard");
}

// Has to run before the type's row is applied, because the combination, presentationtimeline and
// scatterchart cases show these controls again.
void hidecertaincontrols(Program& p)
{
    startup::setcurrentfunction(p, "hidecertaincontrols");
    auto& page = ChartTypes(p);
    page.NumbertheSymbolText.setVisible(false);
    page.AdjustVerticalTextPos.setVisible(false);
    page.SPIVariable.setVisible(false);
}

// The plan's resources into the first page's extra list, which the scatter chart and the Custom
// filter fill with their own entries; the one shown is the one the chart is built for.
void showevalignment(Program& p)
{
    auto& page = ChartTypes(p);
    page.EV.setVisible(true);
    page.EV.setEnabled(true);
    page.Evtext.setVisible(true);
    page.Evtext.setCaption("Alignment");
    // The list is filled anew on every call, and setchartoptions calls this each time it runs for
    // Earned Value; without the clear the four periods would pile up.
    page.EV.clear();
    for (const char* alignment : {"Daily", "Weekly", "Monthly", "Quarterly"})
        page.EV.addItem(alignment);
    page.EV.setText(p.wizard.evalignment);
}

void listresources(Program& p)
{
    auto& w = p.wizard;
    auto& list = ChartTypes(p).ExtraList;
    const auto& names = p.startup.resourcenames;
    // The same list also carries flags for Custom and fields for the scatter chart, so their
    // entries have to go first.
    list.clear();
    for (const auto& name : names)
        list.addItem(name);
    // A plan without resources leaves the list empty and resourcename as it was; it also keeps
    // names.front() below from being called on an empty list.
    if (names.empty()) return;
    // The extra list's handlers on the first page store whatever it shows as resourcename, even a
    // flag or a scatter field. A stored name is therefore kept only if the plan has it; otherwise
    // the first resource is taken.
    const bool known = std::find(names.begin(), names.end(), w.resourcename) != names.end();
    list.setText(known ? w.resourcename : names.front());
    // Read back from the list so that the stored name follows the fallback too: with "Flag 3"
    // stored and "Ann" as first resource, resourcename becomes "Ann".
    w.resourcename = common::trim(list.text());
}

void setchartoptions(Program& p)
{
    startup::setcurrentfunction(p, "setchartoptions");
    auto& w = p.wizard;
    auto& page = ChartTypes(p);
    // Put into key form because majortypestring can hold the list's own text: "Earned Value"
    // becomes "earnedvalue".
    const std::string category = common::keyOf(w.majortypestring);

    setcolumnsfromtemplate(p);
    hidecertaincontrols(p);

    // The extra list and its label are set both ways here, so leaving the single-resource chart
    // hides them again without a separate step.
    const bool singleResource = w.minortypestring == "singleresource";
    page.ExtraList.setVisible(singleResource);
    page.ExtraList.setEnabled(singleResource);
    page.Label3.setVisible(singleResource);
    if (singleResource) {
        page.Label3.setCaption("Resource");
        listresources(p);
    }

    if (category == "earnedvalue") showevalignment(p);

    // Undoes what an earlier scatter chart left switched on; the scatterchart case below turns
    // these controls on again.
    page.SPIVariable.setVisible(false);
    page.SPIVariable.setEnabled(false);
    page.Label4.setVisible(false);

    charttext(p).StartText.setText(w.starttextfield);
    charttext(p).FinishText.setText(w.finishtextfield);

    // The defaults are written in full before the lookup, since a type without a row skips the
    // block below and would otherwise keep the previous type's path and switches. They match the
    // defaults of TypeOptions.
    w.wizardpath = "standard";
    w.starttextenabled = w.finishtextenabled = w.finaloptions2check1 = w.legendenabled = true;
    w.finaloptions2check2 = false;
    // The finish text is left as it stands ("none" unless the planner chose one): set to "name"
    // here, as the page's defaults once did, every bar would print its name at both ends, where a
    // build without the wizard prints it once.

    if (const TypeOptions* row = optionsOf(w.minortypestring)) {
        w.wizardpath = std::string(row->path);
        w.starttextenabled = row->starttext;
        w.finishtextenabled = row->finishtext;
        w.finaloptions2check1 = row->flagfilter;
        w.finaloptions2check2 = row->statusfield;
        w.legendenabled = row->legend;
        switch (row->extra) {
        case Extra::none:
            break;
        // One check box serves two chart types, so each case sets the caption as well as the
        // visibility; otherwise the text of the other type could remain.
        case Extra::combination:
            page.NumbertheSymbolText.setVisible(true);
            page.NumbertheSymbolText.setCaption("Milestones Only");
            break;
        case Extra::presentationtimeline:
            page.NumbertheSymbolText.setVisible(true);
            page.AdjustVerticalTextPos.setVisible(true);
            page.NumbertheSymbolText.setCaption("Number the Symbol Text");
            break;
        // Brings back the extra list that was hidden above for types other than singleresource,
        // this time for the scatter chart's own entries.
        case Extra::scatterchart:
            page.ExtraList.setVisible(true);
            page.ExtraList.setEnabled(true);
            page.SPIVariable.setVisible(true);
            page.SPIVariable.setEnabled(true);
            page.Label3.setVisible(true);
            page.Label4.setVisible(true);
            setscatterchartfields(p);
            break;
        }
    }

    // Comes after the table so that Custom overrides whatever path a row has set, and before the
    // path is used for the Next button and saved.
    if (common::lcase(w.majortypestring) == "custom") w.wizardpath = "short";
    page.Next.setEnabled(w.wizardpath != "short");
    startup::saveregistrysetting(p, "Wizardpath", w.wizardpath);

    // From here on the switches are copied into the pages, both on and off, so that a control
    // disabled for one type comes back for the next.
    auto& text = charttext(p);
    text.StartText.setEnabled(w.starttextenabled);
    text.StartTextLabel.setEnabled(w.starttextenabled);
    text.FinishText.setEnabled(w.finishtextenabled);
    text.Label1.setEnabled(w.finishtextenabled);
    auto& final2 = FinalOptions2(p);
    final2.Flagged.setEnabled(w.finaloptions2check1);
    final2.OptionalField.setEnabled(w.finaloptions2check2);
    final2.OptionalField.setVisible(w.finaloptions2check2);
    final2.OptionalFieldLabel.setEnabled(w.finaloptions2check2);
    auto& layout = FinalOptions(p);
    layout.Legend.setVisible(w.finaloptions2check2);
    layout.Legend.setEnabled(w.legendenabled);
}

// setchartoptions sees the type exactly as it stands on entry; the conversion to key form follows
// it and serves the file name.
void setsubcolumnsettings(Program& p)
{
    startup::setcurrentfunction(p, "setsubcolumnsettings");
    auto& w = p.wizard;
    hidecertaincontrols(p);
    setchartoptions(p);
    w.minortypestring = common::keyOf(w.minortypestring);
    // Built after the conversion, so "Basic Gantt" gives "basicgantt.dya"; with "custom" as the
    // category the key stands without an extension.
    w.templatefilename = w.majortypestring == "custom" ? w.minortypestring : w.minortypestring + ".dya";
}

} // namespace wizard
