#pragma once
// The chart engine: one open chart document and the application session around it
// (Esc latch, status line, window state). Implements every member the program calls.
#include "common/errors.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/drayline/document.h"
#include "platform/drayline/pagecuts.h"
#include "platform/pagepreview.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::drayline {

namespace render {
class ChartLayout;
}

// Session state that is not part of the chart file.
struct Session {
    bool keepOpen = false;             // KeepScheduleOpen: save the chart when the program ends
    bool escLatched = false;           // Esc seen since ResetEscapeKey
    bool minimized = false;            // minimizewindow / maximizewindow
    bool debug = false;                // setdebugmode
    bool tooltips = true;              // notooltips switches them off
    bool removeSymbolCommands = false; // RemoveSymbolCommands
    bool colorsAreRgb = false;         // AllColorsAreRGB
    std::string status;                // last status-line text
    std::string modelessMessage;       // ZozuVEErrorMessage text while it is shown
    std::string boundPath;             // path the chart was bound by; a kept chart is saved there
    std::string loadedPath;            // file the document last came from
    std::string boundDigest;           // digest of the bound chart's document as it was read, once it changed
    std::string keptDigest;            // digest of the document when it was last saved at once
    // The engine's edits() when the document was last found to be what keptDigest (else boundDigest)
    // is of: while they stay, it still is, without a digest to tell.
    std::optional<std::uint64_t> sameAt;
    long bitmapCounter = 0; // makes every bitmap file name unique
    bool linksUsed = false; // a symbol has a dependency link: deletion must look for them
    // Why the last save at once failed (none when it held).
    std::optional<common::AppError> keepFailure;
};

class ChartEngine : public platform::DraylineObject, public platform::PagePreview {
  public:
    ChartEngine(platform::Desktop& desktop, std::string systemFolder);

    // Whoever changes the document directly may leave links waiting: the next binding looks at all.
    ChartDocument& document()
    {
        lastUsed_.reset();
        pendingLinksKnown_ = false;
        barsMayWait_ = true;
        pages_.forget();
        return doc();
    }
    const ChartDocument& document() const { return chart_; }
    // Whether the document is still the bound chart as it was read: nothing changed it since.
    bool asBound() const { return boundAsRead_; }
    // The digest of the file the document was last read from.
    const std::string& readDigest() const { return readDigest_; }
    // Grows with every use that may change the document, a page turned included: while it stays,
    // the document is the same.
    std::uint64_t edits() const { return changes_ + turns_; }
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    // Opens the chart at `path` as the bound chart (the factory's bind).
    void bindTo(const std::string& path);
    // What KeepScheduleOpen does beyond marking the chart kept (the factory writing it at once).
    void whenKept(std::function<void(ChartEngine&)> keep) { whenKept_ = std::move(keep); }

