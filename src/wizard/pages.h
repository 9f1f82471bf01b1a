#pragma once
// The wizard pages that the start-up and the Finish hand-over touch, with the controls they use.
// The rest of each page (its other controls, its Load and its page flow) is not built yet.
#include "platform/forms.h"

struct Program;

namespace wizard {

// The first page: chart category and chart type.
class ChartTypesPage : public platform::forms::Form {
  public:
    explicit ChartTypesPage(Program& p);

    platform::forms::ComboBox MajorType{*this, "MajorType", {240, 480, 3000, 315}};
    platform::forms::ComboBox MinorType{*this, "MinorType", {240, 1080, 3000, 315}};
    platform::forms::ComboBox ExtraList{*this, "ExtraList", {240, 1680, 3000, 315}}; // the plan's resources
    platform::forms::CommandButton Finish{*this, "Finish", {2280, 3000, 1000, 375}, "Finish"};
    platform::forms::CommandButton Cancel{*this, "Cancel", {3360, 3000, 1000, 375}, "Cancel"};
};

// The layout options page.
class FinalOptionsPage : public platform::forms::Form {
  public:
    explicit FinalOptionsPage(Program& p);

    platform::forms::CheckBox Highlights{
        *this, "Highlights", {240, 2400, 2400, 255}, "Highlights && Shadows"};
};

// The two data-graph pages: three value-set lists each (costtype1 to costtype3 on the first,
// costtype4 to costtype6 on the second).
class DatagraphsPage : public platform::forms::Form {
  public:
    DatagraphsPage(std::string name, int firstValueSet);

    platform::forms::ComboBox& valueSetList(int i) { return i == 1 ? first : i == 2 ? second : third; }

    platform::forms::ComboBox first;
    platform::forms::ComboBox second;
    platform::forms::ComboBox third;
};

// The pages, each made on its first use.
ChartTypesPage& ChartTypes(Program& p);
FinalOptionsPage& FinalOptions(Program& p);
DatagraphsPage& Datagraphs(Program& p);
DatagraphsPage& DataGraph2(Program& p);

} // namespace wizard
