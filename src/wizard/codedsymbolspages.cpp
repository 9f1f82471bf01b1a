#include "wizard/codedsymbolspages.h"

namespace wizard {

CodedSymbolsPage::CodedSymbolsPage(Program& p)
    : WizardPage(p, "CodedSymbols", "Project to Drayline Wizard - Coded Symbols", 9)
{
    setSaveStep([this] { savecodedsymbolsettings(); }, {.main = SaveWhen::before});
}

// The coded symbol settings are copied with the page's own logic.
void CodedSymbolsPage::savecodedsymbolsettings() {}

CodedSymbolsWithSlipsPage::CodedSymbolsWithSlipsPage(Program& p)
    : WizardPage(p, "CodedSymbolsWithSlips", "Coded Symbols with Slips - Options", 9)
{
    setSaveStep([this] { savecodedsymbolsettings(); }, {.main = SaveWhen::before});
}

void CodedSymbolsWithSlipsPage::savecodedsymbolsettings() {}

} // namespace wizard