    void Activate() override;
    void use20columns() override;
    void AllColorsAreRGB() override;
    void loadfile(const std::string& path) override;
    void loadfileastemplate(const std::string& path) override;
    void SetLastUsedMPPFile(const std::string& planFile) override;
    void KeepScheduleOpen() override;
    void Close(const std::string& option) override;
    void minimizewindow() override;
    void maximizewindow() override;
    Variant IsdraylineMinimized() override;
    void notooltips() override;
    void setdebugmode(const std::string& onOff) override;
    Variant GetMyDocumentsFolder() override;
    Variant getmasterschedulelist() override;
    void RemoveSymbolCommands(const std::string& onOff) override;
    void setautomationdependencymode(const std::string& onOff) override;
    void Refresh() override;
    void refreshtask(long line) override;
    Variant getnumberoflines() override;
    Variant getlastusedline() override;
    void deletetaskline(long line) override;
    void setoutlinelevel(long line, int level) override;
    Variant getoutlinelevel(long line) override;
    void SetTasklineHyperlink(long line, const std::string& address) override;
    void settasklineheight(long line, double inches) override;
    Variant gettasklineheight(long line) override;
    void settasklineshade(long line, int element, long rgb) override;
    void settasklineshadeeffects(long line, int element, long rgb, int effect) override;
    void settasklinegrid(long line, int element, long colour, int style) override;
    void autosizerows(int shrink) override;
    void RollUpTaskLines(int level) override;
    void setpercentcomplete(long line, const Variant& percent) override;
    Variant getpercentcomplete(long line) override;
    Variant haspercentcomplete(long line) override;
    Variant gettaskstartdate(long line) override;
    Variant gettaskenddate(long line) override;
    void addtaskusingduration(long line, const Variant& start, int a, int b, int c, int d, int duration,
                              const std::string& unit) override;
    void addplantask(long line, const PlanTaskFigures& task) override;
    std::vector<PlanTaskFigures> getplantasks(long line) override;
    void setplantasks(long line, const std::vector<PlanTaskFigures>& tasks) override;
    void putcell(long line, int column, const Variant& value) override;
    Variant getcelltext(long line, int column) override;
    void putcelltag(long line, int column, const std::string& tag) override;
    Variant getcelltag(long line, int column) override;
    void setcolumnproperty(int column, const std::string& name, const Variant& value) override;
    Variant getcolumnproperty(int column, const std::string& name) override;
    std::string_view getcolumntag(int column) override;
    void setcalculationcolumnproperties(int column, const std::string& name, const Variant& value) override;
    void setcolumnwidth(int column, double inches) override;
    void AddSymbol(long line, const Variant& date, int toolboxSymbol, int c1, int c2, int c3, int c4, int c5,
                   int hour, int minute, const std::string& text1, const std::string& text2,
                   const std::string& text3, const std::string& tag) override;
    void setsymbolproperty(long line, int symbol, const std::string& name, const Variant& value,
                           const Variant& extra) override;
    Variant getsymbolproperty(long line, int symbol, const std::string& name, const Variant& extra) override;
    std::optional<DateTime> getsymboldate(long line, int symbol) override;
    bool getsymbolsummary(long line, int symbol, SymbolSummary& into) override;
    Variant getnumberofsymbolsinline(long line) override;
    void sortsymbols(long line) override;
    void deletesymbol(long line, int symbol) override;
    void setglobalsymbolsize(const Variant& size) override;
    void setsymbolfilltostatus(const std::string& onOff) override;
    void settoolboxsymbolproperty(int toolboxSymbol, const std::string& name, const Variant& value) override;
    Variant gettoolboxsymbolproperty(int toolboxSymbol, const std::string& name,
                                     const Variant& extra) override;
    void settoolboxHorizontalConnectorProperty(int connector, const std::string& name,
                                               const Variant& value) override;
    void SetToolboxVerticalConnectorProperty(int connector, const std::string& name,
                                             const Variant& value) override;
    void settoolboxproperty(const std::string& name, const Variant& value) override;
    void setsummarysymbols(int startSymbol, int connector, int finishSymbol) override;
    void setbaselinesummarysymbols(int startSymbol, int connector, int finishSymbol) override;
    void toolbox(const std::string& onOff) override;
    void SetShowLinks(const std::string& onOff) override;
    void setconnectorfilltostatus(const std::string& onOff) override;
    void SetSummaryBarDisplay(int mode) override;
    void SetHideBaselineSummaryBar(const std::string& onOff) override;
    void settitle1(const std::string& text) override;
    void settitle2(const std::string& text) override;
    void settitle3(const std::string& text) override;
    Variant gettitle1() override;
    Variant gettitle2() override;
    Variant gettitle3() override;
    void settitleproperty(const std::string& name, const Variant& value) override;
    void setlegendtext(int item, const std::string& text1, const std::string& text2) override;
    void setlegendsymbology(int item, int a, int b, int c) override;
    void SetLegendHeight(const Variant& inches) override;
    Variant getlegendproperty(int item, const std::string& name) override;
    void setfontsize(int textItem, const Variant& size) override;
    Variant getfontsize(int textItem) override;
    void setfontstyle(int textItem, int style, int size, const Variant& extra) override;
    void setlinesperpage(const Variant& lines) override;
    Variant getlinesperpage() override;
    void setpagesize(const Variant& width, const Variant& height) override;
    Variant getpagewidth() override;
    Variant getpageheight() override;
    Variant getscheduleheight() override;
    void setcurrentpage(int page) override;
    Variant getcurrentpage() override;
    Variant getnumberofpages() override;
    void deletecurrentpage() override;
    Variant getpageoftaskline(long line) override;
    void setschedulegridlinesandshades(int element, int a, int b, int c, int d, int e, int f) override;
    void setstartandenddates(const Variant& start, const Variant& end) override;
    void setstartdate(const Variant& date) override;
    void SetEndDate(const Variant& date) override;
    Variant getstartdate() override;
    Variant getenddate() override;
    void SetCurrentDate(const Variant& date) override;
    Variant getcurrentdate() override;
    void SetDateHeading(int row, const std::string& unit, int count) override;
    void setdateheadingproperty(int row, const std::string& name, const Variant& value) override;
    void SetHolidayCalendar(const std::string& action, const Variant& date) override;
    void setworkdaystartendtimes(int startHour, int startMinute, int finishHour, int finishMinute, int a,
                                 int b, int c, int d) override;
    Variant GetdraylineDateFormat() override;
    void setdatagraphproperty(int graph, const std::string& name, const Variant& value) override;
    Variant getdatagraphproperty(int graph, const std::string& name) override;
    void clearvaluesetbynumber(int slot) override;
    void clearvalueset(int slot) override;
    void Setvaluesetname(int slot, const std::string& name) override;
    void setvaluesetproperty(const Variant& slotOrName, const std::string& name,
                             const Variant& value) override;
    void SetglobalValueSetValue(const std::string& name, const Variant& date, double value) override;
    Variant getglobalvaluesetvalue(const std::string& name, const Variant& date) override;
    void resetvaluesetdatesandvalues(const std::string& name) override;
    Variant getfirstweeklyvaluesetdate() override;
    void setvaluesetdatealignment(const std::string& alignment) override;
    std::vector<platform::ValueSetEntry> getvaluesets() override;
    void setscheduletag(const std::string& tag) override;
    void setexpandedscheduletag(const std::string& tag) override;
    Variant getscheduletag() override;
    Variant GetNumberofFreeTextBlocksUsed() override;
    Variant getfreetextproperty(int block, const std::string& name) override;
    void setstatusmessage(const std::string& text) override;
    void DisplayMessageBox(const std::string& text) override;
    Variant DisplayMessageBoxYesNo(const std::string& question, const std::string& title) override;
    void ZozuVEErrorMessage(const std::string& text) override;
    void DestroyModelessMessage() override;
    void ResetEscapeKey() override;
    Variant CheckForEscapeKey() override;
    void copymetafiletoclipboard() override;
    platform::Picture previewpicture(int widthPixels, int heightPixels) override;
    Variant getsymbolbitmap(int toolboxSymbol, int size) override;
    Variant Getconnectorbitmap(int connector) override;
    void setmiscproperty(const std::string& name, const Variant& value) override;
    Variant getmiscproperty(const std::string& name) override;

