#pragma once
// The chart document: everything a .dya chart or .dyb template holds, as plain data.
// The engine (engine.h) changes it member by member; the renderer reads it. Numbers count
// from 1 where the members count from 1 (lines, columns, symbols, toolbox items, pages) and
// are kept 1-based in maps; fixed arrays are 0-based (column 1 is columns[0]).
#include "common/dates.h"
#include "common/shorttext.h"
#include "common/variant.h"
#include "platform/drayline.h"
#include "platform/drayline/periodvalues.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::drayline {

using common::DateTime;
using common::ShortText;
using common::Variant;

// A colour as the program passes it: red + 256 * green + 65536 * blue.
using Rgb = std::int64_t;

// The version written into every file; a file of a later version is refused. Version 1 wrote every
// member; version 2 leaves out what a member's default says. Both read the same.
inline constexpr int kFormatVersion = 2;
// The "format" text that marks a file as ours.
inline constexpr std::string_view kFormatName = "drayline-chart";

inline constexpr int kColumns = 20;      // columns 1..20
inline constexpr int kTextSlots = 3;     // symbol text lines 1..3
inline constexpr int kBarSlots = 2;      // horizontal connections 1..2 of a symbol
inline constexpr int kLinkSlots = 5;     // vertical connections 1..5 of a symbol
inline constexpr int kGraphs = 3;        // data graphs 1..3
inline constexpr int kValueSetSlots = 9; // numbered value-set slots 1..9
inline constexpr int kHeadingRows = 4;   // time-scale heading rows 1..4

// A value made when it is first written to, and copied with whatever holds it: what nearly every
// line or symbol of a chart of half a million symbols never has takes a pointer's room in each.
template <typename T> class WhenWritten {
  public:
    WhenWritten() = default;
    WhenWritten(const WhenWritten& other)
        : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr)
    {
    }
    WhenWritten(WhenWritten&&) noexcept = default;
    WhenWritten& operator=(const WhenWritten& other)
    {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    WhenWritten& operator=(WhenWritten&&) noexcept = default;
    // The value, or nullptr while none was made.
    const T* get() const { return value_.get(); }
    T* get() { return value_.get(); }
    // The value to write to, made on the first.
    T& made()
    {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }

  private:
    std::unique_ptr<T> value_;
};

// Properties the model has no field for, kept by key (lower case, blanks removed:
// "minute detail" and "MinuteDetail" are one key) so that a get answers what a set stored.
struct PropBag {
    using Values = std::map<std::string, Variant>; // key -> value as set

    void set(std::string_view name, const Variant& value);
    const Variant* find(std::string_view name) const; // nullptr when never set
    Variant get(std::string_view name) const;         // empty when never set
    bool empty() const { return values().empty(); }
    // Every value, read.
    const Values& values() const
    {
        static const Values none;
        return values_.get() ? *values_.get() : none;
    }
    // The values to add to.
    Values& values() { return values_.made(); }

  private:
    WhenWritten<Values> values_;
};

// One cell of a line: its text and its tag (the refresh finds its task by the tag).
struct Cell {
    ShortText text; // as written by putcell, never trimmed
    ShortText tag;  // as written by putcelltag
};

// A bar that starts at a symbol and runs to another symbol of the same line.
struct Bar {
    int connector = 0;        // toolbox horizontal connector; 0 = no bar
    std::uint32_t target = 0; // id of the end symbol once bound; 0 = not bound
    int pendingIndex = 0;     // end given by index before that symbol existed; 0 = none
    std::optional<Rgb> color; // "Connector1Color": overrides the connector's fill
};

// A vertical (dependency) link from a symbol to a symbol of another line.
struct Link {
    int line = 0;             // target line; 0 = slot unused
    std::uint32_t target = 0; // id of the target symbol once bound; 0 = not bound
    int pendingIndex = 0;     // target symbol given by index before it existed
    int type = 0;             // vertical connector type ("VerticalConnectorType"); 0 = toolbox default
};

// The dependency links of a symbol, slots 1..kLinkSlots. Most symbols have none: the slots are made
// when one is first written to, and a symbol without links holds a pointer's room for them.
class LinkSlots {
  public:
    using Slots = std::array<Link, kLinkSlots>;
    static constexpr size_t size() { return kLinkSlots; }
    const Link& operator[](size_t index) const { return all()[index]; }
    // The slot to write to; the slots are made on the first.
    Link& operator[](size_t index) { return slots_.made()[index]; }
    // Every slot, read: unused ones when none was ever written.
    const Slots& all() const { return slots_.get() ? *slots_.get() : none(); }
    const Link* begin() const { return all().data(); }
    const Link* end() const { return all().data() + kLinkSlots; }
    // The slots to change in place: none when none was ever written (they are all unused then).
    std::span<Link> written() { return slots_.get() ? std::span<Link>(*slots_.get()) : std::span<Link>(); }

