#pragma once
// The column choice page, choosecolumns: the fields of the five left and five right columns.
#include "wizard/state.h"
#include "wizard/wizardpage.h"

#include <map>
#include <set>
#include <string>

namespace wizard {

class ChooseColumnsPage : public WizardPage {
  public:
    explicit ChooseColumnsPage(Program& p);
    // Saving step: the ten boxes into the column settings.
    void getcolumnfields();

    // Box 1 to 10: left columns 1 to 5, then right columns 1 to 5 (list codes 1 to 10).
    platform::forms::ComboBox& box(int k);
    // The column setting of box k.
    std::string& setting(int k);
    // Fills the ten lists, each once per run.
    void setallfields();
    // The fields picked in the boxes the template leaves free, set up in the working chart's
    // columns as the build sets them up, and the preview drawn again.
    void showcolumns();

    platform::forms::PictureBox picture2{*this, "picture2", {contentLeft, 240, 2160, 255}};
    platform::forms::PictureBox Picture4{*this, "Picture4", {2640, 240, 2160, 255}};
    platform::forms::ComboBox columnleft1{*this, "columnleft1", {contentLeft, 600, 2160, 315}, "Combo1"};
    platform::forms::ComboBox columnleft2{*this, "columnleft2", {contentLeft, 1080, 2160, 315}, "Combo2"};
    platform::forms::ComboBox columnleft3{*this, "columnleft3", {contentLeft, 1560, 2160, 315}, "Combo3"};
    platform::forms::ComboBox columnleft4{*this, "columnleft4", {contentLeft, 2040, 2160, 315}, "Combo4"};
    platform::forms::ComboBox columnleft5{*this, "columnleft5", {contentLeft, 2520, 2160, 315}, "Combo5"};
    platform::forms::ComboBox columnright1{*this, "columnright1", {2640, 600, 2160, 315}, "Combo6"};
    platform::forms::ComboBox columnright2{*this, "columnright2", {2640, 1080, 2160, 315}, "Combo7"};
    platform::forms::ComboBox columnright3{*this, "columnright3", {2640, 1560, 2160, 315}, "Combo8"};
    platform::forms::ComboBox columnright4{*this, "columnright4", {2640, 2040, 2160, 315}, "Combo9"};
    platform::forms::ComboBox columnright5{*this, "columnright5", {2640, 2520, 2160, 315}, "Combo10"};
    platform::forms::Line Line1{*this, "Line1", contentLeft, 3120, 4800, 3120};
    platform::forms::PictureBox picture1{*this, "picture1", previewBounds};

  protected:
    void formLoad() override;

  private:
    // Whether box k holds a field of its list (shown then as the list spells it), "none" for an
    // emptied box; a box the template fills always does.
    bool fieldlisted(int k);
    // Every box does, or the first that does not says so (Next, Back and Finish go on only then).
    bool fieldslisted();
    std::set<int> typedinto;                     // the boxes typed into since an entry was taken
    std::map<short, std::string> previewcolumns; // the columns showcolumns set up, their fields
};

// The column setting of box k (1 to 10, kept in range): columnleft1 to 5, then columnright1 to 5.
std::string& columnsetting(State& w, int k);

} // namespace wizard
