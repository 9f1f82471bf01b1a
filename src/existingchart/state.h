#pragma once
// State owned by existingchart: the refresh, export and PowerPoint copy.
#include "common/dates.h"
#include "common/variant.h"

#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Task;
}

namespace platform {
class DraylineObject;
class PowerPointApplication;
class Project;
class ProjectApplication;
} // namespace platform

namespace existingchart {

class Refreshscreen;
class DRLCreateProjFromDrayForm;

// The plan's tasks by the key that tags their chart lines and symbols, built once per refresh:
// the key in its tag form, lower case, blanks removed and "%2c"/"%25" decoded.
struct RefreshTaskIndex {
    std::unordered_map<std::string, std::shared_ptr<platform::Task>> tasks; // key -> first task with it
    bool built = false;
};

// A symbol whose date the refresh moved: its line, its number, its task's name and its new date.
struct MovedSymbol {
    long line = 0;
    int symbol = 0;
    std::string task;
    common::DateTime when{};
};

// What the refresh of the lines works out the same way for every line, while its line loop runs:
// the chart's columns, toolbox and the refresh's choices do not change under it. Filled as first
// asked; a refresh of one line outside the loop works everything out again.
struct RefreshPass {
    bool active = false;
    // How each of columns 1..20 is written again: not at all, as a figure or as a field's text.
    enum class CellKind { Left, Figure, Text };
    struct Column {
        CellKind kind = CellKind::Left;
        std::string field; // the figure or the field's key
    };
    bool columnsknown = false;
    std::array<Column, 21> columns;
    bool flagknown = false;
    std::optional<std::string> flagproperty;    // the task property the refresh flag sets
    std::unordered_map<int, std::string> usage; // a toolbox symbol's usage, lower case
    // A date field of a symbol tag: whether it names one at all, the field as the refresh names
    // it and the task property it reads.
    struct DateField {
        bool named = false;
        std::string field;
        std::optional<std::string> property;
    };
    std::unordered_map<std::string, DateField> datefields;
    // Date texts in the chart's date format: of a symbol's date (its minutes) as the chart answers
    // it, and of a date (its minutes) with its hour and minute in two digits.
    std::string dateformat;
    std::unordered_map<long long, std::string> olddates;
    std::string nodate; // the date text of a symbol that is not there
    struct DateTexts {
        std::string date, hour, minute;
    };
    std::unordered_map<long long, DateTexts> newdates;
    // What the refresh of a line asks of the chart's type and of the refresh's choices: the same
    // for every line.
    struct LineRules {
        bool symbolsbyuniqueid = false;
        bool linesbyuniqueid = false;
        bool timeline = false; // a coded presentation timeline
        bool compact = false;  // a Compact Gantt
        bool slips = false;    // a chart of symbols with slips
        std::string constraintfield;
        bool constrained = false; // a constraint field is chosen
    };
    std::optional<LineRules> linerules;
};

struct State {
    // The refresh options, as the refresh dialog leaves them
    int refreshsymboltext = 1;     // 1: symbol texts follow their text fields
    int ignoretimes = 1;           // 1: only dates are compared, not hours and minutes
    int refreshhighlight = 1;      // 1: symbols of tasks gone are marked ("Highlight obsolete milestones")
    int highlightchangeddates = 0; // 1: the chart shows the highlighted (moved) symbols
    std::string constraintfield = "none";     // the field whose value becomes a symbol constraint
    std::string constraintdatefield;          // the date field that takes the constraint, or "alldatefields"
    int constrainttype = -1;                  // the constraint type's list position, -1 none
    int refreshallcolumns = 1;                // 1: the cells of tagged columns are written again
    int refreshpc = 1;                        // 1: the lines' percent complete follows the plan
    std::string refreshflagfield = "Flag 17"; // the flag that marks a task as on the chart
    int appendnewtasks = 0;                   // 1: tasks not on the chart are appended as new lines
    int resetdates = 0;                       // 1: the chart's date range becomes the plan's
    int makereport = 0;                       // 1: the report is also written to reportfilepath

    // The refresh report
    std::string reporttext;     // the whole report, every line framed by CR LF before it
    std::string reportline;     // the line being composed
    std::string reportfilepath; // the report file: the documents folder and "drayrefreshfile.txt"
    std::unique_ptr<std::ofstream> reportfile; // open while the report is written to the file

    // The refresh
    std::shared_ptr<platform::Task> foundtask; // the task the last lookup found
    bool taskfound = false;                    // the last lookup found a task
    int unusedsymboltype = 0;                  // toolbox symbol no symbol uses; marks symbols of tasks gone
    std::array<bool, 34> usedsymboltypes{};    // symbol types 0..33 that the chart uses
    std::array<std::string, 31> columntags;    // column tag of columns 1..20, blanks removed
    bool dynamicrollupmode = false;            // the chart is a dynamic rollup: symbols keyed by unique ID
    long lastline = 0;                         // the chart's last line while tasks are appended
    long tasksadded = 0;                       // tasks appended
    long datechanges = 0;                      // symbols whose date or time moved
    std::vector<MovedSymbol> movedsymbols;     // those whose date moved, as the refresh moved them
    RefreshTaskIndex taskindex;                // the plan's tasks by their refresh key
    std::set<std::string> chartkeys;           // keys of every cell tag and symbol tag of the chart
    RefreshPass pass;                          // worked out once for the lines of one refresh

    // The refresh start
    std::string refreshchartfilename;             // the chart file to refresh ("RefreshdraylineFileName")
    std::shared_ptr<Refreshscreen> refreshscreen; // the refresh options dialog, made on first use

    // The export to a new plan
    std::string exportchartfilename; // the chart to export ("ExportdraylineFileName")
    std::shared_ptr<platform::DraylineObject> objexportchart; // the chart bound from exportchartfilename
    std::array<int, 25> columnmap{}; // entry n of the Name column list -> chart column (1..20)
    long columnmapcount = 0;         // entries in the Name column list
    bool generateallflag = false;    // one plan per chart of the master schedule
    bool resizerowsflag = false;     // rows of long texts are made higher in the plan
    bool tagforrefresh = false;      // the chart is tagged so it refreshes against the new plan
    int namecolumn = 1;              // the chart column whose text names each task
    int namescolumn = 1;             // the column that holds the tasks' names: the choice when none is made
    bool nonamescolumn = false;      // no column holds them: the first column names the tasks
    std::string masterschedulelist;  // the chart's listed charts, each followed by "||||"
    std::shared_ptr<platform::ProjectApplication> objexportapplication; // Microsoft Project of the export
    std::shared_ptr<platform::Project> objnewplan;                      // the plan being made
    std::shared_ptr<platform::DraylineObject> objlistedchart;           // the listed chart being converted
    std::shared_ptr<DRLCreateProjFromDrayForm> exportscreen; // the export dialog, made on first use
    // One conversion
    long exporttaskcount = 0;        // tasks added to the new plan so far
    bool hasbaselinesymbols = false; // some line holds a baseline symbol
    bool exportcancelled = false;    // the last conversion was cancelled with Esc
    // Baseline dates read from baseline symbols, by task unique id: put back after the plan's
    // baseline is saved from its dates.
    std::unordered_map<long, std::pair<common::Variant, common::Variant>> exportbaselines;

    // The copy to PowerPoint
    std::shared_ptr<platform::DraylineObject> objdraypowerpoint;    // the chart being copied to slides
    std::shared_ptr<platform::PowerPointApplication> objpowerpoint; // the presentation program of the copy
    bool powerpointcopystarted = false; // the copy runs once a process, however many roads reach it
};

} // namespace existingchart