  private:
    static const Slots& none()
    {
        static const Slots unused{};
        return unused;
    }
    WhenWritten<Slots> slots_;
};

// A date symbol on a line.
struct Symbol {
    std::uint32_t id = 0;                   // stable within the document; survives sort/delete
    int toolbox = 0;                        // toolbox symbol number ("SymbolType")
    DateTime when{};                        // date with hour and minute
    std::array<int, 5> codes{};             // AddSymbol c1..c5 as passed
    int constraintType = 0;                 // the fifth argument of "Constraint"
    std::array<ShortText, kTextSlots> text; // "SymbolText" slots 1..3
    ShortText tag;                          // "SymbolTag", exactly as given
    ShortText notes;                        // "SymbolNotes"
    ShortText hyperlink;                    // "SymbolHyperlink"
    std::optional<Rgb> color;               // "SymbolColor": overrides the toolbox fill
    std::optional<Rgb> textColor;           // "SymbolTextColor"
    std::optional<double> size;             // "SymbolSize": factor on the toolbox size
    std::optional<int> textPosition;        // "SymbolTextPosition"; unset = toolbox's
    std::optional<int> datePosition;        // "Symboldateposition"; unset = toolbox's
    std::optional<int> verticalLevel;       // "verticallevel" within the line; unset = toolbox's
    std::array<Bar, kBarSlots> bars;        // bars starting here (slot 1 from AddSymbol c1/c2)
    LinkSlots links;                        // dependency links to other lines
    bool highlight = false;                 // "highlight": changed-date mark
    bool rollUp = false;                    // "RollUpToSummaryBar"
    ShortText constraint;                   // "Constraint" value
    PropBag extra;                          // any other property name
};

// Room for one more symbol on a line: most lines hold one to three, where the vector's doubling
// would leave a quarter of the room unused (a third of a kilobyte a symbol, a chart of 100,000 lines).
inline void roomForOneMore(std::vector<Symbol>& symbols)
{
    if (symbols.size() == symbols.capacity() && symbols.size() < 4) symbols.reserve(symbols.size() + 1);
}

// Style of one element (0, 1, 2) of a line: shade, shade effect and grid.
struct LineElement {
    std::optional<Rgb> shade;       // settasklineshade
    std::optional<Rgb> effectShade; // settasklineshadeeffects colour
    int effect = 0;                 // settasklineshadeeffects effect code
    std::optional<long> gridColour; // settasklinegrid colour (RGB or a palette code)
    int gridStyle = -1;             // settasklinegrid style; -1 = none set
};

using PlanTask = platform::PlanTaskFigures;

// One task line.
struct Line {
    std::array<Cell, kColumns> cells;    // columns 1..20
    std::vector<Symbol> symbols;         // symbol n is symbols[n - 1]
    int outline = 1;                     // outline level 1..20
    bool rolledUp = false;               // hidden inside its parent by RollUpTaskLines
    std::optional<double> height;        // inches; unset = page height / lines per page
    ShortText hyperlink;                 // SetTasklineHyperlink
    std::optional<double> percent;       // setpercentcomplete
    std::map<int, LineElement> elements; // element number -> style
    std::vector<PlanTask> planTasks;     // addplantask; none in charts built before they were kept
    // The engine's own note, never written: no bar of the first this many symbols waits for its
    // end, so that binding the bars of a line that gains a symbol a task looks at the new ones only.
    size_t barsBound = 0;
};

// The lines of a chart. A chart of 100,000 lines holds 80 MB of them; a vector growing to that
// size held the old and the new copy at once, the largest memory a build took.
using LineList = std::deque<Line>;

// One of the 20 columns.
struct Column {
    double width = 1.0;    // inches ("Width", setcolumnwidth); 0 hides
    bool hidden = false;   // "Hidden"
    std::string heading1;  // "ColumnHeadingLine1" / "HeadingLine1"
    std::string heading2;  // "ColumnHeadingLine2" / "HeadingLine2"
    std::string tag;       // "ColumnTag": field key, "leave", ...; empty when unset
    std::string smart;     // "SmartColumn" as set; empty reads "none"
    int textAlign = 0;     // "TextAlign": 0 left, 1 centre, 2 right
    int fontSize = -1;     // "fontsize"; -1 = chart font
    int fontStyle = -1;    // "fontstyle"; -1 = chart style
    double indent = 0;     // "Indent" in inches per outline level
    int decimals = 0;      // "NumberDecimals"
    bool currency = false; // "DisplayColumnAsCurrency"
    PropBag calculation;   // setcalculationcolumnproperties
    PropBag extra;         // any other property name (colours ...)
};

