/*
 * Runs the two wizard pages on which the planner picks up to three value sets for each of two data
 * graphs, marks them cumulative and chooses bars or a line, with a preview alongside. The pages
 * act as one: loading the first fills the controls of both from the stored settings, and saving
 * from either writes both back. In between, the controls hold the choices, some handlers also copy
 * theirs into p.wizard, and a click redraws the preview. The lists get their entries from
 * initnums, and Next, Back, Main and Finish first hold each list's text against those entries.
 */
#include "wizard/datagraphpages.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/fieldlists.h"
#include "startup/registry.h"
#include "wizard/graphpreview.h"
#include "wizard/listedentries.h"
#include "wizard/pageflow.h"
#include "wizard/pages.h"
#include "wizard/preview.h"
#include "wizard/stopspage.h"
#include "wizard/symbologypages.h"
#include "wizard/workings.h"

#include <algorithm>
#include <string>

namespace wizard {

namespace {

const char* const valueSetToolTip =
    "Choose a Microsoft Office Project field to display (timescaled values) on the graph.";

// The result serves both as a control's name and as its key in the settings store, so changing the
// spelling here would lose the value sets already stored.
std::string costtype(int n)
{
    return "costtype" + std::to_string(n);
}
std::string graphcum(int n)
{
    return "graphcum" + std::to_string(n);
}

// "Cost 1" is kept as cost1.
std::string valueSetName(const std::string& listText)
{
    return common::replaceAll(common::lcase(listText), " ", "");
}

// Whether a list's text names one of its entries, as the page saves it: "Cost 1" and the stored
// "cost1" both name the entry Cost 1. An empty text chooses nothing, as "none" does; a list not
// filled yet has nothing to hold the text against.
bool listed(platform::forms::ComboBox& list)
{
    const std::string name = valueSetName(list.text());
    if (name.empty() || list.entries().empty()) return true;
    const auto& entries = list.entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return valueSetName(entry) == name; });
}

} // namespace

// The number of the first value set decides everything that differs between the pages here: 1
// gives costtype1 to costtype3 and graph 1, 4 gives costtype4 to costtype6 and graph 2. The graph
// number is used in the message about an unlisted value set.
GraphValuesPage::GraphValuesPage(Program& p, std::string name, std::string caption, int firstValueSet)
    : WizardPage(p, std::move(name), std::move(caption), 12),
      first(*this, costtype(firstValueSet), {600, 1800, 2760, 315}, "None"),
      cum1(*this, graphcum(firstValueSet), {3480, 1830, 1380, 255}, "Cumulative"),
      second(*this, costtype(firstValueSet + 1), {600, 2280, 2760, 315}, "None"),
      cum2(*this, graphcum(firstValueSet + 1), {3480, 2310, 1380, 255}, "Cumulative"),
      third(*this, costtype(firstValueSet + 2), {600, 2760, 2760, 315}, "None"),
      cum3(*this, graphcum(firstValueSet + 2), {3480, 2790, 1380, 255}, "Cumulative"),
      graph_(firstValueSet > 3 ? 2 : 1)
{
    {
        auto design = designing();
        for (int i = 1; i <= 3; ++i) {
            valueSetList(i).setToolTip(valueSetToolTip);
            cumulativeBox(i).setToolTip("Choose whether this field should be cumulative.");
        }
    }
    // A chosen value set opens the next list of the same graph.
    first.onDropDown = [this] {
        if (first.text() != "none") second.setEnabled(true);
    };
    second.onDropDown = [this] {
        if (second.text() != "none") third.setEnabled(true);
    };
    // The preview follows each list and box as it changes.
    for (int i = 1; i <= 3; ++i) {
        valueSetList(i).onClick = [this] { updatepic(); };
        cumulativeBox(i).onClick = [this] { updatepic(); };
    }
    // Both pages save on every button but Main, Cancel included.
    setSaveStep([this] { savedgsettings(); }, {.cancel = SaveWhen::before});
}

// Each button's handler is moved into a new one that runs it only if the check passes. It must
// therefore come after the handlers are set: one assigned later would replace the wrapper and skip
// the check. Cancel is not among the buttons, so savedgsettings has to cope with unlisted texts
// itself.
void GraphValuesPage::refuseunlistedvaluesets()
{
    for (auto* button : {&Next, &Back, &Main, &Finish}) {
        auto pressed = std::move(button->onClick);
        button->onClick = [this, pressed] {
            if (valuesetslisted() && pressed) pressed();
        };
    }
}

