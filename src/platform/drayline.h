#pragma once
// The charting application, reached member by member as the program has always called it.
// Member names, argument orders and property-name texts are the protocol; property names are
// matched without regard to case or blanks. Lines, columns, pages, symbols within a line and
// toolbox items count from 1. A failing member throws common::AppError.
#include "common/variant.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using common::Variant;

// One value set of a chart, as a caller that must find the chart's sets sees it.
struct ValueSetEntry {
    int slot = 0; // 1..9, or 0 for a named set beyond the slots
    std::string name;
    int graph = 0; // the data graph that shows it, 0 for none
};

// A task of the plan as a chart line draws it, kept when the chart is built: a task whose work stops
// and starts again lasts less than the span its bar draws, and only the plan says by how much.
struct PlanTaskFigures {
    common::DateTime start{}, finish{};
    double duration = 0; // working minutes
    double work = 0;     // minutes
};

// What a symbol's most asked properties read, at once (getsymbolsummary).
struct SymbolSummary {
    std::string tag;          // "SymbolTag"
    int toolbox = 0;          // "SymbolType"
    int textPosition = 0;     // "SymbolTextPosition": the symbol's own, else its toolbox symbol's
    bool keepsOthers = false; // it keeps a property by a name of no property of its own
};

class DraylineObject {
  public:
    virtual ~DraylineObject() = default;

    // Document, file, session, window
    virtual void Activate() = 0;
    virtual void use20columns() = 0;
    virtual void AllColorsAreRGB() = 0;
    virtual void loadfile(const std::string& path) = 0;           // fails when the file cannot be loaded
    virtual void loadfileastemplate(const std::string& path) = 0; // fails on a missing file
    virtual void SetLastUsedMPPFile(const std::string& planFile) = 0;
    virtual void KeepScheduleOpen() = 0;
    virtual void Close(const std::string& option) = 0;
    virtual void minimizewindow() = 0;
    virtual void maximizewindow() = 0;
    virtual Variant IsdraylineMinimized() = 0; // 0 = not minimised
    virtual void notooltips() = 0;
    virtual void setdebugmode(const std::string& onOff) = 0;
    virtual Variant GetMyDocumentsFolder() = 0;
    virtual Variant getmasterschedulelist() = 0; // chart paths, each followed by "||||"
    virtual void RemoveSymbolCommands(const std::string& onOff) = 0;
    virtual void setautomationdependencymode(const std::string& onOff) = 0;
    virtual void Refresh() = 0;
    virtual void refreshtask(long line) = 0;

    // Lines
    virtual Variant getnumberoflines() = 0;
    virtual Variant getlastusedline() = 0;
    virtual void deletetaskline(long line) = 0;
    virtual void setoutlinelevel(long line, int level) = 0;
    virtual Variant getoutlinelevel(long line) = 0;
    virtual void SetTasklineHyperlink(long line, const std::string& address) = 0;
    virtual void settasklineheight(long line, double inches) = 0;
    virtual Variant gettasklineheight(long line) = 0; // inches; 0 when the line has no height of its own
    virtual void settasklineshade(long line, int element, long rgb) = 0;
    virtual void settasklineshadeeffects(long line, int element, long rgb, int effect) = 0;
    virtual void settasklinegrid(long line, int element, long colour, int style) = 0;
    virtual void autosizerows(int shrink) = 0;
    virtual void RollUpTaskLines(int level) = 0;
    virtual void setpercentcomplete(long line, const Variant& percent) = 0;
    virtual Variant getpercentcomplete(long line) = 0; // 0 for a line given none
    virtual Variant haspercentcomplete(long line) = 0; // true once setpercentcomplete gave it one
    virtual Variant gettaskstartdate(long line) = 0;   // date text; shorter than 3 characters = none
    virtual Variant gettaskenddate(long line) = 0;
    virtual void addtaskusingduration(long line, const Variant& start, int a, int b, int c, int d,
                                      int duration, const std::string& unit) = 0;
    // The plan's figures of the tasks a line draws; a task kept twice over the same dates is kept once.
    virtual void addplantask(long line, const PlanTaskFigures& task) = 0;
    virtual std::vector<PlanTaskFigures> getplantasks(long line) = 0; // none for a chart that kept none
    virtual void setplantasks(long line, const std::vector<PlanTaskFigures>& tasks) = 0; // replaces them

    // Cells and cell tags; writing a line beyond the last makes that line exist
    virtual void putcell(long line, int column, const Variant& value) = 0;
    virtual Variant getcelltext(long line, int column) = 0;
    virtual void putcelltag(long line, int column, const std::string& tag) = 0;
    virtual Variant getcelltag(long line, int column) = 0;

