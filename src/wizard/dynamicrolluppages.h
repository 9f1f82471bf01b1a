#pragma once
// The dynamic rollup page, DynamicRollup, and its code-name dialog, SetCodeNames.
#include "wizard/wizardpage.h"

#include <set>
#include <string>
#include <vector>

namespace wizard {

// The dynamic rollup page's choices as its boxes hold them.
struct RollupChoices {
    std::string codefield = "Text1";
    std::string length = "4"; // leading characters of the code that form a line
    std::string uniqueid = "UniqueID";
    int matchingcolors = 0;
};

// The choices into the rollup settings, as leaving the page takes them.
void takerollup(Program& p, const RollupChoices& choices);

class DynamicRollupPage : public WizardPage {
  public:
    explicit DynamicRollupPage(Program& p);
    // Saving step: the rollup settings.
    void getdynamicrollupsettings();

    platform::forms::Label Label1{*this, "Label1", {contentLeft, 270, 1800, 255}, "Code Field"};
    platform::forms::ComboBox CodeField{
        *this, "CodeField", {2160, 240, 2400, 315}, RollupChoices{}.codefield};
    platform::forms::Label Label2{*this, "Label2", {contentLeft, 750, 1800, 255}, "Code Field Length"};
    platform::forms::ComboBox Length{*this, "Length", {2160, 720, 1200, 315}, RollupChoices{}.length};
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 1230, 1800, 255}, "Unique ID"};
    platform::forms::ComboBox UniqueID{*this, "UniqueID", {2160, 1200, 2400, 315}, RollupChoices{}.uniqueid};
    platform::forms::CheckBox MatchingColors{
        *this, "MatchingColors", {contentLeft, 1740, 3600, 255}, "Use Matching Colors"};
    platform::forms::CommandButton Command4{
        *this, "Command4", {contentLeft, 2220, 2400, 375}, "Set Code Names"};
    // The live preview, where every page shows it; the two strips of decoration under it.
    platform::forms::PictureBox picture1{*this, "picture1", previewBounds};
    platform::forms::PictureBox Picture5{*this, "Picture5", {5160, 4200, 4440, 255}};
    platform::forms::PictureBox Picture4{*this, "Picture4", {5160, 4560, 4440, 255}};
};

class SetCodeNamesDialog : public WizardDialog {
  public:
    explicit SetCodeNamesDialog(Program& p);
    // Lists after the table, as a line of the key and a blank, each key of the plan's lines (by
    // the page's code field and length) that the table gives no title yet, for the planner to
    // type its title after.
    void offerkeys(const std::string& field, short length);

    // What to type, above the box: the dialog is otherwise a bare text area. It says how a line
    // of the chart finds its title, as the lines are keyed: by the leading part of the codes.
    platform::forms::Label Instructions{
        *this,
        "Instructions",
        {120, 120, 4680, 1740},
        "One code a line: the code, a blank, then the name the chart "
        "shows for it, for example \"A100 Design phase\"; a code with a blank "
        "stands in quotes. A line of the "
        "chart stands for the first characters of its codes, as many as "
        "the Code Field Length, and takes the title of the first code "
        "here that begins with them. Below the table stands each key of "
        "this plan's lines without a title: type its title after it."};
    // One line per code: the code, a blank and its title.
    platform::forms::TextBox Codenames{*this, "Codenames", {120, 1920, 4680, 1440}, "", true};
    platform::forms::CommandButton Done{*this, "Done", {2520, 3480, 1080, 375}, "Done"};
    platform::forms::CommandButton Helpbutton{*this, "Helpbutton", {3720, 3480, 1080, 375}, "Help"};
    platform::forms::PictureBox Picture4{*this, "Picture4", {120, 3480, 1200, 375}};

  private:
    // Hides the dialog and brings the page that opened it forward.
    void backtothepage();
    std::set<std::string> proposed_; // the key lines the box offers, as long as nothing is typed after them
    std::vector<std::string> keys_;  // the keys of the plan's lines the box last offered
};

} // namespace wizard