  private:
    // The document for a member that may change it: every such use is counted (changes_), so that
    // what was made of the document (the kept layout) is known to be of it while the count stays.
    // A member that only reads it takes reading().
    ChartDocument& doc()
    {
        noteChange();
        return chart_;
    }
    const ChartDocument& reading() const { return chart_; }
    // The document is about to change: counted, and the bound chart's digest is taken of it as it
    // was read, before the change.
    void noteChange();
    void keepBoundDigest();

    // Lines, symbols and columns by number; nullptr when out of range (and, for the
    // writing forms, when the line number is below 1 or beyond the largest line we hold). The
    // const forms are for members that only read (std::as_const(*this).lineAt(n)): they leave the
    // document as read, where the others count a change.
    Line* lineAt(long line);
    const Line* lineAt(long line) const;
    Line* lineForWrite(long line);
    Symbol* symbolAt(long line, int symbol);
    const Symbol* symbolAt(long line, int symbol) const;
    Column* columnAt(int column);
    const Column* columnAt(int column) const;
    ValueSet* valueSetBySlot(int slot, bool create);
    ValueSet* valueSetByName(const std::string& name);
    const ValueSet* valueSetByName(const std::string& name) const;

    // Dates in and out, in the chart's own date format.
    // systemForm: the text is in the system short date form first (value-set dates).
    DateTime dateIn(const Variant& value, bool systemForm = false) const;
    std::string dateOut(DateTime when) const;
    std::string dateOut(const std::optional<DateTime>& when) const;
    DateTime periodStart(DateTime when) const;