    // Columns
    virtual void setcolumnproperty(int column, const std::string& name, const Variant& value) = 0;
    virtual Variant getcolumnproperty(int column, const std::string& name) = 0; // empty text when unset
    // getcolumnproperty(column, "ColumnTag") as its text, for the builder that asks it of every
    // column of every line; it stays good until the columns change
    virtual std::string_view getcolumntag(int column) = 0;
    virtual void setcalculationcolumnproperties(int column, const std::string& name,
                                                const Variant& value) = 0;
    virtual void setcolumnwidth(int column, double inches) = 0;

    // Symbols. AddSymbol appends: the new symbol's number is getnumberofsymbolsinline afterwards.
    // c1 = horizontal connector of a bar starting here (0 none), c2 = number of the symbol it ends at.
    virtual void AddSymbol(long line, const Variant& date, int toolboxSymbol, int c1 = 0, int c2 = 0,
                           int c3 = 0, int c4 = 0, int c5 = 0, int hour = 0, int minute = 0,
                           const std::string& text1 = {}, const std::string& text2 = {},
                           const std::string& text3 = {}, const std::string& tag = {}) = 0;
    virtual void setsymbolproperty(long line, int symbol, const std::string& name, const Variant& value,
                                   const Variant& extra = {}) = 0;
    virtual Variant getsymbolproperty(long line, int symbol, const std::string& name,
                                      const Variant& extra = {}) = 0;
    // The symbol's date and time as it stands (what "date", "symbolhour" and "symbolminute" write as
    // texts); none when the line has no such symbol.
    virtual std::optional<common::DateTime> getsymboldate(long line, int symbol) = 0;
    // What "SymbolTag", "SymbolType" and "SymbolTextPosition" answer of a symbol, read at once, and
    // whether it keeps any property by another name; false, `into` as it was, when the line has no
    // such symbol. The room of `into` is used again: a refresh reads every symbol of the chart so.
    virtual bool getsymbolsummary(long line, int symbol, SymbolSummary& into) = 0;
    virtual Variant getnumberofsymbolsinline(long line) = 0;
    virtual void sortsymbols(long line) = 0; // renumbers the line's symbols in date order
    virtual void deletesymbol(long line, int symbol) = 0;
    virtual void setglobalsymbolsize(const Variant& size) = 0;
    virtual void setsymbolfilltostatus(const std::string& onOff) = 0;

    // Toolbox
    virtual void settoolboxsymbolproperty(int toolboxSymbol, const std::string& name,
                                          const Variant& value) = 0;
    virtual Variant gettoolboxsymbolproperty(int toolboxSymbol, const std::string& name,
                                             const Variant& extra = {}) = 0;
    virtual void settoolboxHorizontalConnectorProperty(int connector, const std::string& name,
                                                       const Variant& value) = 0;
    virtual void SetToolboxVerticalConnectorProperty(int connector, const std::string& name,
                                                     const Variant& value) = 0;
    virtual void settoolboxproperty(const std::string& name, const Variant& value) = 0;
    virtual void setsummarysymbols(int startSymbol, int connector, int finishSymbol) = 0;
    virtual void setbaselinesummarysymbols(int startSymbol, int connector, int finishSymbol) = 0;
    virtual void toolbox(const std::string& onOff) = 0;

    // Connectors, links, summary bars
    virtual void SetShowLinks(const std::string& onOff) = 0;
    virtual void setconnectorfilltostatus(const std::string& onOff) = 0;
    virtual void SetSummaryBarDisplay(int mode) = 0;
    virtual void SetHideBaselineSummaryBar(const std::string& onOff) = 0;

    // Titles, legend, fonts
    virtual void settitle1(const std::string& text) = 0;
    virtual void settitle2(const std::string& text) = 0;
    virtual void settitle3(const std::string& text) = 0;
    virtual Variant gettitle1() = 0;
    virtual Variant gettitle2() = 0;
    virtual Variant gettitle3() = 0;
    virtual void settitleproperty(const std::string& name, const Variant& value) = 0;
    virtual void setlegendtext(int item, const std::string& text1, const std::string& text2 = {}) = 0;
    virtual void setlegendsymbology(int item, int a, int b, int c) = 0;
    virtual void SetLegendHeight(const Variant& inches) = 0; // 0 hides the legend
    virtual Variant getlegendproperty(int item, const std::string& name) = 0;
    virtual void setfontsize(int textItem, const Variant& size) = 0;
    virtual Variant getfontsize(int textItem) = 0;
    virtual void setfontstyle(int textItem, int style, int size, const Variant& extra = {}) = 0;

