/*
 * Runs the symbology page of the wizard, where the planner picks a symbol set and drawing options
 * and sees them at once on the wizard's chart. Click handlers store a choice in the shared wizard
 * settings, pass it to the chart and redraw the picture. startsymbologypreview strips the chart
 * down for that picture and keeps the old layout in the workings. endsymbologypreview puts it
 * back, so the two must run as a pair around the page's showing. On the way out through Next, Back
 * or Finish, takesymbologyset copies the controls into the settings once more.
 */
#include "wizard/symbologypages.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "startup/objects.h"
#include "wizard/datagraphpages.h"
#include "wizard/fieldfillers.h"
#include "wizard/pageflow.h"
#include "wizard/pages.h"
#include "wizard/preview.h"
#include "wizard/symbologysets.h"
#include "wizard/wizardservices.h"
#include "wizard/workings.h"

#include <algorithm>

namespace wizard {

namespace {

// Goes by way of the text, so a chart property is parsed the same way whether the chart holds it
// as a number or as a string.
double number(const common::Variant& value)
{
    return common::val(value.toText());
}

// The critical tasks of the preview chart.
constexpr long criticalLines[] = {2, 4};

} // namespace

ChooseSymbologyPage::ChooseSymbologyPage(Program& p)
    : WizardPage(p, "ChooseSymbology", "Project to Drayline Wizard - Choose Symbology", 8)
{
    {
        // The inner braces end the design state before the handlers below are attached, so the
        // opening values are set while none of those handlers exists to store or draw anything.
        auto design = designing();
        const SymbologyChoices opening;
        VScroll1.setMin(1);
        // The upper end matches initsymbolarrays, which builds 6 colour schemes times 12 shape
        // schemes, 72 sets. Both must change together.
        VScroll1.setMax(72);
        VScroll1.setValue(opening.set);
        SetName.setToolTip("Scroll through the many available sets of symbology.");
        DateLine.setValueSilently(opening.dateline);
        DateLine.setToolTip("Display a dotted line vertically at the current date.");
        ShowDependencies.setValueSilently(opening.dependencies);
        ShowDependencies.setToolTip("Choose to show task links, or dependencies.");
        ShadeSymbolsAndBars.setValueSilently(opening.shade);
        ShadeSymbolsAndBars.setToolTip("Shade symbols and bars to reflect each task's percent complete.");
        COLORCRITICALRED.setValueSilently(opening.critical);
        COLORCRITICALRED.setToolTip("Choose to color critical tasks red.");
        baseline.setValueSilently(opening.baseline);
        baseline.setToolTip("Choose to display the baseline, if one is available for the schedule.");
    }
    auto& w = p.wizard;
    // showsymbologypic puts the set's symbols on the toolbox and redraws before the setting and
    // the caption follow the bar.
    VScroll1.onChange = [this, &w] {
        showsymbologypic();
        w.whichsymbology = VScroll1.value();
        SetName.setText("Set " + std::to_string(VScroll1.value()));
    };
    // Like the other boxes, this counts as ticked only at the value 1. Whatever else the box holds
    // is stored as 0.
    DateLine.onClick = [this, &w] {
        w.showcurrentdateline = DateLine.value() == 1 ? 1 : 0;
        startup::wizardChart(this->p).setmiscproperty("ShowCurrentDateLine",
                                                      common::Variant(w.showcurrentdateline));
        refresh();
    };
    ShowDependencies.onClick = [this, &w] {
        w.showdependencies = ShowDependencies.value() == 1 ? 1 : 0;
        startup::wizardChart(this->p).SetShowLinks(w.showdependencies == 1 ? "on" : "off");
        startup::wizardChart(this->p).setfontsize(2, common::Variant(3));
        refresh();
    };
    ShadeSymbolsAndBars.onClick = [this, &w] {
        w.shadetoshowpercentcomplete = ShadeSymbolsAndBars.value() == 1 ? 1 : 0;
        // Symbols and connectors have separate switches on the chart, so both get the same word to
        // keep a task's bar and its end symbols shaded alike.
        const char* fill = w.shadetoshowpercentcomplete == 1 ? "on" : "off";
        startup::wizardChart(this->p).setsymbolfilltostatus(fill);
        startup::wizardChart(this->p).setconnectorfilltostatus(fill);
        refresh();
    };
    COLORCRITICALRED.onClick = [this, &w] {
        w.colorcriticalred = COLORCRITICALRED.value() == 1 ? 1 : 0;
        // 15, 16 and 8 are the toolbox items that setuptoolboxsymbols gives the task shapes in
        // red. 3, 4 and 2 are the ordinary task's start, finish and bar, so clearing the box
        // undoes the marking.
        if (w.colorcriticalred == 1)
            markcritical(15, 16, 8);
        else
            markcritical(3, 4, 2);
        refresh();
    };
    baseline.onClick = [this, &w] {
        w.bshowbaseline = baseline.value() == 1 ? 1 : 0;
        showbaselinechoice(this->p, VScroll1.value());
        refresh();
    };
    OptionalSymbols.onClick = [this] { OptionalSymbology(this->p).show(); };

    // The page's own steps around the row's buttons: the preview layout ends before every way out
    // but Cancel, and Next fills the data graph lists before the data graph page shows.
    Next.onClick = [this] {
        endsymbologypreview(this->p);
        Datagraphs(this->p).initnums();
        // The choices are stored before route runs, so whatever it opens next finds them in the
        // settings.
        takesymbologyset();
        route(this->p, *this, Button::Next);
    };
    Back.onClick = [this] {
        endsymbologypreview(this->p);
        route(this->p, *this, Button::Back);
        takesymbologyset();
    };
    Main.onClick = [this] {
        endsymbologypreview(this->p);
        route(this->p, *this, Button::Main);
    };
    Finish.onClick = [this] {
        // The choices are stored and the stripped preview layout undone before the chart is made,
        // so that the making starts from the planner's settings and the restored widths and
        // titles.
        takesymbologyset();
        endsymbologypreview(this->p);
        this->p.up.makedraylinechart(this->p);
        startup::cleanup(this->p, common::EndReason::failed);
    };
}

void ChooseSymbologyPage::formLoad()
{
    WizardPage::formLoad();
    setdatefields(p);
    startup::setcurrentfunction(p, "load choosesymbology");
    // From here on the page's boxes are the chart's on the road that shows it.
    p.wizard.symbologypageopened = true;
    // The set is read back through symbologyasopened, so a stored number out of range reaches
    // neither the bar nor the caption.
    const int set = symbologyasopened(p).set;
    auto design = designing();
    VScroll1.setValue(set);
    SetName.setText("Set " + std::to_string(set));
}

// The values go into SymbologyChoices by position: set, date line, dependencies, shade, critical,
// baseline. All are int, so a changed member order would still compile and mix up the boxes.
void ChooseSymbologyPage::takesymbologyset()
{
    takesymbology(p, {VScroll1.value(), DateLine.value(), ShowDependencies.value(),
                      ShadeSymbolsAndBars.value(), COLORCRITICALRED.value(), baseline.value()});
}

// Only the set and the baseline come from the settings; the other boxes keep the defaults of
// SymbologyChoices. With 72 sets, a stored 0 or 73 opens as set 1 and a stored 72 stays.
SymbologyChoices symbologyasopened(const Program& p)
{
    // The set of the last run is where the bar starts, so that entering the page keeps it.
    const auto& w = p.wizard;
    SymbologyChoices choices;
    choices.set = w.whichsymbology < 1 || w.whichsymbology > w.symbologysetcount ? 1 : w.whichsymbology;
    choices.baseline = w.bshowbaseline == 1 ? 1 : 0;
    return choices;
}

void takesymbology(Program& p, const SymbologyChoices& choices)
{
    auto& w = p.wizard;
    w.whichsymbology = choices.set;
    if (w.whichsymbology < 1 || w.whichsymbology > w.symbologysetcount)
        w.whichsymbology = w.symbologysetcount;
    // The boxes as they stand are the chart's, also those the planner never clicked.
    w.showcurrentdateline = choices.dateline == 1 ? 1 : 0;
    w.showdependencies = choices.dependencies == 1 ? 1 : 0;
    w.shadetoshowpercentcomplete = choices.shade == 1 ? 1 : 0;
    w.colorcriticalred = choices.critical == 1 ? 1 : 0;
    w.bshowbaseline = choices.baseline == 1 ? 1 : 0;
}

// The chart's property is the reverse of the setting: a shown baseline, 1, is sent as Hidebaseline
// 0. The set is clamped first because setuptoolboxsymbols reads whichsymbology to pick the table
// entry.
void showbaselinechoice(Program& p, int set)
{
    auto& w = p.wizard;
    startup::wizardChart(p).setmiscproperty("Hidebaseline", common::Variant(w.bshowbaseline == 1 ? 0 : 1));
    w.whichsymbology = std::clamp(set, 1, w.symbologysetcount);
    setuptoolboxsymbols(p);
}

// Clamping keeps the table lookup in setuptoolboxsymbols within the built sets, and the redraw
// comes last so that the picture shows the new symbols.
void ChooseSymbologyPage::showsymbologypic()
{
    auto& w = p.wizard;
    w.whichsymbology = std::clamp(VScroll1.value(), 1, w.symbologysetcount);
    setuptoolboxsymbols(p);
    refresh();
}

void ChooseSymbologyPage::refresh()
{
    showpreviewpicture(p, Schedulepic);
}

void ChooseSymbologyPage::markcritical(int symboltype2, int symboltype4, int connector)
{
    auto& chart = startup::wizardChart(p);
    for (long line : criticalLines) {
        chart.setsymbolproperty(line, 2, "Symboltype", common::Variant(symboltype2));
        chart.setsymbolproperty(line, 4, "Symboltype", common::Variant(symboltype4));
        chart.setsymbolproperty(line, 2, "HorizontalConnectorType", common::Variant(connector));
    }
}

// Each value is read before it is overwritten, and the order within each pair matters. It must not
// run again before endsymbologypreview, or the preview's own zero widths and empty titles would be
// saved as the planner's.
void startsymbologypreview(Program& p)
{
    auto& chart = startup::wizardChart(p);
    auto& saved = workings(p).savedlayout;
    for (int column = 1; column <= 20; ++column) {
        // Columns count from 1 and index the saved widths directly, so entry 20 must exist and
        // entry 0 is left alone.
        saved.columnwidths.at(static_cast<size_t>(column)) = number(chart.getcolumnproperty(column, "Width"));
        chart.setcolumnwidth(column, 0);
    }
    saved.title1 = chart.gettitle1().toText();
    saved.title2 = chart.gettitle2().toText();
    saved.title3 = chart.gettitle3().toText();
    chart.settitle1("");
    chart.settitle2("");
    chart.settitle3("");
    saved.linesperpage = static_cast<int>(number(chart.getlinesperpage()));
    saved.symbolsize = number(chart.getmiscproperty("symbolsize"));
    chart.setglobalsymbolsize(common::Variant(1.6));
    // A chart that never set them shows both.
    auto shown = [&](const char* name) {
        const std::string text = chart.getmiscproperty(name).toText();
        // An empty text counts as 1, while a stored "0" stays 0, so a number the planner hid is
        // not switched on by the restore.
        return text.empty() ? 1 : static_cast<int>(common::val(text));
    };
    saved.showpagenumber = shown("ShowPageNumber");
    saved.showcurrentdate = shown("ShowCurrentDate");
    chart.setmiscproperty("ShowPageNumber", common::Variant(0));
    chart.setmiscproperty("ShowCurrentDate", common::Variant(0));
    saved.legendheight = number(chart.getlegendproperty(0, "height"));
    chart.SetLegendHeight(common::Variant(0.0));
    chart.setlinesperpage(10);
    workings(p).symbologypreviewon = true;

    auto& page = ChooseSymbology(p);
    auto& w = p.wizard;
    // Shading goes from the box to the setting and the chart, while the baseline below goes the
    // other way, from the setting to the box.
    w.shadetoshowpercentcomplete = page.ShadeSymbolsAndBars.value() == 1 ? 1 : 0;
    const char* fill = w.shadetoshowpercentcomplete == 1 ? "on" : "off";
    chart.setsymbolfilltostatus(fill);
    chart.setconnectorfilltostatus(fill);
    if (w.bshowbaseline == 1) {
        chart.setmiscproperty("Hidebaseline", common::Variant(0));
        page.baseline.setValue(1);
    } else {
        page.baseline.setValue(0);
        chart.setmiscproperty("Hidebaseline", common::Variant(1));
    }
    page.showsymbologypic();
    showpreviewpicture(p, page.Schedulepic);
}

void endsymbologypreview(Program& p)
{
    // Ending a layout that was never started would give the chart zero widths and sizes.
    if (!workings(p).symbologypreviewon) return;
    // Clearing the flag makes a further call return at once, so a way out may end the preview
    // without knowing whether it has already ended.
    workings(p).symbologypreviewon = false;
    auto& chart = startup::wizardChart(p);
    const auto& saved = workings(p).savedlayout;
    for (int column = 1; column <= 20; ++column)
        chart.setcolumnwidth(column, saved.columnwidths.at(static_cast<size_t>(column)));
    chart.setlinesperpage(saved.linesperpage);
    chart.setglobalsymbolsize(common::Variant(saved.symbolsize));
    chart.setmiscproperty("ShowPageNumber", common::Variant(saved.showpagenumber));
    chart.setmiscproperty("ShowCurrentDate", common::Variant(saved.showcurrentdate));
    chart.settitle1(saved.title1);
    chart.settitle2(saved.title2);
    chart.settitle3(saved.title3);
    chart.SetLegendHeight(common::Variant(saved.legendheight));
    // The redraw comes after the last restored value, so the picture shows the chart's own layout
    // again. The shading, baseline and toolbox symbols stay as chosen.
    showpreviewpicture(p, ChooseSymbology(p).Schedulepic);
}

} // namespace wizard