// Stops at the first list that fails, so the planner gets one message at a time. Rows before it
// have already been taken over in the list's spelling by then; rows after it are untouched.
bool GraphValuesPage::valuesetslisted()
{
    for (int i = 1; i <= 3; ++i) {
        auto& list = valueSetList(i);
        if (listed(list)) {
            // The value set goes to the graph and its legend as the list spells it.
            if (!common::trim(list.text()).empty()) takelistedentry(list);
            continue;
        }
        saynotlisted(p, "Value set " + std::to_string(i) + " of graph " + std::to_string(graph_), list.text(),
                     "a field");
        return false;
    }
    return true;
}

// Reads both pages through the program, whichever of them it is called on, so the second page's
// controls must already hold the stored choices when the first one saves. DatagraphsPage::formLoad
// sees to that.
void GraphValuesPage::savedgsettings()
{
    auto& w = p.wizard;
    auto& one = Datagraphs(p);
    auto& two = DataGraph2(p);
    auto save = [&](const std::string& key, const std::string& value) {
        startup::saveregistrysetting(p, key, value);
    };
    // The overlay comes from p.wizard and not from its box; the box's click handler and formLoad
    // keep that value current.
    save("dg1overlay", common::str(w.dg1overlay));
    // The lower case matters: the option buttons' handlers leave "Line" or "Bar" in p.wizard,
    // while loading compares with exactly "line".
    w.graph1type = one.graph1line.value() ? "line" : "bar";
    w.graph2type = two.graph2line.value() ? "line" : "bar";
    save("Graph2Type", w.graph2type);
    save("Graph1Type", w.graph1type);
    const std::array<std::string*, 6> names = {&w.costtype1, &w.costtype2, &w.costtype3,
                                               &w.costtype4, &w.costtype5, &w.costtype6};
    const std::array<int*, 6> cumulative = {&w.graphcum1, &w.graphcum2, &w.graphcum3,
                                            &w.graphcum4, &w.graphcum5, &w.graphcum6};
    // A text no entry names (Cancel saves the page as it stands) keeps the value set saved before.
    for (int i = 0; i < 6; ++i) {
        // Settings 0 to 2 belong to the first page and 3 to 5 to the second, with rows counted
        // from 1. For i = 4 this is the second page, row 4 % 3 + 1 = 2, saved as costtype5.
        GraphValuesPage& page = i < 3 ? static_cast<GraphValuesPage&>(one) : two;
        auto& list = page.valueSetList(i % 3 + 1);
        if (listed(list)) *names[static_cast<size_t>(i)] = valueSetName(list.text());
    }
    for (int i = 0; i < 6; ++i) {
        GraphValuesPage& page = i < 3 ? static_cast<GraphValuesPage&>(one) : two;
        *cumulative[static_cast<size_t>(i)] = page.cumulativeBox(i % 3 + 1).value() == 1 ? 1 : 0;
        save(graphcum(i + 1), common::str(*cumulative[static_cast<size_t>(i)]));
    }
    // All six names are written, including those kept because their list held an unlisted text;
    // for these the store gets the earlier value again.
    for (int i = 0; i < 6; ++i)
        save(costtype(i + 1), *names[static_cast<size_t>(i)]);
}

// Draws from both pages but puts the picture in the Picture3 of the page it is called on. Loading
// and the click handlers call it freely, so it has to return quietly while there is no chart.
void GraphValuesPage::updatepic()
{
    // A page loaded before the wizard has its chart has nothing to show yet.
    if (!p.startup.objdraywizard) return;
    // A chart that refuses a graph setting says so and the page stays.
    reportingErrors(p, [this] {
        previewdatagraphs(p);
        showpreviewpicture(p, Picture3);
    });
}

