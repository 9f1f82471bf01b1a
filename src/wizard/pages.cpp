/*
 * Gives access to the wizard's pages and dialogs, each kept in a slot of the workings that is
 * filled on first request and reused afterwards. The accessors go through made(), and one table
 * joins each form name to its accessor and to a check that creates nothing. Opening a page by name
 * makes it if need be; the scans over pages look only at those that exist, so asking whether one
 * is shown, or hiding them, builds no new form.
 */
#include "wizard/pages.h"

#include "platform/desktop.h"
#include "program/program.h"
#include "wizard/pageflow.h"
#include "wizard/workings.h"

#include <functional>

namespace wizard {

namespace {

// Made on the first use and shown through the desktop's windows when it has them.
template <typename Page> Page& made(Program& p, std::shared_ptr<Page>& page)
{
    // The slot owns the page, so the returned reference is good only while the slot holds it.
    // Without a desktop the page is still made, but it gets no host.
    if (!page) {
        page = std::make_shared<Page>(p);
        if (p.os.desktop) page->setHost(p.os.desktop->formHost());
    }
    return *page;
}

// The two functions differ in effect: page makes the form when its slot is empty, while ifMade
// only looks and may return null.
struct Entry {
    std::string_view name;
    platform::forms::Form& (*page)(Program&);
    platform::forms::Form* (*ifMade)(Program&);
};

// The template argument names a slot of Workings, so each slot gets its own function of one common
// type, which the table can store as a plain pointer.
template <auto member> platform::forms::Form* ifMade(Program& p)
{
    return (workings(p).*member).get();
}

// A form left out of this table still opens through its accessor, but pageNamed cannot find it,
// and anyPageShown and hidepages pass over it. The names must match those in the page flow's
// table, case included.
const std::vector<Entry>& entries()
{
    using W = Workings;
    // The lambdas capture nothing, so they convert to function pointers, and they turn each
    // accessor's own page type into the common Form reference.
    static const std::vector<Entry> table{
        {"ChartTypes", [](Program& p) -> platform::forms::Form& { return ChartTypes(p); },
         ifMade<&W::chartTypesPage>},
        {"choosecolumns", [](Program& p) -> platform::forms::Form& { return choosecolumns(p); },
         ifMade<&W::chooseColumnsPage>},
        {"ChooseSymbology", [](Program& p) -> platform::forms::Form& { return ChooseSymbology(p); },
         ifMade<&W::chooseSymbologyPage>},
        {"Datagraphs", [](Program& p) -> platform::forms::Form& { return Datagraphs(p); },
         ifMade<&W::datagraphsPage>},
        {"DataGraph2", [](Program& p) -> platform::forms::Form& { return DataGraph2(p); },
         ifMade<&W::dataGraph2Page>},
        {"stops", [](Program& p) -> platform::forms::Form& { return stops(p); }, ifMade<&W::stopsPage>},
        {"charttext", [](Program& p) -> platform::forms::Form& { return charttext(p); },
         ifMade<&W::chartTextPage>},
        {"FinalOptions", [](Program& p) -> platform::forms::Form& { return FinalOptions(p); },
         ifMade<&W::finalOptionsPage>},
        {"FinalOptions2", [](Program& p) -> platform::forms::Form& { return FinalOptions2(p); },
         ifMade<&W::finalOptions2Page>},
        {"DynamicRollup", [](Program& p) -> platform::forms::Form& { return DynamicRollup(p); },
         ifMade<&W::dynamicRollupPage>},
        {"CodedSymbols", [](Program& p) -> platform::forms::Form& { return CodedSymbols(p); },
         ifMade<&W::codedSymbolsPage>},
        {"CodedSymbolsWithSlips",
         [](Program& p) -> platform::forms::Form& { return CodedSymbolsWithSlips(p); },
         ifMade<&W::codedSymbolsWithSlipsPage>},
        {"CodedPresentationTimeline",
         [](Program& p) -> platform::forms::Form& { return CodedPresentationTimeline(p); },
         ifMade<&W::codedPresentationTimelinePage>},
        {"OptionalSymbology", [](Program& p) -> platform::forms::Form& { return OptionalSymbology(p); },
         ifMade<&W::optionalSymbologyDialog>},
        {"SetCodeNames", [](Program& p) -> platform::forms::Form& { return SetCodeNames(p); },
         ifMade<&W::setCodeNamesDialog>},
        {"SelectDate", [](Program& p) -> platform::forms::Form& { return SelectDate(p); },
         ifMade<&W::selectDateDialog>},
    };
    return table;
}

} // namespace

// Like the accessors after it, this returns the same page at each call, with whatever its controls
// hold by then, as long as the slot is kept.
ChartTypesPage& ChartTypes(Program& p)
{
    return made(p, workings(p).chartTypesPage);
}
ChooseColumnsPage& choosecolumns(Program& p)
{
    return made(p, workings(p).chooseColumnsPage);
}
ChooseSymbologyPage& ChooseSymbology(Program& p)
{
    return made(p, workings(p).chooseSymbologyPage);
}
DatagraphsPage& Datagraphs(Program& p)
{
    return made(p, workings(p).datagraphsPage);
}
DataGraph2Page& DataGraph2(Program& p)
{
    return made(p, workings(p).dataGraph2Page);
}
StopsPage& stops(Program& p)
{
    return made(p, workings(p).stopsPage);
}
ChartTextPage& charttext(Program& p)
{
    return made(p, workings(p).chartTextPage);
}
FinalOptionsPage& FinalOptions(Program& p)
{
    return made(p, workings(p).finalOptionsPage);
}
FinalOptions2Page& FinalOptions2(Program& p)
{
    return made(p, workings(p).finalOptions2Page);
}
DynamicRollupPage& DynamicRollup(Program& p)
{
    return made(p, workings(p).dynamicRollupPage);
}
CodedSymbolsPage& CodedSymbols(Program& p)
{
    return made(p, workings(p).codedSymbolsPage);
}
CodedSymbolsWithSlipsPage& CodedSymbolsWithSlips(Program& p)
{
    return made(p, workings(p).codedSymbolsWithSlipsPage);
}
CodedPresentationTimelinePage& CodedPresentationTimeline(Program& p)
{
    return made(p, workings(p).codedPresentationTimelinePage);
}
OptionalSymbologyDialog& OptionalSymbology(Program& p)
{
    return made(p, workings(p).optionalSymbologyDialog);
}
SetCodeNamesDialog& SetCodeNames(Program& p)
{
    return made(p, workings(p).setCodeNamesDialog);
}
SelectDateDialog& SelectDate(Program& p)
{
    return made(p, workings(p).selectDateDialog);
}

// The comparison is exact: "stops" is found, "Stops" gives null. A match makes the page if it does
// not exist yet, which runs its constructor.
platform::forms::Form* pageNamed(Program& p, std::string_view name)
{
    for (const auto& entry : entries())
        if (entry.name == name) return &entry.page(p);
    return nullptr;
}

// Built once and independent of which pages exist. The views point at string literals, so they
// stay valid for the whole run.
const std::vector<std::string_view>& pageNames()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& entry : entries())
            all.push_back(entry.name);
        return all;
    }();
    return names;
}