// A toolbox symbol: the look every symbol of that number takes.
struct ToolboxSymbol {
    int shape = 1;                        // "Type" / "shape"
    Rgb fill = 0;                         // "FillColor"
    Rgb outline = 0;                      // "OutlineColor"
    Rgb fillAfterStatus = 0xFFFFFF;       // "FillColorAfterStatus"
    int textPosition = 13;                // "TextPosition"
    int datePosition = 13;                // "DatePosition"
    int verticalLevel = 0;                // "verticallevel"
    std::string usage = "normal";         // "Special" / "usage", lower case
    std::string textBack = "Transparent"; // "TextBack"
    std::string dateBack = "Transparent"; // "DateBack"
    bool highlight = false;               // "Highlight"
    bool shadow = false;                  // "ShowShadow"
    int shadowSize = 0;                   // "ShadowSize"
    Rgb shadowColor = 0;                  // "ShadowColor"
    std::string role;                     // what the builders use it for (templates only)
    PropBag extra;                        // any other property name
};

// A toolbox horizontal connector: the look of a bar type.
struct ToolboxConnector {
    int type = 1;                   // "Type"
    int fillPattern = 1;            // "FillPattern"
    int linePattern = 1;            // "linePattern"
    Rgb fill = 0;                   // "FillColor"
    Rgb outline = 0;                // "OutlineColor"
    Rgb fillAfterStatus = 0xFFFFFF; // "AfterStatusFillcolor"
    std::string role;               // what the builders use it for (templates only)
    PropBag extra;                  // any other property name
};

// A toolbox vertical connector: the look of dependency links.
struct ToolboxLink {
    int type = 1;                // "Type"
    Rgb color = 0;               // "color"
    bool roundedCorners = false; // "Roundedcorners"
    PropBag extra;               // any other property name
};

// An item of the legend.
struct LegendItem {
    std::string text1, text2; // setlegendtext
    int a = 0, b = 0, c = 0;  // setlegendsymbology: symbol, connector, second symbol
};

// A text item (1 = chart font, 2 = cell font, others = titles and labels).
struct TextItem {
    std::optional<double> size; // setfontsize / third argument of setfontstyle
    std::optional<int> style;   // setfontstyle style code
    Variant extra;              // fourth argument of setfontstyle
};

// A row of the time-scale heading.
struct DateHeading {
    std::string unit =
        "None";    // "None", "Hourly", "Daily", "Weekly", "Monthly", "Quarterly", "Yearly", "Custom"
    int count = 0; // units per heading cell
    PropBag props; // setdateheadingproperty
};

// Working time of the chart's calendar.
struct WorkTime {
    int startHour = 8, startMinute = 0; // setworkdaystartendtimes
    int finishHour = 17, finishMinute = 0;
    bool saturday = false; // "worksaturday": 1 = working day
    bool sunday = false;   // "worksunday"
    int weekStart = 1;     // "WeekStartDay": 1 = Sunday .. 7 = Saturday
};

// A data graph below (or in) the schedule.
struct DataGraph {
    double height = 0;             // inches; 0 hides
    bool show = true;              // "Showgraph" / "Visible"; drawn when height > 0 too
    bool inSchedule = false;       // "PlotInScheduleArea"
    std::string lineBar = "line";  // "LineBar", lower case
    std::vector<std::string> sets; // included value-set names, as included
    double lowY = 0, incY = 0, highY = 0;
    PropBag extra; // any other property name
    // Whether the graph is drawn: shown, and of a height.
    bool drawn() const { return show && height > 0; }
};

// A named series of values keyed by period.
struct ValueSet {
    int slot = 0;                     // 1..9, or 0 for a named set beyond the slots
    std::string name;                 // empty = slot unused
    int type = 1;                     // "Type" (3 = remaining funds)
    int type3Column = 0;              // "Type3Column"
    Rgb lineColor = 0;                // "LineColor"
    std::map<std::string, bool> show; // "Show" flags: lower-case flag without On/Off -> on
    PeriodValues values;              // period start -> value
    PropBag extra;                    // any other property name
};

// The whole chart.
struct ChartDocument {
    // Page
    double pageWidth = 11, pageHeight = 8.5; // inches
    int linesPerPage = 12;                   // never below 1
    int currentPage = 1;                     // 1..max(1, pages)

    // Titles, legend, fonts
    std::array<std::string, 3> titles; // settitle1..3
    PropBag titleProps;                // settitleproperty
    double legendHeight = 0.8;         // inches; 0 hides the legend
    std::map<int, LegendItem> legend;  // item number -> item
    std::map<int, TextItem> textItems; // text item number -> font
    double globalSymbolSize = 1.0;     // setglobalsymbolsize / misc "symbolsize"

