#pragma once
// The symbology page, ChooseSymbology, and its optional symbols dialog, OptionalSymbology.
#include "wizard/wizardpage.h"

namespace wizard {

// The symbology page's choices as its scroll bar and boxes hold them (1 ticked).
struct SymbologyChoices {
    int set = 1;          // the symbology set
    int dateline = 1;     // Show Current Date Line
    int dependencies = 1; // Show Dependencies
    int shade = 1;        // Shade to show % complete
    int critical = 0;     // Color Critical Tasks Red
    int baseline = 1;     // Show Baseline
};

// The page as it opens: the set of the last run, the baseline box as last chosen.
SymbologyChoices symbologyasopened(const Program& p);
// The choices into the symbology settings, as leaving the page takes them.
void takesymbology(Program& p, const SymbologyChoices& choices);
// The baseline setting on the wizard's chart, with the set's symbols on its toolbox.
void showbaselinechoice(Program& p, int set);
// The optional symbols dialog's stored settings into the settings, as the dialog loads them.
void loadoptionalsymbolsettings(Program& p);

class ChooseSymbologyPage : public WizardPage {
  public:
    explicit ChooseSymbologyPage(Program& p);
    // Saving step: the chosen set into whichsymbology.
    void takesymbologyset();
    // The scroll bar's set onto the toolbox, and the preview.
    void showsymbologypic();

    platform::forms::Label Label1{*this, "Label1", {contentLeft, 240, 2400, 255}, "Symbology Sets"};
    platform::forms::TextBox SetName{*this, "SetName", {contentLeft, 600, 2400, 315}, "Set 1"};
    platform::forms::VScrollBar VScroll1{*this, "VScroll1", {2700, 600, 255, 945}};
    platform::forms::CheckBox DateLine{
        *this, "DateLine", {contentLeft, 1800, 3600, 255}, "Show Current Date Line"};
    platform::forms::CheckBox ShowDependencies{
        *this, "ShowDependencies", {contentLeft, 2160, 3600, 255}, "Show Dependencies"};
    platform::forms::CheckBox ShadeSymbolsAndBars{
        *this, "ShadeSymbolsAndBars", {contentLeft, 2520, 3600, 255}, "Shade  to show % complete"};
    platform::forms::CheckBox COLORCRITICALRED{
        *this, "COLORCRITICALRED", {contentLeft, 2880, 3600, 255}, "Color Critical Tasks Red"};
    platform::forms::CheckBox baseline{*this, "baseline", {contentLeft, 3240, 3600, 255}, "Show Baseline"};
    platform::forms::CommandButton OptionalSymbols{
        *this, "OptionalSymbols", {contentLeft, 3720, 2400, 375}, "Add more dates"};
    platform::forms::PictureBox Schedulepic{*this, "Schedulepic", previewBounds};
    platform::forms::PictureBox picture1{*this, "picture1", {3240, 240, 1440, 255}};
    platform::forms::PictureBox picture2{*this, "picture2", {3240, 4320, 1440, 255}};
    platform::forms::PictureBox Picture4{*this, "Picture4", {3240, 4680, 1440, 255}};

  protected:
    void formLoad() override;

  private:
    void refresh();
    void markcritical(int symboltype2, int symboltype4, int connector);
};

// The symbology page's preview layout on the wizard's chart: no columns, titles or legend, ten
// lines and larger symbols. Started before the page is shown, ended when it is left; the end puts
// back exactly what the start found.
void startsymbologypreview(Program& p);
void endsymbologypreview(Program& p);

// One optional date symbol row of the dialog: its date field, its shape and the shape's stepper.
class OptionalSymbologyDialog : public WizardDialog {
  public:
    explicit OptionalSymbologyDialog(Program& p);

