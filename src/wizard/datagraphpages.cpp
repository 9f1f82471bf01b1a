#include "wizard/datagraphpages.h"

#include "program/program.h"

#include <string>

namespace wizard {

namespace {

const char* const valueSetToolTip =
    "Choose a Microsoft Office Project field to display (timescaled values) on the graph.";

std::string costtype(int n)
{
    return "costtype" + std::to_string(n);
}
std::string graphcum(int n)
{
    return "graphcum" + std::to_string(n);
}

} // namespace

GraphValuesPage::GraphValuesPage(Program& p, std::string name, std::string caption, int firstValueSet)
    : WizardPage(p, std::move(name), std::move(caption), 12),
      first(*this, costtype(firstValueSet), {600, 1800, 2760, 315}, "None"),
      cum1(*this, graphcum(firstValueSet), {3480, 1830, 1380, 255}, "Cumulative"),
      second(*this, costtype(firstValueSet + 1), {600, 2280, 2760, 315}, "None"),
      cum2(*this, graphcum(firstValueSet + 1), {3480, 2310, 1380, 255}, "Cumulative"),
      third(*this, costtype(firstValueSet + 2), {600, 2760, 2760, 315}, "None"),
      cum3(*this, graphcum(firstValueSet + 2), {3480, 2790, 1380, 255}, "Cumulative")
{
    auto design = designing();
    for (int i = 1; i <= 3; ++i) {
        valueSetList(i).setToolTip(valueSetToolTip);
        cumulativeBox(i).setToolTip("Choose whether this field should be cumulative.");
    }
    // Both pages save on every button but Main, Cancel included.
    setSaveStep([this] { savedgsettings(); }, {.cancel = SaveWhen::before});
}

// The data graph settings are copied with the data graph pages' own logic.
void GraphValuesPage::savedgsettings() {}

DatagraphsPage::DatagraphsPage(Program& p)
    : GraphValuesPage(p, "Datagraphs", "Project to Drayline Wizard - Graph Costs and Other Values", 1)
{
    auto design = designing();
    Dg1overlay.setToolTip(
        "Overlay this graph on the presentation schedule (instead of having a separate graph).");
    Graph1Type.setToolTip("Choose if the graph is to be a bar graph.");
    graph1line.setToolTip("Choose if the graph is to be a line graph.");
    graph1line.setValueSilently(true);
}

DataGraph2Page::DataGraph2Page(Program& p)
    : GraphValuesPage(p, "DataGraph2", "Project to Drayline Wizard - Graph Costs and Other Values - Graph 2",
                      4)
{
    auto design = designing();
    ShowGraph2.setToolTip("Choose to display a second graph on the presentation schedule.");
    Graph2Type.setToolTip("Choose if the graph is to be a bar graph.");
    graph2line.setToolTip("Choose if the graph is to be a line graph.");
    graph2line.setValueSilently(true);
}

} // namespace wizard
