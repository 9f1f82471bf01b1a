#include "wizard/untouchedpages.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "wizard/catalogue.h"
#include "wizard/codedsymbolspages.h"
#include "wizard/columntemplates.h"
#include "wizard/dynamicrolluppages.h"
#include "wizard/finaloptionspage.h"
#include "wizard/preview.h"
#include "wizard/scatterchoices.h"
#include "wizard/stopspage.h"
#include "wizard/symbologypages.h"

#include <string>

namespace wizard {

// Each page's choices go into the settings as leaving the page would take them, worked out by the
// code the page opens with; no page is made or loaded, so that the build runs on settings alone.
void takeuntouchedpages(Program& p)
{
    auto& w = p.wizard;
    // The pages are those of the type the key stands for; a type no list of the first page offers
    // has no pages to follow.
    const std::string type = listedTypeOf(w.minortypestring);
    if (listedCategoryOf(type).empty()) return;
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    // The chart type page: a chosen type brings its template's page size; its Next sets the path
    // of the one type with a road of its own.
    b.pagesizex = common::val(chart.getpagewidth().toText());
    b.pagesizey = common::val(chart.getpageheight().toText());
    if (type == "percentcompletebargraph") w.wizardpath = "percentcompletebargraph";
    // The column page: each of the template's columns holds the field it stands for.
    takecolumnsfromtemplate(p);
    // The layout page as the chart type page's Next fills it, taken as leaving it takes it, on
    // every road but the two that pass it by.
    const std::string& path = w.wizardpath;
    LayoutChoices layout = layoutasopened(p);
    // The timeline page's Next takes best fit off.
    if (path == "codedpresentationtimeline") layout.bestfit = 0;
    if (path != "nosize" && path != "short") takelayout(p, layout);
    // The symbology page of the full road: its boxes as it opens, the baseline as last chosen. Its
    // date lists load the stoplight page and the optional symbols dialog, which take their stored
    // settings as they load.
    if (path == "full") {
        loadstoplightsettings(p);
        loadoptionalsymbolsettings(p);
        const SymbologyChoices symbology = symbologyasopened(p);
        // Unticking the baseline box shows the choice on the chart, as its Click does. The Click's
        // preview opens the pages it is shown on: the first folds the preview's data graphs away,
        // and the data graph pages show a graph only with value sets chosen.
        if (symbology.baseline != SymbologyChoices{}.baseline) {
            showbaselinechoice(p, symbology.set);
            foldpreviewgraphs(p);
            for (const int graph : {1, 2}) {
                const bool sets = (graph == 1 ? w.graph1valuesets : w.graph2valuesets) > 0;
                chart.setdatagraphproperty(graph, "Showgraph", common::Variant(sets ? "on" : "off"));
            }
        }
        takesymbology(p, symbology);
        w.symbologypageopened = true;
    }
    // The coded symbols with slips page takes its symbols' text field from its box, which opens
    // at the task's name; its row and level fields keep the stored coded symbols choices here.
    if (type == "codedsymbolswithslips") w.starttextfield = slipsopeningtext;
    // The scatter chart's group size and the dynamic rollup's code: what their pages show as they
    // open, when no page handed them to this build (a group size below 1, a code length of 0).
    if (type == "scatterchart" && w.scattervariable < 1) w.scattervariable = scattergroupsize;
    if (type == "dynamicrollup" && w.codelength == 0) takerollup(p, RollupChoices{});
    // The symbol text page, on the roads that show it, puts the plan's title and subject in the
    // title lines; the other roads keep the template's.
    if (path == "standard" || path == "nosize" || path == "nocolumns" || path == "full") {
        chart.settitle1(b.projecttitle);
        chart.settitle2(b.projectsubject);
        chart.settitle3("");
    }
}

} // namespace wizard
