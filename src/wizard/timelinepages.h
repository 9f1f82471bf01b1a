#pragma once
// The coded presentation timeline page, CodedPresentationTimeline, and its date picker, SelectDate.
#include "wizard/showing.h"
#include "wizard/wizardpage.h"

namespace wizard {

class CodedPresentationTimelinePage : public WizardPage {
  public:
    explicit CodedPresentationTimelinePage(Program& p);
    // Saving step: the timeline settings into the settings store.
    void savetimelinesettings();
    // The two date boxes show the plan's start and finish.
    void showplandates();
    // Opens the date picker for the start (1) or the finish (2) over the page.
    void pickdate(short target);

    platform::forms::Label Label1{*this, "Label1", {contentLeft, 270, 2160, 255}, "Code Field"};
    platform::forms::ComboBox CodeField{*this, "CodeField", {2520, 240, 2160, 315}};
    platform::forms::Label Label2{*this, "Label2", {contentLeft, 690, 2160, 255}, "Symbology Type"};
    platform::forms::ComboBox SymbologyTypeField{*this, "SymbologyTypeField", {2520, 660, 2160, 315}};
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 1110, 2160, 255}, "Symbol Text"};
    platform::forms::ComboBox SymbolText{*this, "SymbolText", {2520, 1080, 2160, 315}};
    platform::forms::Label Label4{*this, "Label4", {contentLeft, 1530, 2160, 255}, "Milestones per row"};
    platform::forms::TextBox MilestonesPerRow{*this, "MilestonesPerRow", {2520, 1500, 840, 315}};
    platform::forms::VScrollBar VScroll1{*this, "VScroll1", {3360, 1470, 255, 375}};
    platform::forms::Frame Frame1{*this, "Frame1", {contentLeft, 2040, 4440, 1320}};
    platform::forms::Label Label5{Frame1, "Label5", {120, 270, 840, 255}, "Start"};
    platform::forms::TextBox StartDate{Frame1, "StartDate", {1080, 240, 1800, 315}};
    // Each opens the month calendar for the date beside it, and says so.
    platform::forms::CommandButton StartDateButton{
        Frame1, "StartDateButton", {3000, 210, 1320, 375}, "Calendar..."};
    platform::forms::Label Label6{Frame1, "Label6", {120, 750, 840, 255}, "Finish"};
    platform::forms::TextBox FinishDate{Frame1, "FinishDate", {1080, 720, 1800, 315}};
    platform::forms::CommandButton FinishDateButton{
        Frame1, "FinishDateButton", {3000, 690, 1320, 375}, "Calendar..."};
    // The live preview, where every page shows it; the two strips of decoration under it.
    platform::forms::PictureBox picture1{*this, "picture1", previewBounds};
    platform::forms::PictureBox Picture4{*this, "Picture4", {5160, 4200, 4440, 255}};
    platform::forms::PictureBox Picture5{*this, "Picture5", {5160, 4560, 4440, 255}};

  protected:
    void formLoad() override;

  private:
    // Both date boxes hold dates; otherwise the user is told which does not and the page stays.
    bool datesread();
    // Whether the milestones per row are a whole number the chart keeps (5 to 250); else the page
    // says its range.
    bool perrowread();
};

// Modal over the timeline page; a click on a day sets the date the page asked for.
class SelectDateDialog : public WizardDialog {
  public:
    explicit SelectDateDialog(Program& p);

    platform::forms::MonthView MonthView1{*this, "MonthView1", {120, 120, 4200, 2880}};
    platform::forms::CommandButton Cancel{*this, "Cancel", {3240, 3120, 1080, 375}, "Cancel"};
};

} // namespace wizard