DatagraphsPage::DatagraphsPage(Program& p)
    : GraphValuesPage(p, "Datagraphs", "Project to Drayline Wizard - Graph Costs and Other Values", 1)
{
    {
        auto design = designing();
        Dg1overlay.setToolTip(
            "Overlay this graph on the presentation schedule (instead of having a separate graph).");
        Graph1Type.setToolTip("Choose if the graph is to be a bar graph.");
        graph1line.setToolTip("Choose if the graph is to be a line graph.");
        graph1line.setValueSilently(true);
    }
    auto& w = p.wizard;
    // Ticking graph 1 also makes the tick box of graph 2 available. Unticking overwrites the three
    // lists with "none", so ticking again does not bring the earlier choices back.
    ShowGraph1.onClick = [this, &w] {
        if (ShowGraph1.value() == 1) {
            w.showdatagraph1 = 1;
            for (auto* control : std::initializer_list<platform::forms::Control*>{
                     &first, &second, &third, &Dg1overlay, &Graph1Type, &graph1line})
                control->setEnabled(true);
            DataGraph2(this->p).ShowGraph2.setEnabled(true);
        } else {
            for (int i = 1; i <= 3; ++i) {
                valueSetList(i).setText("none");
                valueSetList(i).setEnabled(false);
            }
            Graph1Type.setEnabled(false);
            graph1line.setEnabled(false);
        }
        updatepic();
    };
    Dg1overlay.onClick = [this, &w] {
        w.dg1overlay = Dg1overlay.value() == 1 ? 1 : 0;
        updatepic();
    };
    graph1line.onClick = [this, &w] {
        w.graph1type = "Line";
        updatepic();
    };
    Graph1Type.onClick = [this, &w] {
        w.graph1type = "Bar";
        // Saving judges the kind of graph by graph1line alone, so it has to be off for the bar
        // choice to be stored.
        graph1line.setValue(false);
        updatepic();
    };
    // Back goes to the symbology page, whose preview layout comes back first.
    Back.onClick = [this] {
        // Assigning this handler replaces any that Back had before, so the save is called here
        // explicitly, ahead of the change of preview and page.
        savedgsettings();
        startsymbologypreview(this->p);
        route(this->p, *this, Button::Back);
    };
    refuseunlistedvaluesets();
}

// Loads the settings of both graphs, and sets the controls of the second page as well as its own.
// The names are read into p.wizard first, because the counts of value sets decide which controls
// are enabled before the texts go into the lists.
void DatagraphsPage::formLoad()
{
    WizardPage::formLoad();
    auto& w = p.wizard;
    auto setting = [&](const std::string& key, const char* byDefault) {
        return startup::getregistrysetting(p, key, byDefault).toText();
    };
    w.dg1overlay = common::valShort(setting("DG1Overlay", "0"));
    if (w.dg1overlay == 1) Dg1overlay.setValue(1);
    // The loops below only add to these counts, so without the reset a second load would count the
    // same value sets twice.
    w.graph1valuesets = 0;
    w.graph2valuesets = 0;
    // Only a stored "line" is a line graph: the type is taken as stored, not lower-cased.
    w.graph1type = setting("graph1type", "line");
    w.graph2type = setting("graph2type", "line");
    auto& two = DataGraph2(p);
    if (w.graph1type == "line")
        graph1line.setValue(true);
    else
        Graph1Type.setValue(true);
    if (w.graph2type == "line")
        two.graph2line.setValue(true);
    else
        two.Graph2Type.setValue(true);

    const std::array<std::string*, 6> names = {&w.costtype1, &w.costtype2, &w.costtype3,
                                               &w.costtype4, &w.costtype5, &w.costtype6};
    // An empty or very short setting counts as no value set, just as "none" does: "cost1" has 5
    // characters and counts, an empty text has 0 and does not.
    auto counts = [](const std::string& name) { return name != "none" && common::charCount(name) >= 3; };
    for (int i = 0; i < 3; ++i) {
        *names[static_cast<size_t>(i)] = setting(costtype(i + 1), "none");
        if (counts(*names[static_cast<size_t>(i)])) ++w.graph1valuesets;
    }
    if (w.graph1valuesets >= 1) {
        ShowGraph1.setValue(1);
        graph1line.setEnabled(true);
        Graph1Type.setEnabled(true);
        first.setEnabled(true);
    } else {
        for (auto* control : std::initializer_list<platform::forms::Control*>{&graph1line, &Graph1Type,
                                                                              &first, &second, &third})
            control->setEnabled(false);
    }
    for (int i = 3; i < 6; ++i) {
        *names[static_cast<size_t>(i)] = setting(costtype(i + 1), "none");
        if (counts(*names[static_cast<size_t>(i)])) ++w.graph2valuesets;
    }
    if (w.graph2valuesets >= 1) {
        two.ShowGraph2.setValue(1);
        two.graph2line.setEnabled(true);
        two.Graph2Type.setEnabled(true);
    } else {
        for (auto* control : std::initializer_list<platform::forms::Control*>{
                 &two.graph2line, &two.Graph2Type, &two.first, &two.second, &two.third})
            control->setEnabled(false);
    }
    const std::array<int*, 6> cumulative = {&w.graphcum1, &w.graphcum2, &w.graphcum3,
                                            &w.graphcum4, &w.graphcum5, &w.graphcum6};
    for (int i = 0; i < 6; ++i) {
        GraphValuesPage& page = i < 3 ? static_cast<GraphValuesPage&>(*this) : two;
        *cumulative[static_cast<size_t>(i)] = common::valShort(setting(graphcum(i + 1), "0"));
        // Only a stored 1 ticks the box. Any other number stays in p.wizard as read until the next
        // save turns it into 0.
        page.cumulativeBox(i % 3 + 1).setValue(*cumulative[static_cast<size_t>(i)] == 1 ? 1 : 0);
    }
    for (int i = 0; i < 6; ++i) {
        GraphValuesPage& page = i < 3 ? static_cast<GraphValuesPage&>(*this) : two;
        // The list shows the stored spelling, such as cost1, until the page is left; the check
        // accepts that for the entry "Cost 1" because both sides are compared without blanks or
        // case.
        page.valueSetList(i % 3 + 1).setText(*names[static_cast<size_t>(i)]);
    }
    // The first list of each graph ends up enabled even when no value set is stored, overriding
    // the disabling above, so a first choice can still be made.
    two.first.setEnabled(true);
    first.setEnabled(true);
    // The page opens on the graphs its stored choices give.
    updatepic();
}

