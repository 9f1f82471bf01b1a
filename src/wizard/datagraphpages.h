#pragma once
// The two data graph pages, Datagraphs (graph 1) and DataGraph2 (graph 2): three value sets each.
#include "wizard/graphpreview.h"
#include "wizard/wizardpage.h"

namespace wizard {

// What both pages have: the three value-set rows (costtype1 to costtype3 on the first page,
// costtype4 to costtype6 on the second) and the preview.
class GraphValuesPage : public WizardPage {
  public:
    // The value-set list of row i (1 to 3) and its cumulative box.
    platform::forms::ComboBox& valueSetList(int i) { return i == 1 ? first : i == 2 ? second : third; }
    platform::forms::CheckBox& cumulativeBox(int i) { return i == 1 ? cum1 : i == 2 ? cum2 : cum3; }

    // Saving step of both pages: both pages into the data graph settings.
    void savedgsettings();
    // Both pages onto the preview chart; the picture shows in this page's preview.
    void updatepic();

  protected:
    GraphValuesPage(Program& p, std::string name, std::string caption, int firstValueSet);
    // Next, Back, Main and Finish as the page has set them, each first refusing a value-set list
    // whose text is none of its entries; the page's constructor calls it last.
    void refuseunlistedvaluesets();

  public:
    platform::forms::Label Label4{*this, "Label4", {contentLeft, 1440, 2400, 255}, "ValueSets"};
    platform::forms::Label Label1{*this, "Label1", {contentLeft, 1800, 360, 255}, "1: "};
    platform::forms::ComboBox first;
    platform::forms::CheckBox cum1;
    platform::forms::Label Label2{*this, "Label2", {contentLeft, 2280, 360, 255}, "2: "};
    platform::forms::ComboBox second;
    platform::forms::CheckBox cum2;
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 2760, 360, 255}, "3: "};
    platform::forms::ComboBox third;
    platform::forms::CheckBox cum3;
    platform::forms::PictureBox Picture3{*this, "Picture3", previewBounds};

  private:
    // Whether the three lists each hold one of their entries; says which does not.
    bool valuesetslisted();
    int graph_; // 1 or 2
};

class DatagraphsPage : public GraphValuesPage {
  public:
    explicit DatagraphsPage(Program& p);
    // Fills the six value-set lists and the stoplight page's field lists, once a run.
    void initnums();

    platform::forms::CheckBox ShowGraph1{*this, "ShowGraph1", {contentLeft, 240, 2400, 255}, "Show Graph 1"};
    platform::forms::CheckBox Dg1overlay{
        *this, "Dg1overlay", {contentLeft, 600, 3600, 255}, "Show Graph over schedule"};
    platform::forms::OptionButton Graph1Type{*this, "Graph1Type", {contentLeft, 960, 1200, 255}, "Bar"};
    platform::forms::OptionButton graph1line{*this, "graph1line", {1560, 960, 1200, 255}, "Line"};

    // The plan's values the preview of both pages showed (graphpreview.h).
    PreviewPlanValues previewplanvalues;

  protected:
    void formLoad() override;
};

class DataGraph2Page : public GraphValuesPage {
  public:
    explicit DataGraph2Page(Program& p);

    platform::forms::CheckBox ShowGraph2{*this, "ShowGraph2", {contentLeft, 240, 2400, 255}, "Show Graph 2"};
    platform::forms::OptionButton Graph2Type{*this, "Graph2Type", {contentLeft, 960, 1200, 255}, "Bar"};
    platform::forms::OptionButton graph2line{*this, "graph2line", {1560, 960, 1200, 255}, "Line"};

  protected:
    void formLoad() override;
};

} // namespace wizard
