#pragma once
// State owned by wizard: the wizard's page choices, handed to the builders as module state.
#include "common/variant.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wizard {

// One symbology set: the shapes, patterns and colours it gives the toolbox items that the task
// charts draw with. Colours are RGB values, red + 256 * green + 65536 * blue.
struct SymbologySet {
    // Summary symbols 1 and 2 and their bar, connector 1
    int symbol1type = 1;
    int symbol2type = 1;
    int symbols12level = 0;
    long symbols12fill = 0;
    long symbols12outline = 0;
    int bar1type = 1;
    int bar1fillpattern = 1;
    int bar1linepattern = 1;
    long bar1fill = 0;
    long bar1outline = 0;
    // A task's start and finish, symbols 3 and 4 (also 13-16), and its bar, connector 2 (also 7, 8)
    int symbol3type = 1;
    int symbol4type = 1;
    int symbols34level = 0;
    long symbols34fill = 0;
    long symbols34outline = 0;
    int bar2type = 1;
    int bar2fillpattern = 1;
    int bar2linepattern = 1;
    long bar2fill = 0; // takes bar 1's fill whenever the set goes to the toolbox
    long bar2outline = 0;
    // Symbols 5 and 6 and connector 3
    int symbol5type = 1;
    int symbol6type = 1;
    int symbols56level = 0;
    long symbols56colour = 0;
    int bar3type = 1;
    int bar3fillpattern = 1;
    int bar3linepattern = 1;
    long bar3fill = 0;
    long bar3outline = 0;
    // Symbols 7 and 8
    int symbol7type = 1;
    int symbol8type = 1;
    // The baseline summary symbols 11 and 12 and connector 6
    int symbol11type = 1;
    int symbol12type = 1;
    long symbols1112fill = 0;
    int bar6type = 1;
    int bar6fillpattern = 1;
    int bar6linepattern = 1;
    long bar6fill = 0;
    long bar6outline = 0;
};

// Indexed by set number; only 1 to the set count are used.
using SymbologyTables = std::array<SymbologySet, 81>;

// The pages and their workings (wizard/workings.h), the wizard's own.
struct Workings;

