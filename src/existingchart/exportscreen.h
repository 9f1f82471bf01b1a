#pragma once
// The "Drayline to Project Export Options" dialog: whether a master schedule makes one plan per
// listed chart, whether long texts get higher rows, whether the chart is tagged for a refresh
// against the new plan, and which chart column names the tasks.
#include "platform/forms.h"

struct Program;

namespace existingchart {

inline constexpr const char* noExportChartNamedMessage =
    "No chart to export was named (the setting \"ExportdraylineFileName\" is empty): no plan is made.";

class DRLCreateProjFromDrayForm : public platform::forms::Form {
  public:
    explicit DRLCreateProjFromDrayForm(Program& p);

    platform::forms::CheckBox Check1{
        *this,
        "Check1",
        {240, 240, 7300, 285},
        "Generate multiple Microsoft Office Project schedules for this Master Schedule."};
    platform::forms::CheckBox Check2{
        *this, "Check2", {240, 620, 7300, 285}, "Adjust row height in Microsoft Office Project as needed."};
    platform::forms::CheckBox TagSchedule{
        *this, "TagSchedule", {240, 1000, 7300, 285}, "Tag This Schedule for later Refresh"};
    platform::forms::Label Label1{*this,
                                  "Label1",
                                  {240, 1480, 7300, 255},
                                  "Map this column to the Microsoft Office Project Name field:"};
    platform::forms::ComboBox ProjectNameField{
        *this, "ProjectNameField", {240, 1780, 4200, 315}, "Select A Column"};
    platform::forms::PictureBox picture2{*this, "picture2", {0, 2400, 7800, 600}};
    platform::forms::CommandButton Helpbutton{picture2, "Helpbutton", {240, 120, 1100, 375}, "Help"};
    platform::forms::CommandButton Command2{picture2, "Command2", {3000, 120, 1100, 375}, "Cancel"};
    platform::forms::CommandButton Command1{
        picture2, "Command1", {4300, 120, 3260, 375}, "Create Microsoft Project Schedule (s)"};

  private:
    void Command1_Click();
    void Command2_Click();
    void Helpbutton_Click();

    Program& p_;
};

// The dialog, made on its first use.
DRLCreateProjFromDrayForm& exportscreen(Program& p);
// Whether the run waits on the dialog.
bool exportscreenshown(const Program& p);
// A run without windows takes the dialog as it loaded: its Create button is pressed as a user
// would press it.
void acceptexportscreen(Program& p);

// Binds the chart named by "ExportdraylineFileName", lists its columns for the Name field and
// shows the dialog.
void showtheform(Program& p);
// Makes the new plans (one, or one per listed chart of a master schedule), writes them beside the
// chart, says what was made and ends the program.
[[noreturn]] void makeschedules(Program& p);

} // namespace existingchart