// The pointers are borrowed from the slots, in the table's order, and must not be kept longer than
// the slots hold their pages.
std::vector<platform::forms::Form*> madePages(Program& p)
{
    std::vector<platform::forms::Form*> pages;
    for (const auto& entry : entries())
        if (auto* page = entry.ifMade(p)) pages.push_back(page);
    return pages;
}

// The dialogs in the table count as well as the pages. One that was made but is not loaded is
// passed over before visible() is asked.
bool anyPageShown(Program& p)
{
    for (auto* page : madePages(p))
        if (page->loaded() && page->visible()) return true;
    return false;
}

void showtypeonfirstpage(Program& p, const std::string& text)
{
    ChartTypes(p).MinorType.setText(text);
}

// With the first page as both new and old, showwizardform hides nothing and takes the page's own
// place as the shared position, so it stays put and later pages open there.
void showfirstpage(Program& p)
{
    showwizardform(p, ChartTypes(p), ChartTypes(p), 1);
}

// Makes the FinalOptions page if need be, without showing it, so the box can be set before the
// page is first opened.
void preparepages(Program& p)
{
    FinalOptions(p).Highlights.setValue(1);
}

// Hidden pages stay in their slots with their contents, ready to be shown again.
void hidepages(Program& p)
{
    for (auto* page : madePages(p))
        if (page->loaded() && page->visible()) page->hide();
}

} // namespace wizard