    // Pages and layout
    virtual void setlinesperpage(const Variant& lines) = 0;
    virtual Variant getlinesperpage() = 0; // never 0
    virtual void setpagesize(const Variant& width, const Variant& height) = 0;
    virtual Variant getpagewidth() = 0; // inches as text
    virtual Variant getpageheight() = 0;
    virtual Variant getscheduleheight() = 0; // inches
    virtual void setcurrentpage(int page) = 0;
    virtual Variant getcurrentpage() = 0;
    virtual Variant getnumberofpages() = 0;
    virtual void deletecurrentpage() = 0;
    virtual Variant getpageoftaskline(long line) = 0;
    virtual void setschedulegridlinesandshades(int element, int a, int b, int c, int d, int e, int f) = 0;

    // Dates, time scale, calendar. Date texts are in the chart's date format; bad texts fail.
    virtual void setstartandenddates(const Variant& start, const Variant& end) = 0;
    virtual void setstartdate(const Variant& date) = 0;
    virtual void SetEndDate(const Variant& date) = 0;
    virtual Variant getstartdate() = 0;
    virtual Variant getenddate() = 0;
    virtual void SetCurrentDate(const Variant& date) = 0;
    virtual Variant getcurrentdate() = 0;
    virtual void SetDateHeading(int row, const std::string& unit, int count) = 0;
    virtual void setdateheadingproperty(int row, const std::string& name, const Variant& value) = 0;
    virtual void SetHolidayCalendar(const std::string& action, const Variant& date) = 0;
    virtual void setworkdaystartendtimes(int startHour, int startMinute, int finishHour, int finishMinute,
                                         int a, int b, int c, int d) = 0;
    virtual Variant GetdraylineDateFormat() = 0; // 0 mm/dd/yyyy, 1 dd/mm/yyyy, 2 yyyy/mm/dd

    // Value sets and data graphs
    virtual void setdatagraphproperty(int graph, const std::string& name, const Variant& value) = 0;
    virtual Variant getdatagraphproperty(int graph, const std::string& name) = 0;
    virtual void clearvaluesetbynumber(int slot) = 0;
    virtual void clearvalueset(int slot) = 0;
    virtual void Setvaluesetname(int slot, const std::string& name) = 0;
    virtual void setvaluesetproperty(const Variant& slotOrName, const std::string& name,
                                     const Variant& value) = 0;
    virtual void SetglobalValueSetValue(const std::string& name, const Variant& date, double value) = 0;
    virtual Variant getglobalvaluesetvalue(const std::string& name, const Variant& date) = 0;
    virtual void resetvaluesetdatesandvalues(const std::string& name) = 0;
    virtual Variant getfirstweeklyvaluesetdate() = 0;
    virtual void setvaluesetdatealignment(const std::string& alignment) = 0;
    // The chart's named value sets: slots in number order, then the named sets beyond them.
    virtual std::vector<ValueSetEntry> getvaluesets() = 0;

    // Chart tags
    virtual void setscheduletag(const std::string& tag) = 0;
    virtual void setexpandedscheduletag(const std::string& tag) = 0;
    virtual Variant getscheduletag() = 0;
    virtual Variant GetNumberofFreeTextBlocksUsed() = 0;
    virtual Variant getfreetextproperty(int block, const std::string& name) = 0;

    // Messages, status line, Esc
    virtual void setstatusmessage(const std::string& text) = 0;
    virtual void DisplayMessageBox(const std::string& text) = 0;
    virtual Variant DisplayMessageBoxYesNo(const std::string& question, const std::string& title) = 0;
    virtual void ZozuVEErrorMessage(const std::string& text) = 0;
    virtual void DestroyModelessMessage() = 0;
    virtual void ResetEscapeKey() = 0;
    virtual Variant CheckForEscapeKey() = 0; // "TRUE" once Esc was pressed since the last reset

    // Pictures, clipboard, bitmaps
    virtual void copymetafiletoclipboard() = 0; // error 521 while the clipboard is busy
    virtual Variant getsymbolbitmap(int toolboxSymbol, int size) = 0;
    virtual Variant Getconnectorbitmap(int connector) = 0;

    // Miscellaneous chart properties
    virtual void setmiscproperty(const std::string& name, const Variant& value) = 0;
    virtual Variant getmiscproperty(const std::string& name) = 0;
};

// Creates the application by programmatic identifier, or binds a chart file by its path.
class DraylineFactory {
  public:
    virtual ~DraylineFactory() = default;
    // An identifier the factory does not know fails with error 429.
    virtual std::shared_ptr<DraylineObject> create(const std::string& progId) = 0;
    // The chart at that path; fails when it cannot be read.
    virtual std::shared_ptr<DraylineObject> bind(const std::string& path) = 0;
    // At the end of the program: keeps the documents that were asked to stay open.
    virtual void finish() = 0;
};

} // namespace platform
