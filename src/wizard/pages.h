#pragma once
// The wizard's pages and dialogs, each made on its first use and kept for the run. Making a page
// does not load it: its Load runs at the first touch of the page or one of its controls.
#include "wizard/charttextpage.h"
#include "wizard/charttypespage.h"
#include "wizard/choosecolumnspage.h"
#include "wizard/codedsymbolspages.h"
#include "wizard/datagraphpages.h"
#include "wizard/dynamicrolluppages.h"
#include "wizard/finaloptionspage.h"
#include "wizard/stopspage.h"
#include "wizard/symbologypages.h"
#include "wizard/timelinepages.h"

#include <string>
#include <string_view>
#include <vector>

struct Program;

namespace wizard {

ChartTypesPage& ChartTypes(Program& p);
ChooseColumnsPage& choosecolumns(Program& p);
ChooseSymbologyPage& ChooseSymbology(Program& p);
DatagraphsPage& Datagraphs(Program& p);
DataGraph2Page& DataGraph2(Program& p);
StopsPage& stops(Program& p);
ChartTextPage& charttext(Program& p);
FinalOptionsPage& FinalOptions(Program& p);
FinalOptions2Page& FinalOptions2(Program& p);
DynamicRollupPage& DynamicRollup(Program& p);
CodedSymbolsPage& CodedSymbols(Program& p);
CodedSymbolsWithSlipsPage& CodedSymbolsWithSlips(Program& p);
CodedPresentationTimelinePage& CodedPresentationTimeline(Program& p);
OptionalSymbologyDialog& OptionalSymbology(Program& p);
SetCodeNamesDialog& SetCodeNames(Program& p);
SelectDateDialog& SelectDate(Program& p);

// A page or dialog by its form name ("ChartTypes", "choosecolumns" ...); nullptr for a name that
// is none of the sixteen.
platform::forms::Form* pageNamed(Program& p, std::string_view name);
// The sixteen form names, pages first, in the order of the wizard's table.
const std::vector<std::string_view>& pageNames();
// The pages made so far; none is made or loaded by asking.
std::vector<platform::forms::Form*> madePages(Program& p);
// Whether a page or dialog of the wizard is shown.
bool anyPageShown(Program& p);
// The first page's type list shows the text (a custom template's name, a type's display name).
void showtypeonfirstpage(Program& p, const std::string& text);
// Opens the wizard on its first page.
void showfirstpage(Program& p);
// The pages the start of a road that may show the wizard prepares before the settings are read:
// the layout page with its highlights on, whose Load loads the final options page and fills the
// coded pages' field lists.
void preparepages(Program& p);
// Hides every page and dialog that is loaded, before a build; none is made or loaded by it, since
// a page's Load at build time would change the chart being built.
void hidepages(Program& p);

} // namespace wizard
