#include "wizard/pageflow.h"

#include "program/program.h"
#include "wizard/charttextpage.h"
#include "wizard/datagraphpages.h"
#include "wizard/pages.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace wizard {

namespace {

// How a row's page is opened.
enum class Opening {
    pageSwitch, // the page switch, mode 1
    positioned, // the positioning step, then the page switch
    atShared,   // shown, moved to the shared position, the old page hidden (FinalOptions' Next)
    unmoved,    // shown where it stands, the old page hidden (FinalOptions2's Back)
};

using Condition = bool (*)(Program&);

struct Transition {
    std::string_view page; // "*": every page but ChartTypes
    Button button;
    std::vector<std::string_view> paths; // the wizard paths the row holds for; empty: every path
    Condition holds;                     // a further condition, nullptr: none
    std::string_view opens;              // empty: nothing, the page stays
    Opening how = Opening::pageSwitch;
};

bool slipsType(Program& p)
{
    return p.wizard.minortypestring == "codedsymbolswithslips";
}
bool graph1Shown(Program& p)
{
    return Datagraphs(p).ShowGraph1.value() == 1;
}
bool notPercentComplete(Program& p)
{
    return p.wizard.wizardpath != "percentcompletebargraph";
}

// Searched from the top; the first row whose page, button, path and condition hold decides.
const std::vector<Transition>& transitions()
{
    using B = Button;
    static const std::vector<Transition> table{
        {"ChartTypes",
         B::Next,
         {"standard", "full", "nosize"},
         nullptr,
         "choosecolumns",
         Opening::positioned},
        {"ChartTypes", B::Next, {"nocolumns"}, nullptr, "charttext"},
        {"ChartTypes", B::Next, {"dynamicrollup"}, nullptr, "DynamicRollup"},
        {"ChartTypes", B::Next, {"codedpresentationtimeline"}, nullptr, "CodedPresentationTimeline"},
        {"ChartTypes", B::Next, {"percentcompletebargraph"}, nullptr, "FinalOptions"},
        {"ChartTypes", B::Next, {"codedsymbols"}, slipsType, "CodedSymbolsWithSlips"},
        {"ChartTypes", B::Next, {"codedsymbols"}, nullptr, "CodedSymbols"},
        {"choosecolumns", B::Next, {"standard", "nosize"}, nullptr, "charttext"},
        {"choosecolumns", B::Next, {"full"}, nullptr, "ChooseSymbology"},
        {"choosecolumns", B::Back, {}, nullptr, "ChartTypes", Opening::positioned},
        {"ChooseSymbology", B::Next, {}, nullptr, "Datagraphs"},
        {"ChooseSymbology", B::Back, {}, nullptr, "choosecolumns"},
        {"Datagraphs", B::Next, {}, graph1Shown, "DataGraph2"},
        {"Datagraphs", B::Next, {}, nullptr, "stops"},
        {"Datagraphs", B::Back, {}, nullptr, "ChooseSymbology"},
        {"DataGraph2", B::Next, {}, nullptr, "stops"},
        {"DataGraph2", B::Back, {}, nullptr, "Datagraphs"},
        {"stops", B::Next, {}, nullptr, "charttext"},
        // Back comes through the second graph's page as Next went: whenever graph 1 is shown.
        {"stops", B::Back, {}, graph1Shown, "DataGraph2"},
        {"stops", B::Back, {}, nullptr, "Datagraphs"},
        {"charttext", B::Next, {"standard", "nocolumns", "full"}, nullptr, "FinalOptions"},
        {"charttext", B::Next, {"nosize"}, nullptr, "FinalOptions2"},
        {"charttext", B::Back, {"nocolumns"}, nullptr, "ChartTypes"},
        {"charttext", B::Back, {"standard"}, nullptr, "choosecolumns"},
        {"charttext", B::Back, {"full"}, nullptr, "stops"},
        // The page that led here on this path, rather than no page at all.
        {"charttext", B::Back, {"nosize"}, nullptr, "choosecolumns"},
        {"DynamicRollup", B::Next, {}, nullptr, "FinalOptions"},
        {"DynamicRollup", B::Back, {}, nullptr, "ChartTypes"},
        {"CodedSymbols", B::Next, {}, nullptr, "FinalOptions"},
        {"CodedSymbols", B::Back, {}, nullptr, "ChartTypes"},
        {"CodedSymbolsWithSlips", B::Next, {}, nullptr, "FinalOptions"},
        {"CodedSymbolsWithSlips", B::Back, {}, nullptr, "ChartTypes"},
        {"CodedPresentationTimeline", B::Next, {}, nullptr, "FinalOptions"},
        {"CodedPresentationTimeline", B::Back, {}, nullptr, "ChartTypes"},
        {"FinalOptions", B::Next, {}, notPercentComplete, "FinalOptions2", Opening::atShared},
        {"FinalOptions", B::Back, {"standard", "nocolumns", "full"}, nullptr, "charttext"},
        {"FinalOptions", B::Back, {"dynamicrollup"}, nullptr, "DynamicRollup"},
        {"FinalOptions", B::Back, {"codedpresentationtimeline"}, nullptr, "CodedPresentationTimeline"},
        // Both coded symbol chart types come back to CodedSymbols, as the wizard always did.
        {"FinalOptions", B::Back, {"codedsymbols"}, nullptr, "CodedSymbols"},
        // Reached straight from the first page: Back goes there.
        {"FinalOptions", B::Back, {"percentcompletebargraph"}, nullptr, "ChartTypes"},
        {"FinalOptions2", B::Back, {"nosize"}, nullptr, "charttext"},
        {"FinalOptions2", B::Back, {}, nullptr, "FinalOptions", Opening::unmoved},
        {"*", B::Main, {}, nullptr, "ChartTypes"},
    };
    return table;
}

const Transition* transitionFor(Program& p, const platform::forms::Form& from, Button button)
{
    const std::string& path = p.wizard.wizardpath;
    for (const auto& row : transitions()) {
        if (row.button != button) continue;
        if (row.page == "*" ? from.name() == "ChartTypes" : row.page != from.name()) continue;
        if (!row.paths.empty() && std::find(row.paths.begin(), row.paths.end(), path) == row.paths.end())
            continue;
        if (row.holds && !row.holds(p)) continue;
        return &row;
    }
    return nullptr;
}

} // namespace

