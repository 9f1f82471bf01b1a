#include "wizard/untouchedpages.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "wizard/catalogue.h"
#include "wizard/codedsymbolspages.h"
#include "wizard/columntemplates.h"
#include "wizard/dynamicrolluppages.h"
#include "wizard/finaloptionspage.h"
#include "wizard/pages.h"
#include "wizard/scatterchoices.h"
#include "wizard/symbologypages.h"

#include <string>

namespace wizard {

void takeuntouchedpages(Program& p)
{
    auto& w = p.wizard;
    // A type no list of the first page offers has no pages to follow.
    if (listedCategoryOf(w.minortypestring).empty()) return;
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    // The chart type page: a chosen type brings its template's page size; its Next sets the path
    // of the one type with a road of its own.
    b.pagesizex = common::val(chart.getpagewidth().toText());
    b.pagesizey = common::val(chart.getpageheight().toText());
    if (w.minortypestring == "percentcompletebargraph") w.wizardpath = "percentcompletebargraph";
    // The column page: each of the template's columns holds the field it stands for.
    takecolumnsfromtemplate(p);
    // The layout page as the chart type page's Next fills it, taken as leaving it takes it, on
    // every road but the two that pass it by.
    const std::string& path = w.wizardpath;
    auto& layout = FinalOptions(p);
    layout.LinesPerPage.setText(std::to_string(b.linesperpage));
    layout.PaperSizes.setText(w.papersizestring);
    layout.pagesizex.setText(common::numberText(b.pagesizex));
    layout.pagesizey.setText(common::numberText(b.pagesizey));
    // The timeline page's Next takes best fit off.
    if (path == "codedpresentationtimeline") layout.SetBestFit.setValue(0);
    if (path != "nosize" && path != "short") layout.getfinaloptions();
    // The symbology page of the full road: its boxes as it opens, the baseline as last chosen.
    if (path == "full") {
        auto& symbology = ChooseSymbology(p);
        symbology.baseline.setValue(w.bshowbaseline == 1 ? 1 : 0);
        symbology.takesymbologyset();
    }
    // The coded symbols with slips page takes its symbols' text field from its box, which opens
    // at the task's name; its row and level fields keep the stored coded symbols choices here.
    if (w.minortypestring == "codedsymbolswithslips")
        w.starttextfield = CodedSymbolsWithSlips(p).SymbolText.text();
    // The scatter chart's group size and the dynamic rollup's code: what their pages show as they
    // open, when no page handed them to this build (a group size below 1, a code length of 0).
    if (w.minortypestring == "scatterchart" && w.scattervariable < 1) w.scattervariable = scattergroupsize;
    if (w.minortypestring == "dynamicrollup" && w.codelength == 0)
        DynamicRollup(p).getdynamicrollupsettings();
    // The symbol text page, on the roads that show it, puts the plan's title and subject in the
    // title lines; the other roads keep the template's.
    if (path == "standard" || path == "nosize" || path == "nocolumns" || path == "full") {
        chart.settitle1(b.projecttitle);
        chart.settitle2(b.projectsubject);
        chart.settitle3("");
    }
}

} // namespace wizard
