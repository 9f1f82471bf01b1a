#pragma once
// The "Drayline Refresh Options" dialog: how lines are matched to tasks, what the refresh changes,
// what it highlights and reports, and an optional constraint it writes onto symbols.
#include "platform/forms.h"

struct Program;

namespace existingchart {

class Refreshscreen : public platform::forms::Form {
  public:
    explicit Refreshscreen(Program& p);

    // Scatter charts refresh neither percent complete nor symbol texts, whatever the boxes show.
    bool scatterchart = false;

    platform::forms::Label Label1{*this, "Label1", {240, 270, 2000, 255}, "Refresh Using:"};
    platform::forms::ComboBox Combo1{*this, "Combo1", {4100, 240, 3400, 315}};
    platform::forms::Label Label2{*this, "Label2", {240, 690, 3400, 255}, "Flag Field to be Used by Refresh"};
    platform::forms::ComboBox refreshflagfield{*this, "refreshflagfield", {4100, 660, 3400, 315}};

    platform::forms::CheckBox AppendTasks{*this, "AppendTasks", {240, 1140, 3400, 285}, "Append Tasks"};
    platform::forms::CheckBox RefreshAllColumns{
        *this, "RefreshAllColumns", {240, 1460, 3400, 285}, "Refresh All Columns"};
    platform::forms::CheckBox RefreshPC{
        *this, "RefreshPC", {240, 1780, 3400, 285}, "Refresh Percent Complete"};
    platform::forms::CheckBox RefreshSymbolText{
        *this, "RefreshSymbolText", {240, 2100, 3400, 285}, "Refresh Symbol Text"};
    platform::forms::CheckBox IndividualControl{
        *this, "IndividualControl", {480, 2420, 3500, 285}, "Do not update if no symbol text tag"};
    platform::forms::CheckBox IgnoreTimes{
        *this, "IgnoreTimes", {4100, 1140, 3700, 285}, "Ignore Times When Refreshing"};
    platform::forms::CheckBox ResetDates{
        *this, "ResetDates", {4100, 1460, 3700, 285}, "Reset Date Range based on changes"};
    platform::forms::CheckBox highlightchangeddates{
        *this, "highlightchangeddates", {4100, 1780, 3700, 285}, "Highlight Changed Dates"};
    platform::forms::CheckBox HighlightObsoleteMilestones{
        *this, "HighlightObsoleteMilestones", {4100, 2100, 3700, 285}, "Highlight obsolete milestones"};
    platform::forms::CheckBox MakeReport{*this, "MakeReport", {4100, 2420, 3700, 285}, "Create Report"};

    platform::forms::Label ConstraintLabel1{
        *this, "ConstraintLabel1", {240, 2970, 3400, 255}, "Constraint field:"};
    platform::forms::ComboBox ConstraintField{*this, "ConstraintField", {4100, 2940, 3400, 315}, "(None)"};
    platform::forms::Label ConstraintLabel2{
        *this, "ConstraintLabel2", {240, 3390, 3400, 255}, "Add constraint to this date field only:"};
    platform::forms::ComboBox ConstraintDateFieldDateField{
        *this, "ConstraintDateFieldDateField", {4100, 3360, 3400, 315}, "(None)"};
    platform::forms::Label ConstraintLabel3{
        *this, "ConstraintLabel3", {240, 3810, 3400, 255}, "Constraint type:"};
    platform::forms::ComboBox ConstraintType{*this, "ConstraintType", {4100, 3780, 3400, 315}, "(None)"};

    platform::forms::CommandButton Helpbutton{*this, "Helpbutton", {240, 4380, 1100, 375}, "Help"};
    platform::forms::CommandButton CancelButton{*this, "CancelButton", {5100, 4380, 1100, 375}, "Cancel"};
    platform::forms::CommandButton OKButton{*this, "OKButton", {6400, 4380, 1100, 375}, "Refresh"};

    // Enables the constraint date field and type (and their labels) while a constraint field is chosen.
    void setconstraintcontrols();

  private:
    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();
    void Helpbutton_Click();
    void Combo1_Change();

    Program& p_;
};

// The dialog, made on its first use.
Refreshscreen& refreshscreen(Program& p);
// Whether the run waits on the dialog.
bool refreshscreenshown(const Program& p);
// A run without windows takes the dialog as it loaded, from the stored settings: its Refresh
// button is pressed as a user would press it.
void acceptrefreshscreen(Program& p);

} // namespace existingchart