void showwizardform(Program& p, platform::forms::Form& show, platform::forms::Form& old, std::int16_t mode)
{
    if (mode != 2 && old.name() != show.name()) old.hide();
    show.show();
    // The symbol text page's preview shows the titles its boxes hold, as Finish would build them,
    // from the moment it opens (a chart type's template comes with titles of its own).
    if (auto* text = dynamic_cast<ChartTextPage*>(&show); text && mode == 1) text->previewtitles();
    // So does a data graph page's, with the graphs its boxes hold.
    if (auto* graphs = dynamic_cast<GraphValuesPage*>(&show); graphs && mode == 1) graphs->updatepic();
    if (mode == 1) {
        // Positions stay whole twips of 32 bits, so a page on a second screen keeps its place.
        p.startup.wizardleft = static_cast<int>(old.left());
        p.startup.wizardtop = static_cast<int>(old.top());
        show.move(p.startup.wizardleft, p.startup.wizardtop);
    }
}

void positionwizardform(Program& p, platform::forms::Form& first, platform::forms::Form& second)
{
    p.startup.wizardleft = static_cast<int>(first.left());
    p.startup.wizardtop = static_cast<int>(first.top());
    choosecolumns(p).move(second.left(), second.top());
}

std::string pageAfter(Program& p, const platform::forms::Form& from, Button button)
{
    const Transition* row = transitionFor(p, from, button);
    return row ? std::string(row->opens) : std::string();
}

void route(Program& p, platform::forms::Form& from, Button button)
{
    const Transition* row = transitionFor(p, from, button);
    if (!row || row->opens.empty()) return;
    platform::forms::Form* next = pageNamed(p, row->opens);
    if (!next) return;
    switch (row->how) {
    case Opening::pageSwitch:
        showwizardform(p, *next, from, 1);
        break;
    case Opening::positioned:
        positionwizardform(p, from, *next);
        showwizardform(p, *next, from, 1);
        break;
    case Opening::atShared:
        next->show();
        next->move(p.startup.wizardleft, p.startup.wizardtop);
        from.hide();
        break;
    case Opening::unmoved:
        next->show();
        from.hide();
        break;
    }
}

} // namespace wizard
