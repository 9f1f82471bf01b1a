#pragma once
// The wizard's own workings beside the chart's choices: its pages and dialogs, the chart as it was
// before the symbology page's preview layout, and the bitmaps the optional symbols dialog shows.
// Only the wizard's files include this header; the rest of the program reads the choices in
// wizard::State and asks the pages through wizard/showing.h.
#include <array>
#include <memory>
#include <string>
#include <vector>

struct Program;

namespace wizard {

class ChartTypesPage;
class ChooseColumnsPage;
class ChooseSymbologyPage;
class DatagraphsPage;
class DataGraph2Page;
class StopsPage;
class ChartTextPage;
class FinalOptionsPage;
class FinalOptions2Page;
class DynamicRollupPage;
class CodedSymbolsPage;
class CodedSymbolsWithSlipsPage;
class CodedPresentationTimelinePage;
class OptionalSymbologyDialog;
class SetCodeNamesDialog;
class SelectDateDialog;

struct Workings {
    // What the pages have filled or are setting
    bool charttextfieldsfilled = false; // the start text's drop-down has filled the symbol text lists
    bool numbersfilled = false;         // the data-graph lists hold the number fields
    short datepickertarget = 1;         // the date the picker sets: 1 start, 2 finish
    // The chart as it was before the symbology page's preview layout
    struct SavedLayout {
        std::array<double, 21> columnwidths{}; // columns 1 to 20
        std::string title1, title2, title3;
        int linesperpage = 0;
        double symbolsize = 0;
        double legendheight = 0;
        int showpagenumber = 1;
        int showcurrentdate = 1;
    } savedlayout;
    bool symbologypreviewon = false; // the symbology page's preview layout is in force
    // The optional symbols dialog's bitmaps, fetched before the dialog is loaded
    std::array<std::string, 36> symbolbitmapfiles{};    // toolbox symbol types 1 to 32
    std::array<std::string, 18> connectorbitmapfiles{}; // connector types 1 to 16
    std::vector<std::string> bitmapfilesmade;           // every bitmap this run fetched, to delete at the end
    // The pages, made on their first use (wizard/pages.h); shared so that holding them needs no
    // more than their names here
    std::shared_ptr<ChartTypesPage> chartTypesPage;                       // ChartTypes
    std::shared_ptr<ChooseColumnsPage> chooseColumnsPage;                 // choosecolumns
    std::shared_ptr<ChooseSymbologyPage> chooseSymbologyPage;             // ChooseSymbology
    std::shared_ptr<DatagraphsPage> datagraphsPage;                       // Datagraphs
    std::shared_ptr<DataGraph2Page> dataGraph2Page;                       // DataGraph2
    std::shared_ptr<StopsPage> stopsPage;                                 // stops
    std::shared_ptr<ChartTextPage> chartTextPage;                         // charttext
    std::shared_ptr<FinalOptionsPage> finalOptionsPage;                   // FinalOptions: layout options
    std::shared_ptr<FinalOptions2Page> finalOptions2Page;                 // FinalOptions2: final options
    std::shared_ptr<DynamicRollupPage> dynamicRollupPage;                 // DynamicRollup
    std::shared_ptr<CodedSymbolsPage> codedSymbolsPage;                   // CodedSymbols
    std::shared_ptr<CodedSymbolsWithSlipsPage> codedSymbolsWithSlipsPage; // CodedSymbolsWithSlips
    std::shared_ptr<CodedPresentationTimelinePage> codedPresentationTimelinePage; // CodedPresentationTimeline
    std::shared_ptr<OptionalSymbologyDialog> optionalSymbologyDialog;             // OptionalSymbology
    std::shared_ptr<SetCodeNamesDialog> setCodeNamesDialog;                       // SetCodeNames
    std::shared_ptr<SelectDateDialog> selectDateDialog;                           // SelectDate
};

// The run's workings, made on the first ask.
Workings& workings(Program& p);

} // namespace wizard