struct State {
    std::string majortypestring = "gantt";      // chart category key
    std::string minortypestring = "basicgantt"; // chart type key
    std::string wizardpath = "standard";        // page order of the chart type
    std::string templatefilename; // the chosen type's template file (key & ".dya", or the custom name)
    // What the chart type allows on the later pages (set by setchartoptions)
    bool starttextenabled = true;           // the start symbol text field can be used
    bool finishtextenabled = true;          // the finish symbol text field can be used
    bool finaloptions2check1 = true;        // the flag filter can be used
    bool finaloptions2check2 = false;       // the status field is shown (and the layout page's legend box)
    bool legendenabled = true;              // the legend check box can be used
    std::array<bool, 21> fieldlistfilled{}; // list code k (1 to 20) holds its field list
    std::string columnleft1 = "name";       // field of left column 1 ("none" = not used)
    std::string columnleft2 = "none";       // field of left column 2
    std::string columnleft3 = "none";       // field of left column 3
    std::string columnleft4 = "none";       // field of left column 4
    std::string columnleft5 = "none";       // field of left column 5 (always chart column 5)
    std::string columnright1 = "none";      // field of right column 1 (chart column 11)
    std::string columnright2 = "none";      // field of right column 2
    std::string columnright3 = "none";      // field of right column 3
    std::string columnright4 = "none";      // field of right column 4
    std::string columnright5 = "none";      // field of right column 5
    std::string columnright6 = "none";      // fields of right columns 6-10 (not set up)
    std::string columnright7 = "none";
    std::string columnright8 = "none";
    std::string columnright9 = "none";
    std::string columnright10 = "none";
    std::string starttextfield = "name";        // field of the start symbols' texts
    std::string finishtextfield = "none";       // field of the finish symbols' texts
    std::string resourcename;                   // the resource the single-resource chart shows
    std::string taskfilterfield = "All Tasks";  // task filter ("All Tasks" = none)
    std::int16_t scattervariable = 0;           // the scatter chart's group size (SPIVariable at Finish)
    int maxoutlinelevel = 20;                   // deepest outline level put on the chart
    int bshowbaseline = 1;                      // 1: baseline symbols
    int bshowsummary = 1;                       // 1: summary bars
    int colorcriticalred = 0;                   // 1: critical tasks in the critical style
    int showlatefinish = 0;                     // 1: late-finish symbols
    int shadetoshowpercentcomplete = 1;         // 1: symbols and bars filled to show progress
    int showdependencies = 1;                   // 1: dependency links shown
    int highlights = 0;                         // 1: toolbox symbols get highlight and shadow
    std::string ganttoptionalsymbols1 = "none"; // date field of optional symbol 1
    std::string ganttoptionalsymbols2 = "none"; // date field of optional symbol 2
    std::string ganttoptionalsymbols3 = "none"; // date field of optional symbol 3
    std::string ganttoptionalsymbols4 = "none"; // date field of optional symbol 4
    int ganttoptionalsymbols1type = 1;          // toolbox symbol of optional symbol 1
    int ganttoptionalsymbols2type = 1;          // toolbox symbol of optional symbol 2
    int ganttoptionalsymbols3type = 1;          // toolbox symbol of optional symbol 3
    int ganttoptionalsymbols4type = 1;          // toolbox symbol of optional symbol 4
    int ganttshowoptionalbar1 = 0;              // 1: a bar joins optional symbols 1 and 2
    int ganttshowoptionalbar2 = 0;              // 1: a bar joins optional symbols 3 and 4
    int optionalconnector1 = 0;                 // connector of optional bar 1 (0 none)
    int optionalconnector2 = 0;                 // connector of optional bar 2 (0 none)
    int showlegend = 1;                         // 1: the chart shows its legend
    int baselinesummarysymbols = 0;             // 1: summary tasks get baseline summary symbols
    int bestfit = 1;                            // 1: the rows are sized to their contents at the end
    int shrink = 1;                             // 1: sizing the rows may also shrink them
    int stoplightcolumn = 0;                    // 1: the chart gets a stoplight column
    int showcurrentdateline = 0;                // 1: the current date line is shown
    int graph1valuesets = 0;                    // value sets chosen for data graph 1
    int graph2valuesets = 0;                    // value sets chosen for data graph 2
    int graphcum1 = 0;                          // 1: value set 1 of the data graphs is cumulative
    int graphcum2 = 0;                          // the same for value sets 2-6
    int graphcum3 = 0;
    int graphcum4 = 0;
    int graphcum5 = 0;
    int graphcum6 = 0;
    // Loaded and saved with the stored wizard settings
    std::string papersizestring = "Letter Size(11 by 8.5 in)"; // paper size shown on the layout page
    std::string graph1type = "line";                           // kind of data graph 1, lower-cased
    std::string graph2type = "line";                           // kind of data graph 2, lower-cased
    bool powerpointoption = false;                             // the chart goes to PowerPoint after the build
    int whichsymbology = 1;                                    // the chosen symbology set
    int suppressshading = 1;                                   // 1: no shading
    double verticalconnectorcolor = 16776960;                  // colour of the vertical connectors
    int verticalconnectorroundedcorners = 0;                   // 1: vertical connectors with rounded corners
    int showstoplightcomparecolumns = 0;                       // 1: the compared stoplight columns are shown
    std::string tagwith = "uniqueid";                          // the field whose value tags the chart's lines
    std::string stoplight1 = "none";                           // fields the stoplight column compares
    std::string stoplight2 = "none";
    std::string stoplight3 = "none";
    std::string stoplight4 = "none";
    std::string stoplight5 = "none";
    std::string stoplightspecial1 = "none"; // the stoplight's special fields
    std::string stoplightspecial2 = "none";
    std::string stoplighttype = "none"; // "singlenumber", "comparetwonumbercolumns" ... or "none"
    std::string ganttstoplighttitle;    // first heading line of the stoplight column
    std::string uniqueidfordynamicrollup = "uniqueid"; // the field that identifies tasks of a dynamic rollup
    std::string codefield = "Text1";                   // the code field of a dynamic rollup
    int usematchingcolors = 0;                         // 1: matching colours on the coded charts
    // The coded symbols pages: the plan fields that give a coded symbol's row and looks
    std::string codedsymbolrowfield = "text1";             // its row (a chart line per value)
    std::string codedsymbollevelfield = "number1";         // its level 1-3 on the line
    std::string codedsymboltypefield = "number2";          // its toolbox symbol 1-32
    std::string codedsymbolcolorfield = "number3";         // its palette colour 0-18
    std::string codedsymbolsizefield = "number4";          // its size 0.25-5 ("none" = 1)
    std::string codedsymboldateplacementfield = "number5"; // where its date stands 1-13 ("none" = 1)
    std::string codedsymboltextplacementfield = "number6"; // where its text stands 1-13 ("none" = 1)
    std::string codedsymbolscolumnheading =
        "Projects";                            // the heading of the rows' column of the coded symbols charts
    int codedsymbolsshowbar = 1;               // 1: a bar joins each row's symbols
    std::string codedsymboltextfield = "name"; // its text field (final options page)
    // The dynamic rollup page and its code names
    short codelength = 0;         // leading characters of the code that form a line (set by the page)
    std::string dynamiccodenames; // the code-name table as last stored in this run
    // The coded presentation timeline page
    std::string codedtimelinesymbologytypefield = "number1"; // field of each task's symbology type 1-4
    std::string codedtimelinesymboltextfield = "text1";      // field of each symbol's text
    std::string codedtimelinecodefield = "text1";            // field whose value gives the task's line
    short codedtimelinesymbolsperrow = 25;                   // symbols on a line before it wraps
    std::string codedtimelinestartdate;                      // the timeline's start, as typed
    std::string codedtimelinefinishdate;                     // the timeline's finish, as typed
    int customrollupfield = 0;                               // the custom rollup field
    int rolluplevel = 0;                                     // the rollup level
    int showalltasks = 0;                                    // 1: every task is put out
    int whichdatagraphontop = 0;                             // which data graph is drawn on top
    int dg1overlay = 0;                                      // 1: data graph 1 is drawn over the schedule
    int useroutlinelevelforsummary = 0;                      // 1: the user's outline level limits the summary
    std::string orientation;                                 // page orientation; nothing assigns it
    int boverridetitle = 0;                                  // 1: the user's titles replace the template's
    std::string title1; // the user's three title lines (symbol text page)
    std::string title2;
    std::string title3;
    std::string customptemplatename; // the chosen custom template
    std::string costtype1;           // value sets of data graph 1
    std::string costtype2;
    std::string costtype3;
    std::string costtype4; // value sets of data graph 2
    std::string costtype5;
    std::string costtype6;
    int titleoption = 0;                // how the chart's titles are chosen
    std::string evalignment = "Weekly"; // period of the earned-value series
    int symbologysetcount = 72;         // number of symbology sets
    SymbologyTables symbologysets{};    // the symbology sets, filled at start-up
    int showdatagraph1 = 0;             // 1: the user showed data graph 1
    std::string scatterlabelfield;      // the scatter's label field from the chart type page, "" none
    bool symbologypageopened = false;   // the symbology page's boxes are the chart's (its Load ran)
    // The stoplight page's stored fields, per comparison mode
    std::string stoplightdatefielda = "none";
    std::string stoplightdatefieldb = "none";
    std::string stoplightnumberfielda = "none";
    std::string stoplightnumberfieldb = "none";
    std::string MSProjectFileName; // the wizard's plan file
    // The pages and their workings, made on the wizard's first use (wizard::workings); shared so
    // that holding them needs no more than their name here
    std::shared_ptr<Workings> workings;
};

} // namespace wizard