// The flag lives in the program's workings and is set before filling, so later calls return at
// once. Without it each call would append the same fields again, since nothing here clears the
// lists.
void DatagraphsPage::initnums()
{
    auto& filled = workings(p).numbersfilled;
    if (filled) return;
    filled = true;
    startup::setupnumberfields(p);
    auto& two = DataGraph2(p);
    auto& lights = stops(p);
    const auto& fields = p.startup.numberfields;
    // At most 59 fields, index 0 to 58, are added, and the first empty one ends the list even if
    // others follow it.
    for (size_t k = 0; k <= 58 && k < fields.size(); ++k) {
        if (fields[k].empty()) break;
        for (auto* list : {&first, &second, &third, &two.first, &two.second, &two.third, &lights.stoplightA,
                           &lights.stoplightB})
            list->addItem(fields[k]);
    }
}

DataGraph2Page::DataGraph2Page(Program& p)
    : GraphValuesPage(p, "DataGraph2", "Project to Drayline Wizard - Graph Costs and Other Values - Graph 2",
                      4)
{
    {
        auto design = designing();
        ShowGraph2.setToolTip("Choose to display a second graph on the presentation schedule.");
        Graph2Type.setToolTip("Choose if the graph is to be a bar graph.");
        graph2line.setToolTip("Choose if the graph is to be a line graph.");
        graph2line.setValueSilently(true);
    }
    auto& w = p.wizard;
    // The lists and option buttons follow the tick box together. Switching graph 2 off also
    // overwrites its three lists with "none", so the earlier choices are gone from the page when
    // it is ticked again.
    ShowGraph2.onClick = [this] {
        const bool shown = ShowGraph2.value() == 1;
        for (int i = 1; i <= 3; ++i) {
            if (!shown) valueSetList(i).setText("none");
            valueSetList(i).setEnabled(shown);
        }
        Graph2Type.setEnabled(shown);
        graph2line.setEnabled(shown);
        Datagraphs(this->p).ShowGraph1.setValue(1);
        updatepic();
    };
    graph2line.onClick = [this, &w] {
        w.graph2type = "Line";
        updatepic();
    };
    Graph2Type.onClick = [this, &w] {
        w.graph2type = "Bar";
        updatepic();
    };
    refuseunlistedvaluesets();
}

// The count is not taken here but read as it stands in p.wizard; DatagraphsPage::formLoad sets it,
// so the box is ticked only if the count was taken before this page loads.
void DataGraph2Page::formLoad()
{
    WizardPage::formLoad();
    if (p.wizard.graph2valuesets > 0) ShowGraph2.setValue(1);
}

} // namespace wizard
