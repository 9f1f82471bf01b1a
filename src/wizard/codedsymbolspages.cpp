#include "wizard/codedsymbolspages.h"

#include "common/text.h"
#include "program/program.h"
#include "startup/registry.h"
#include "wizard/fieldfillers.h"
#include "wizard/pages.h"

#include <array>
#include <string>

namespace wizard {

namespace {

// The page's keys in their order, each with its default and the setting it feeds.
struct FieldKey {
    const char* key;
    const char* byDefault;
    std::string wizard::State::*setting;
};
const std::array<FieldKey, 8> fieldKeys = {{
    {"codedsymbolsDropDown1", "text1", &State::codedsymbolrowfield},
    {"codedsymbolsDropDown2", "number1", &State::codedsymbollevelfield},
    {"codedsymbolsDropDown3", "number2", &State::codedsymboltypefield},
    {"codedsymbolsDropDown4", "number3", &State::codedsymbolcolorfield},
    {"codedsymbolsDropDown5", "number4", &State::codedsymbolsizefield},
    {"codedsymbolsDropDown6", "number5", &State::codedsymboldateplacementfield},
    {"codedsymbolsDropDown7", "number6", &State::codedsymboltextplacementfield},
    {"codedsymbolscolumnheading", "Projects", &State::codedsymbolscolumnheading},
}};
constexpr const char* showBarKey = "codedsymbolsShowBar";

// The coded symbols chart writes its texts from the final options page's optional field.
void optionalfieldfortext(Program& p, bool fill)
{
    auto& page = FinalOptions2(p);
    page.OptionalFieldLabel.setCaption("Text");
    if (fill) setenterprisefields(p, 13);
}

} // namespace

void loadcodedsymbolsettings(Program& p)
{
    auto& w = p.wizard;
    for (const FieldKey& field : fieldKeys)
        w.*field.setting = startup::getregistrysetting(p, field.key, field.byDefault).toText();
    w.codedsymbolsshowbar = common::valShort(startup::getregistrysetting(p, showBarKey, "1").toText());
}

CodedSymbolsPage::CodedSymbolsPage(Program& p)
    : WizardPage(p, "CodedSymbols", "Project to Drayline Wizard - Coded Symbols", 9)
{
    setSaveStep([this] { savecodedsymbolsettings(); }, {.next = SaveWhen::never, .main = SaveWhen::before});
    Next.onClick = [this] {
        savecodedsymbolsettings();
        optionalfieldfortext(this->p, true);
        press(Button::Next);
    };
}

void CodedSymbolsPage::formLoad()
{
    WizardPage::formLoad();
    loadcodedsymbolsettings(p);
    const auto& w = p.wizard;
    RowName.setText(w.codedsymbolrowfield);
    MilestoneLevel.setText(w.codedsymbollevelfield);
    ToolboxSymbolType.setText(w.codedsymboltypefield);
    SymbolColor.setText(w.codedsymbolcolorfield);
    SymbolSize.setText(w.codedsymbolsizefield);
    SymbolDatePlacement.setText(w.codedsymboldateplacementfield);
    SymbolTextPlacement.setText(w.codedsymboltextplacementfield);
    codedsymbolscolumnheading.setText(w.codedsymbolscolumnheading);
    codedsymbolsShowBar.setValueSilently(w.codedsymbolsshowbar == 1 ? 1 : 0);
}

void CodedSymbolsPage::savecodedsymbolsettings()
{
    auto& w = p.wizard;
    w.codedsymbolrowfield = RowName.text();
    w.codedsymbollevelfield = MilestoneLevel.text();
    w.codedsymboltypefield = ToolboxSymbolType.text();
    w.codedsymbolcolorfield = SymbolColor.text();
    w.codedsymbolsizefield = SymbolSize.text();
    w.codedsymboldateplacementfield = SymbolDatePlacement.text();
    w.codedsymboltextplacementfield = SymbolTextPlacement.text();
    w.codedsymbolscolumnheading = codedsymbolscolumnheading.text();
    w.codedsymbolsshowbar = codedsymbolsShowBar.value();
    for (const FieldKey& field : fieldKeys)
        startup::saveregistrysetting(p, field.key, w.*field.setting);
    startup::saveregistrysetting(p, showBarKey, common::str(w.codedsymbolsshowbar));
}

CodedSymbolsWithSlipsPage::CodedSymbolsWithSlipsPage(Program& p)
    : WizardPage(p, "CodedSymbolsWithSlips", "Coded Symbols with Slips - Options", 9)
{
    setSaveStep([this] { getcodedslipsettings(); }, {.next = SaveWhen::never, .main = SaveWhen::before});
    Next.onClick = [this] {
        getcodedslipsettings();
        optionalfieldfortext(this->p, false);
        press(Button::Next);
    };
}

// The page starts afresh in every run and keeps what the user chose while the run lasts. Its
// row and level boxes open empty (the chart's own fields, Text 1 and Number 1); the symbols' text
// opens at the task's name, which labels each symbol as the chart always has: an empty box would
// leave every symbol bare, with nothing to say which task it stands for. The column heading opens
// at the chart's own, which an empty box would take away.
void CodedSymbolsWithSlipsPage::formLoad()
{
    WizardPage::formLoad();
    MilestoneLevel.clear();
    SymbolText.clear();
    RowName.clear();
    for (int n = 1; n <= 30; ++n) {
        MilestoneLevel.addItem("Number " + std::to_string(n));
        RowName.addItem("Text " + std::to_string(n));
    }
    setenterprisefields(p, 14);
    SymbolText.setText(slipsopeningtext);
    // The heading the chart's first column has until the planner types another.
    codedsymbolscolumnheading.setText(slipsopeningheading);
}

void CodedSymbolsWithSlipsPage::getcodedslipsettings()
{
    auto& w = p.wizard;
    w.codedsymbolrowfield = RowName.text();
    w.codedsymbollevelfield = MilestoneLevel.text();
    w.starttextfield = SymbolText.text();
    w.codedsymbolscolumnheading = codedsymbolscolumnheading.text();
}

} // namespace wizard