    // Dates and time scale
    std::optional<DateTime> start, end;             // chart window
    std::optional<DateTime> current;                // current (status) date
    int dateFormat = 0;                             // 0 mm/dd/yyyy, 1 dd/mm/yyyy, 2 yyyy/mm/dd
    std::array<DateHeading, kHeadingRows> headings; // rows 1..4
    WorkTime work;
    std::set<DateTime> holidays; // midnights of non-working days

    // Table
    std::array<Column, kColumns> columns; // columns 1..20
    LineList lines;                       // line n is lines[n - 1]
    std::uint32_t nextSymbolId = 1;       // next id AddSymbol hands out

    // Toolbox
    std::map<int, ToolboxSymbol> toolboxSymbols;       // 1..32
    std::map<int, ToolboxConnector> toolboxConnectors; // 1..16
    std::map<int, ToolboxLink> toolboxLinks;           // vertical connector types
    std::array<int, 3> summarySymbols{1, 1, 2};        // start symbol, connector, finish symbol
    std::array<int, 3> baselineSummarySymbols{11, 6, 12};
    PropBag toolboxProps;      // settoolboxproperty ("Combo")
    bool toolboxShown = false; // toolbox("On")

    // Chart-wide switches
    bool showLinks = false;                         // SetShowLinks
    bool symbolFillToStatus = false;                // setsymbolfilltostatus
    bool connectorFillToStatus = false;             // setconnectorfilltostatus
    bool hideBaselineSummaryBar = false;            // SetHideBaselineSummaryBar
    bool automaticDependencies = true;              // setautomationdependencymode
    int summaryBarDisplay = 0;                      // SetSummaryBarDisplay
    int rollUpLevel = 0;                            // RollUpTaskLines; 0 = none
    std::optional<int> autosizeRows;                // autosizerows: 1 also shrinks
    std::map<int, std::array<int, 6>> scheduleGrid; // setschedulegridlinesandshades element -> codes
    PropBag misc;                                   // setmiscproperty names without a field above

    // Data graphs and value sets
    std::array<DataGraph, kGraphs> graphs;     // graphs 1..3
    std::vector<ValueSet> valueSets;           // slots 1..9 first, then named extras
    std::string valueSetAlignment = "monthly"; // "daily", "weekly", "monthly", "quarterly", "yearly"

    // Tags and free text
    std::string scheduleTag;             // setscheduletag
    std::string expandedScheduleTag;     // setexpandedscheduletag
    std::vector<PropBag> freeTextBlocks; // free-text blocks of older charts ("TagInfo")
    std::string lastUsedPlanFile;        // SetLastUsedMPPFile
    // A master schedule's listed charts, as written in the file (relative to the chart's folder).
    std::vector<std::string> masterSchedule;
};

// Pages of the chart, 0 for a chart without lines: ceil(lines / lines per page), or, when lines
// have heights of their own, as many pages as the lines fill at their heights. A last page never
// holds one line alone where the page before can share its lines (see PageCutter).
int pageCount(const ChartDocument& doc);
// Lines of page `page` (1-based): first line and one past the last, both 1-based.
std::pair<int, int> pageLines(const ChartDocument& doc, int page);
// The first line (1-based) of every page, for a caller that asks about every page of a chart it
// does not change meanwhile: each question above goes over every line, this once.
std::vector<int> pageStarts(const ChartDocument& doc);
// pageLines of a chart of `lines` lines whose pages start at `starts`.
std::pair<int, int> pageLines(const std::vector<int>& starts, int lines, int page);
// The page (1-based) that holds line `line` (1-based).
int pageOfLine(const ChartDocument& doc, int line);
// The parts of the questions above, for a caller that keeps the pages between questions.
// Whether a line has a height of its own; when any line has, heights cut the pages.
bool ownHeight(const Line& line);
// Pages cut by lines per page alone (a page's most; a last page holding one line alone shares
// the page before's lines): how many, the lines of one, the page of a line of `lines`.
int evenPageCount(int lines, int perPage);
std::pair<int, int> evenPageLines(int lines, int perPage, int page);
int evenPageOfLine(int line, int perPage, int lines);
// Cuts the pages of a chart whose lines have heights of their own on from the last start in
// `starts` (from the first line when it holds none): the starts before it stay as they are.
void cutPagesOnFrom(const ChartDocument& doc, std::vector<int>& starts);
// Height in inches of the schedule area (the task lines of one page), shared with the renderer.
double scheduleHeight(const ChartDocument& doc);
// Index (1-based) of the symbol with that id in the line, 0 when it is not there.
int symbolIndex(const Line& line, std::uint32_t id);

} // namespace platform::drayline