    // Binds bar ends and dependency links given by index once their symbols exist. bindBars answers
    // whether a bar of the line still waits for its end symbol.
    bool bindBars(Line& line);
    // Binds the bars of line `line` and lists it among waitingBars_ when one still waits.
    void bindBarsOf(long line, Line& l);
    void bindLinks();
    // Binds by looking at every link of the chart, and lists those that still wait.
    void bindAllLinks();
    bool bindLink(Link& link);
    // Removes lines [first, last] (1-based) and renumbers the dependency links.
    void eraseLines(long first, long last);
    // The last used line as line `line` now stands, after a member wrote to it or took from it.
    void lineWritten(long line, const Line& l);
    // The last line at or before `line` that holds a symbol, a cell text or a cell tag; 0 for none.
    long lastUsedFrom(long line) const;
    void loadInto(const std::string& path);
    std::string bitmapPath(const std::string& kind, int number);

    platform::Desktop& desktop_;
    std::string systemFolder_;
    ChartDocument chart_; // through doc() alone
    Session session_;
    std::function<void(ChartEngine&)> whenKept_;
    // Links that wait for their target symbol, where they were made: binding looks at these only,
    // so that a chart of many links is not searched whole for every link and every sort.
    struct PendingLink {
        long line = 0;
        std::uint32_t symbol = 0;
        int slot = 0;
    };
    std::vector<PendingLink> pendingLinks_;
    bool pendingLinksKnown_ = false; // false: a link may wait that the list does not hold
    bool barsMayWait_ = true;        // true: a bar of a line waitingBars_ does not list may wait
    // Lines where a bar waited for its end symbol when it was made: a refresh, made at every page a
    // build turns to, binds these and not every line of the chart.
    std::vector<long> waitingBars_;
    PageCuts pages_; // the pages of the document, cut again only where lines changed
    // The last used line, kept as lines are written: a builder asks for it once a task, and a chart
    // whose last line was written first (a blank cell far below) would be walked back over its
    // empty lines each time. None when it must be looked for (the document was replaced or handed
    // out to be changed directly).
    std::optional<long> lastUsed_;
    std::uint64_t changes_ = 0; // uses of the document that may have changed it
    std::uint64_t turns_ = 0;   // pages turned (setcurrentpage), which keep the kept layout
    std::string readDigest_;    // the digest of the file the document was last read from
    // The document is the bound chart as it was read, its digest not taken yet: a road that changes
    // nothing never writes the chart out to tell.
    bool boundAsRead_ = false;
    // The document laid out at change count keptLayoutAt_: pages copied one after another (to slides)
    // are drawn from one layout for as long as nothing changes the document.
    std::shared_ptr<const render::ChartLayout> keptLayout_;
    std::uint64_t keptLayoutAt_ = 0;
};

} // namespace platform::drayline