    // The picture of a symbol shape: the stored type while the dialog loads, else the bar's value.
    void ShowThePicture(platform::forms::PictureBox& box, platform::forms::VScrollBar& bar, int symboltype);
    // The picture of the connector type the bar shows.
    void ShowTheconnectorPicture(platform::forms::PictureBox& box, platform::forms::VScrollBar& bar);
    void ShowTheconnectorPicture2(platform::forms::PictureBox& box, platform::forms::VScrollBar& bar);

    // A pair's bar is drawn, and keyed in the legend with its symbols, only when its box is ticked.
    platform::forms::TextBox Text1{*this,
                                   "Text1",
                                   {120, 120, 6120, 315},
                                   "Optional Symbols and Bars (Check to include the bar)"};
    platform::forms::ComboBox GanttOptionalSymbols1{
        *this, "GanttOptionalSymbols1", {120, 600, 2400, 315}, "none"};
    platform::forms::PictureBox GanttOptionalSymbols1Type{
        *this, "GanttOptionalSymbols1Type", {2640, 570, 375, 375}};
    platform::forms::VScrollBar VScrollOptionalSymbol1{
        *this, "VScrollOptionalSymbol1", {3060, 570, 255, 375}};
    platform::forms::ComboBox GanttOptionalSymbols2{
        *this, "GanttOptionalSymbols2", {120, 1200, 2400, 315}, "none"};
    platform::forms::PictureBox GanttOptionalSymbols2Type{
        *this, "GanttOptionalSymbols2Type", {2640, 1170, 375, 375}};
    platform::forms::VScrollBar VScrollOptionalSymbol2{
        *this, "VScrollOptionalSymbol2", {3060, 1170, 255, 375}};
    platform::forms::PictureBox ganttoptionalconnector1{
        *this, "ganttoptionalconnector1", {3720, 870, 1200, 375}};
    platform::forms::VScrollBar vscrolloptionalconnector1{
        *this, "vscrolloptionalconnector1", {4980, 870, 255, 375}};
    platform::forms::CheckBox GanttShowOptionalBar1{*this, "GanttShowOptionalBar1", {5400, 930, 255, 255}};
    platform::forms::ComboBox GanttOptionalSymbols3{
        *this, "GanttOptionalSymbols3", {120, 1920, 2400, 315}, "none"};
    platform::forms::PictureBox GanttOptionalSymbols3Type{
        *this, "GanttOptionalSymbols3Type", {2640, 1890, 375, 375}};
    platform::forms::VScrollBar VScrollOptionalSymbol3{
        *this, "VScrollOptionalSymbol3", {3060, 1890, 255, 375}};
    platform::forms::ComboBox GanttOptionalSymbols4{
        *this, "GanttOptionalSymbols4", {120, 2520, 2400, 315}, "none"};
    platform::forms::PictureBox GanttOptionalSymbols4Type{
        *this, "GanttOptionalSymbols4Type", {2640, 2490, 375, 375}};
    platform::forms::VScrollBar VScrollOptionalSymbol4{
        *this, "VScrollOptionalSymbol4", {3060, 2490, 255, 375}};
    platform::forms::PictureBox ganttoptionalconnector2{
        *this, "ganttoptionalconnector2", {3720, 2190, 1200, 375}};
    platform::forms::VScrollBar VScrolloptionalconnector2{
        *this, "VScrolloptionalconnector2", {4980, 2190, 255, 375}};
    platform::forms::CheckBox GanttShowOptionalBar2{*this, "GanttShowOptionalBar2", {5400, 2250, 255, 255}};
    platform::forms::CommandButton Command1{*this, "Command1", {3960, 3120, 1080, 375}, "Done"};
    platform::forms::CommandButton Helpbutton{*this, "Helpbutton", {5160, 3120, 1080, 375}, "Help"};
    platform::forms::PictureBox picture1{*this, "picture1", {120, 3120, 1200, 375}};
    platform::forms::PictureBox Picture4{*this, "Picture4", {1440, 3120, 1200, 375}};

  private:
    void formLoad();
    void done();
    void showBitmap(platform::forms::PictureBox& box, const std::string& file);
    bool loading_ = false;
};

} // namespace wizard
