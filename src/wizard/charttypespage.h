#pragma once
// The first page, ChartTypes: chart category and chart type, with the live preview.
#include "wizard/wizardpage.h"

namespace platform {
class DraylineObject;
}

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace wizard {

class ChartTypesPage : public WizardPage {
  public:
    explicit ChartTypesPage(Program& p);

    platform::forms::Label Label5{
        *this, "Label5", {contentLeft, 240, contentWidth, 255}, "Choose a presentation chart type. "};
    platform::forms::Label Label1{*this, "Label1", {contentLeft, 600, 2850, 255}, "1) Pick a category:"};
    // Each list stands under its label, as wide as its longest entry ("Coded Summary", "Baseline
    // Plus Actuals With Status"), so that neither shows a cut text.
    platform::forms::ComboBox MajorType{*this, "MajorType", {contentLeft, 840, 2850, 315}, "Main Type"};
    platform::forms::Label Label2{
        *this, "Label2", {contentLeft, 1260, 2850, 255}, "2) Choose a specific type:"};
    platform::forms::ComboBox MinorType{
        *this, "MinorType", {contentLeft, 1500, contentWidth, 315}, "Sub Type"};
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 1980, 2850, 255}, "Text to display "};
    // The resource of the single-resource chart, a field of the scatter chart, the Custom task filter.
    platform::forms::ComboBox ExtraList{*this, "ExtraList", {contentLeft, 2220, 2850, 315}};
    platform::forms::Label Evtext{*this, "Evtext", {contentLeft, 2700, 2850, 255}, "Text to display "};
    platform::forms::ComboBox EV{*this, "EV", {contentLeft, 2940, 2850, 315}};
    platform::forms::Label Label4{*this, "Label4", {contentLeft, 3420, 2850, 255}, "Symbols per row"};
    platform::forms::ComboBox SPIVariable{*this, "SPIVariable", {contentLeft, 3660, 1200, 315}, "SPI"};
    platform::forms::CheckBox NumbertheSymbolText{
        *this, "NumbertheSymbolText", {contentLeft, 4140, 2850, 255}, "Number Symbol Text"};
    platform::forms::CheckBox AdjustVerticalTextPos{
        *this, "AdjustVerticalTextPos", {contentLeft, 4500, 2850, 255}, "Adjust Vert. Text Pos"};
    platform::forms::PictureBox picture1{*this, "picture1", previewBounds};

    // The Custom category's template paths: entry i of MinorType is the file name of element i.
    std::vector<std::string> customtemplatepaths;
    // The chart type (and custom template) whose columns the column page last took.
    std::string columnsfromtemplate;
    // Rows the type list shows when dropped down, set for the category listed last.
    std::int16_t typelistrows = 8;

    // The drop-down size of one of the two lists: rows + 2 rows. The list keeps its place and
    // width under its label (fixed pixel sizes on one row cut the longer entries).
    void setcomboheight(platform::forms::ComboBox& combo, int rows);
    // Short symbol text lists of the symbol text page take their settings, else "none".
    void checkcharttextfields();

  protected:
    void formLoad() override;

  private:
    void categoryChosen();
    void typeChosen();
    // Whether the category or type box names an entry of its list; the box then shows it as the
    // list spells it, and a different one than `chosen` is picked. `saying`: a box that names none
    // says so.
    bool takeentry(platform::forms::ComboBox& box, const std::string& chosen, bool saying);
    // Both boxes name entries of their lists (Next and Finish go on only then).
    bool boxesaccepted();
    // The boxes the planner typed into since an entry was last taken.
    std::set<const platform::forms::ComboBox*> typedinto;
    // The coded presentation timeline's page starts from the plan's dates.
    void timelineDates();
};

} // namespace wizard
