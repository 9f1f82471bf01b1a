#pragma once
// The layout options page, FinalOptions: paper size, rows per page, legend and highlights.
#include "wizard/wizardpage.h"

#include <string>
#include <vector>

namespace wizard {

// The layout page's choices as its boxes hold them.
struct LayoutChoices {
    int bestfit = 1;    // Set Best Fit for all rows
    int shrink = 1;     // Reduce rows if possible
    int showlegend = 1; // Show the Legend
    std::string papersize;
    std::string linesperpage;
    std::string pagesizex;
    std::string pagesizey;
};

// The layout page as the chart type page's Next opens it: its boxes as they load, with the paper,
// rows per page and page size of the settings.
LayoutChoices layoutasopened(const Program& p);
// The choices into the layout settings, as leaving the page takes them.
void takelayout(Program& p, const LayoutChoices& choices);

// The final options page's optional field list as it opens.
inline constexpr const char* optionalfieldopening = "SPI";
// The coded symbols' text field, in key form, that the optional field list holds among the
// entries it offers.
std::string codedsymboltextfield(const std::string& listed, const std::vector<std::string>& offered);

class FinalOptionsPage : public WizardPage {
  public:
    explicit FinalOptionsPage(Program& p);
    // Saving step: the page into the layout settings.
    void getfinaloptions();
    // The boxes as the chart type page's Next leaves them.
    void showchoices(const LayoutChoices& choices);
    // The page size and rows per page as the boxes hold them into the wizard's chart, and the
    // preview; a failure on the way ends it without a word.
    void showfinal();

    platform::forms::Label Label3{*this, "Label3", {contentLeft, 240, 2400, 255}, "Page Size"};
    platform::forms::ComboBox PaperSizes{*this, "PaperSizes", {contentLeft, 600, 3600, 315}};
    platform::forms::Label Label7{*this, "Label7", {contentLeft, 1110, 720, 255}, "Width"};
    platform::forms::TextBox pagesizex{*this, "pagesizex", {960, 1080, 900, 315}, "11.0"};
    platform::forms::Label Label6{*this, "Label6", {2100, 1110, 720, 255}, "Height"};
    platform::forms::TextBox pagesizey{*this, "pagesizey", {2820, 1080, 900, 315}, "8.5"};
    platform::forms::Label Label1{*this, "Label1", {contentLeft, 1680, 2400, 255}, "Rows/page"};
    platform::forms::CheckBox SetBestFit{
        *this, "SetBestFit", {contentLeft, 2040, 4200, 255}, "Set Best Fit for all rows"};
    platform::forms::CheckBox Shrink{
        *this, "Shrink", {contentLeft, 2400, 4200, 255}, "Reduce rows if possible"};
    platform::forms::Label Li{*this, "Li", {contentLeft, 2850, 1560, 255}, "Rows per page"};
    platform::forms::TextBox LinesPerPage{*this, "LinesPerPage", {1860, 2820, 720, 315}, "12"};
    platform::forms::VScrollBar VScroll1{*this, "VScroll1", {2580, 2790, 255, 375}};
    platform::forms::CheckBox Legend{*this, "Legend", {contentLeft, 3420, 4200, 255}, "Show the Legend"};
    platform::forms::CheckBox Highlights{
        *this, "Highlights", {contentLeft, 3780, 4200, 255}, "Highlights && Shadows"};
    platform::forms::PictureBox picture2{*this, "picture2", previewBounds};

  protected:
    void formLoad() override;

  private:
    // A listed paper name puts its size into the two boxes; then the preview.
    void papersizechosen();
    void bestfitchosen();
    void legendchosen();
    // Whether the rows-per-page box holds rows the page offers; else it says which it offers.
    bool rowsaccepted();
    // Prepares the final options page for the chart type and opens it.
    void next();
};

class FinalOptions2Page : public WizardPage {
  public:
    explicit FinalOptions2Page(Program& p);
    // Saving step: the page into the final settings.
    void getfinaloptions2();

    platform::forms::OptionButton Option1{
        *this, "Option1", {contentLeft, 240, 4200, 255}, "Date Field for Status"};
    platform::forms::OptionButton Option2{
        *this, "Option2", {contentLeft, 570, 4200, 255}, "Number or SPI field for Status"};
    platform::forms::Label OptionalFieldLabel{
        *this, "OptionalFieldLabel", {contentLeft, 1020, 1800, 255}, "Status Field:"};
    platform::forms::ComboBox OptionalField{
        *this, "OptionalField", {2160, 990, 2400, 315}, optionalfieldopening};
    platform::forms::Label TagWithLabel{*this, "TagWithLabel", {contentLeft, 1620, 1800, 255}, "Tag With:"};
    platform::forms::ComboBox TagWith{*this, "TagWith", {2160, 1590, 2400, 315}, "UniqueID"};
    platform::forms::Label Label1{*this, "Label1", {contentLeft, 2220, 1800, 255}, "Max Outline Level:"};
    platform::forms::ComboBox MaxOutlineLevel{*this, "MaxOutlineLevel", {2160, 2190, 1200, 315}, "20"};
    platform::forms::Label FlaggedLabel{
        *this, "FlaggedLabel", {contentLeft, 2820, 4380, 255}, "Include only tasks with this Flag YES:"};
    platform::forms::ComboBox Flagged{*this, "Flagged", {contentLeft, 3120, 2400, 315}, "All Tasks"};
    platform::forms::PictureBox picture2{*this, "picture2", previewBounds};

  protected:
    void formLoad() override;
};

} // namespace wizard
