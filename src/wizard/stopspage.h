#pragma once
// The stoplight column page, stops.
#include "wizard/wizardpage.h"

namespace wizard {

// The stoplight page's stored fields and column heading into the settings, as the page loads them.
void loadstoplightsettings(Program& p);

class StopsPage : public WizardPage {
  public:
    explicit StopsPage(Program& p);
    // Saving step: the page into the stoplight settings.
    void savestoplightsettings();
    // The fillers of the two field lists.
    void setstoplightdatefields();
    void setstoplightnumberfields();

    platform::forms::CheckBox Stoplight{
        *this, "Stoplight", {contentLeft, 240, 3600, 255}, "Add Stoplight Column"};
    platform::forms::OptionButton SingleNumber{
        *this, "SingleNumber", {contentLeft, 600, 3600, 255}, "One number column"};
    platform::forms::OptionButton CompareTwoNumberColumns{
        *this, "CompareTwoNumberColumns", {contentLeft, 900, 3600, 255}, "Two number columns"};
    platform::forms::OptionButton CompareTwoDateColumns{
        *this, "CompareTwoDateColumns", {contentLeft, 1200, 3600, 255}, "Two date columns"};
    platform::forms::Label Label6{*this, "Label6", {contentLeft, 1710, 300, 255}, "A"};
    platform::forms::ComboBox stoplightA{*this, "stoplightA", {600, 1680, 3000, 315}, "none"};
    platform::forms::Label Label1{*this, "Label1", {contentLeft, 2190, 300, 255}, "B"};
    platform::forms::ComboBox stoplightB{*this, "stoplightB", {600, 2160, 3000, 315}, "none"};
    platform::forms::Label Label2{*this, "Label2", {contentLeft, 2640, 1800, 255}, "Column Title:"};
    platform::forms::TextBox ColumnHeading{*this, "ColumnHeading", {contentLeft, 2880, 3360, 315}};
    // Illustrations of the one-number and the two-column modes, at one place.
    platform::forms::PictureBox picture2{*this, "picture2", {contentLeft, 3360, 3360, 1200}};
    platform::forms::PictureBox picture1{*this, "picture1", {contentLeft, 3360, 3360, 1200}};
    platform::forms::PictureBox picture6{*this, "picture6", previewBounds};
    platform::forms::PictureBox Picture5{*this, "Picture5", {3720, 240, 960, 255}};
    platform::forms::PictureBox Picture4{*this, "Picture4", {3720, 4680, 960, 255}};

  protected:
    void formLoad() override;

    // A mode button was clicked in this run: its lists hold the planner's picks, not the load's.
    bool modechosen = false;

  private:
    void showstoplightpreview(bool on);
    // The two fields into the stored pair of the chosen mode.
    void keepfields();
};

} // namespace wizard
