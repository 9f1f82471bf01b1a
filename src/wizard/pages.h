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
#include "wizard/showing.h"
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

} // namespace wizard
