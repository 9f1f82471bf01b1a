#pragma once
// The two coded symbols pages: CodedSymbols and CodedSymbolsWithSlips.
#include "wizard/wizardpage.h"

namespace wizard {

// The coded symbol settings as the coded symbols page stored them (each key's default when it is
// missing); the page's load and a build without the wizard read them.
void loadcodedsymbolsettings(Program& p);

class CodedSymbolsPage : public WizardPage {
  public:
    explicit CodedSymbolsPage(Program& p);
    // Saving step: the page into the coded symbol settings and the settings store.
    void savecodedsymbolsettings();

    platform::forms::Label Label1{*this, "Label1", {contentLeft, 270, 2760, 255}, "Row Name (Text1-30)"};
    platform::forms::ComboBox RowName{*this, "RowName", {3060, 240, 1800, 315}};
    platform::forms::Label Label7{*this, "Label7", {contentLeft, 690, 2760, 255}, "Milestone Level (1-3)"};
    platform::forms::ComboBox MilestoneLevel{*this, "MilestoneLevel", {3060, 660, 1800, 315}};
    platform::forms::Label Label2{
        *this, "Label2", {contentLeft, 1110, 2760, 255}, "Toolbox Symbol Type (1-32)"};
    platform::forms::ComboBox ToolboxSymbolType{*this, "ToolboxSymbolType", {3060, 1080, 1800, 315}};
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 1530, 2760, 255}, "Symbol Color (1-18)"};
    platform::forms::ComboBox SymbolColor{*this, "SymbolColor", {3060, 1500, 1800, 315}};
    platform::forms::Label Label4{
        *this, "Label4", {contentLeft, 1950, 2760, 255}, "Symbol Size (0.25 - 5.0)"};
    platform::forms::ComboBox SymbolSize{*this, "SymbolSize", {3060, 1920, 1800, 315}};
    platform::forms::Label Label5{
        *this, "Label5", {contentLeft, 2370, 2760, 255}, "Symbol Date Placement (1 - 13)"};
    platform::forms::ComboBox SymbolDatePlacement{*this, "SymbolDatePlacement", {3060, 2340, 1800, 315}};
    platform::forms::Label Label6{
        *this, "Label6", {contentLeft, 2790, 2760, 255}, "Symbol Text Placement (1 - 13)"};
    platform::forms::ComboBox SymbolTextPlacement{*this, "SymbolTextPlacement", {3060, 2760, 1800, 315}};
    platform::forms::Label Label8{*this, "Label8", {contentLeft, 3210, 2760, 255}, "Column Heading"};
    platform::forms::TextBox codedsymbolscolumnheading{
        *this, "codedsymbolscolumnheading", {3060, 3180, 1800, 315}};
    platform::forms::CheckBox codedsymbolsShowBar{
        *this, "codedsymbolsShowBar", {3060, 3660, 1800, 255}, "Show Bar"};

  protected:
    void formLoad() override;
};

class CodedSymbolsWithSlipsPage : public WizardPage {
  public:
    explicit CodedSymbolsWithSlipsPage(Program& p);
    // Saving step: the page into the coded symbol settings; nothing is stored.
    void getcodedslipsettings();

    platform::forms::Label Label1{*this, "Label1", {contentLeft, 270, 2760, 255}, "Row Name (Text1-30)"};
    platform::forms::ComboBox RowName{*this, "RowName", {3060, 240, 1800, 315}};
    platform::forms::Label Label2{*this, "Label2", {contentLeft, 690, 2760, 255}, "Level (1-3)"};
    platform::forms::ComboBox MilestoneLevel{*this, "MilestoneLevel", {3060, 660, 1800, 315}};
    platform::forms::Label Label3{*this, "Label3", {contentLeft, 1110, 2760, 255}, "Symbol Text"};
    platform::forms::ComboBox SymbolText{*this, "SymbolText", {3060, 1080, 1800, 315}};
    platform::forms::Label Label4{*this, "Label4", {contentLeft, 1530, 2760, 255}, "Column Heading"};
    platform::forms::TextBox codedsymbolscolumnheading{
        *this, "codedsymbolscolumnheading", {3060, 1500, 1800, 315}};

  protected:
    void formLoad() override;
};

} // namespace wizard
