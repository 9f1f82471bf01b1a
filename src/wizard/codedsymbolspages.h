/*
 * Shows two wizard pages whose boxes set up a coded symbols chart, one for the plain chart and one
 * for the chart with slips. On loading, the first fills its boxes from the settings store, while
 * the second starts from fixed openings. Both write the same row, level and heading settings in
 * the wizard state, so the page saved last decides what those hold.
 */
#pragma once
// The two coded symbols pages: CodedSymbols and CodedSymbolsWithSlips.
#include "wizard/showing.h"
#include "wizard/wizardpage.h"

namespace wizard {

class CodedSymbolsPage : public WizardPage {
  public:
    // The save step is set never to run for Next, since the Next handler saves by itself, then
    // prepares the final options page and only then moves on.
    explicit CodedSymbolsPage(Program& p);
    // Saving step: the page into the coded symbol settings and the settings store.
    void savecodedsymbolsettings();

    // Rows stand 420 apart and a label sits 30 below the top of its box: 240 and 270, then 660 and
    // 690.
    platform::forms::Label Label1{*this, "Label1", {contentLeft, 270, 3240, 255}, "Row Name (Text1-30)"};
    platform::forms::ComboBox RowName{*this, "RowName", {3540, 240, 1380, 315}};
    platform::forms::Label Label7{*this, "Label7", {contentLeft, 690, 3240, 255}, "Milestone Level (1-3)"};
    platform::forms::ComboBox MilestoneLevel{*this, "MilestoneLevel", {3540, 660, 1380, 315}};
    platform::forms::Label Label2{
        *this, "Label2", {contentLeft, 1110, 3240, 255}, "Toolbox Symbol Type (1-32)"};
    platform::forms::ComboBox ToolboxSymbolType{*this, "ToolboxSymbolType", {3540, 1080, 1380, 315}};
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 1530, 3240, 255}, "Symbol Color (1-18)"};
    platform::forms::ComboBox SymbolColor{*this, "SymbolColor", {3540, 1500, 1380, 315}};
    platform::forms::Label Label4{
        *this, "Label4", {contentLeft, 1950, 3240, 255}, "Symbol Size (0.25 - 5.0)"};
    platform::forms::ComboBox SymbolSize{*this, "SymbolSize", {3540, 1920, 1380, 315}};
    platform::forms::Label Label5{
        *this, "Label5", {contentLeft, 2370, 3240, 255}, "Symbol Date Placement (1 - 13)"};
    platform::forms::ComboBox SymbolDatePlacement{*this, "SymbolDatePlacement", {3540, 2340, 1380, 315}};
    platform::forms::Label Label6{
        *this, "Label6", {contentLeft, 2790, 3240, 255}, "Symbol Text Placement (1 - 13)"};
    platform::forms::ComboBox SymbolTextPlacement{*this, "SymbolTextPlacement", {3540, 2760, 1380, 315}};
    platform::forms::Label Label8{*this, "Label8", {contentLeft, 3210, 3240, 255}, "Column Heading"};
    platform::forms::TextBox codedsymbolscolumnheading{
        *this, "codedsymbolscolumnheading", {3540, 3180, 1380, 315}};
    // Loading ticks the box only for a stored 1; any other number leaves it clear.
    platform::forms::CheckBox codedsymbolsShowBar{
        *this, "codedsymbolsShowBar", {3540, 3660, 1380, 255}, "Show Bar"};

  protected:
    // Reads the store into the wizard state before filling the boxes, which replaces anything the
    // slips page left there.
    void formLoad() override;
};

// The symbols' text field the coded symbols with slips page opens at.
inline constexpr const char* slipsopeningtext = "Name";
// The heading of the rows' column it opens at, the chart's own.
inline constexpr const char* slipsopeningheading = "Projects";

class CodedSymbolsWithSlipsPage : public WizardPage {
  public:
    explicit CodedSymbolsWithSlipsPage(Program& p);
    // Saving step: the page into the coded symbol settings; nothing is stored.
    void getcodedslipsettings();

    platform::forms::Label Label1{*this, "Label1", {contentLeft, 270, 3240, 255}, "Row Name (Text1-30)"};
    platform::forms::ComboBox RowName{*this, "RowName", {3540, 240, 1380, 315}};
    platform::forms::Label Label2{*this, "Label2", {contentLeft, 690, 3240, 255}, "Level (1-3)"};
    platform::forms::ComboBox MilestoneLevel{*this, "MilestoneLevel", {3540, 660, 1380, 315}};
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 1110, 3240, 255}, "Symbol Text"};
    // Its text goes to starttextfield, not to a coded symbol setting.
    platform::forms::ComboBox SymbolText{*this, "SymbolText", {3540, 1080, 1380, 315}};
    platform::forms::Label Label4{*this, "Label4", {contentLeft, 1530, 3240, 255}, "Column Heading"};
    platform::forms::TextBox codedsymbolscolumnheading{
        *this, "codedsymbolscolumnheading", {3540, 1500, 1380, 315}};

  protected:
    // Empties the three lists before filling them, so a repeated load doubles no entry.
    void formLoad() override;
};

} // namespace wizard
