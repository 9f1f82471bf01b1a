#pragma once
// State owned by the chart builder: the objects it draws on and reads from, the line and page
// being filled, and the chart options.
#include "common/variant.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class DraylineObject;
class Task;
class TaskList;
class ProjectApplication;
class Project;
class ResourceList;
} // namespace platform

namespace builder {

struct State {
    std::shared_ptr<platform::DraylineObject> objdrayline; // the charting application, builder side
    long currentline = 0;                                  // the chart line being filled
    long currentrow = 0;                                   // the row being filled on summary charts
    long linesperpage = 0;                                 // lines on one chart page
    int currentpage = 1;                                   // the chart page being filled

    // The chart driver, the task loop and the chart tags
    std::shared_ptr<platform::TaskList> objtasks; // the tasks the task loops walk (the plan's selection)
    int customtemplatemode = 0;                   // 1 when the chart is built on the user's own template
    int autodateheadings = 1;                     // 1: the date headings are chosen by the build
    int skipdependencies = 0;                     // 1: no dependency connectors for this chart type
    int schedulestatuscolumn = -1;                // chart column of a task's schedule status cell (-1 none)
    int coststatuscolumn = -1;                    // chart column of a task's cost status cell (-1 none)
    bool chartrefreshable = true;                 // the schedule tag says "Refreshable"
    long numberofrows = 0;                        // tasks of the plan (of the selection on a custom template)
    long pagenumber = 1;                          // page of the line just put out (road maps)
    int lowestoutlinelevel = 0;                   // lowest outline level handed to setfixoutlinelevel
    std::string escapeanswer;                     // last answer of CheckForEscapeKey
    bool escapepressed = false;                   // the user pressed Esc during the build
    std::string projectfolder;                    // folder of the plan of the last task asked for its path
    std::string earliesttaskstart = "999999";     // earliest task start met (custom templates)
    std::string taskfinishtext = "0";             // latest task finish met (custom templates)
    std::string graphdist = "TimeScaledFromProject"; // how data graph values are spread
    bool buildstarted = false;        // a build has started in this process; it never runs twice
    bool buildforrefresh = false;     // the build makes a chart's lines again for its refresh
    bool linefailurereported = false; // a task line failed after its task was taken and was reported
    std::string scheduletagfield6;    // extra fields 6-10 of the schedule tag
    std::string scheduletagfield7;
    std::string scheduletagfield8;
    std::string scheduletagfield9;
    std::string scheduletagfield10;
    long chartversion = 0;          // Microsoft Project version a custom template's tag names
    int stoplightcolumnnumber = -1; // chart column of the stoplight cells (-1 none)

    // The plan and the task being put out
    std::shared_ptr<platform::Project> objproject;        // the plan the build reads
    std::shared_ptr<platform::Task> objtask;              // the task of the line being put out
    std::shared_ptr<platform::ResourceList> objresources; // the resources the resource charts walk
    std::string refreshwith = "uniqueid";                 // tag field: its value tags lines and symbols
    std::string projectstartdate;                         // the plan's start, as text
    std::string projectfinishdate;                        // the plan's finish, as text
    std::string projecttitle;                             // the plan's Title
    std::string projectauthor;                            // the plan's Author
    std::string projectsubject;                           // the plan's Subject
    std::string taskprojectfile;                          // plan file of the tasks put out (dependency keys)
    long tasksputout = 0;                                 // task lines the task loop put out

    // The line being put out, for the symbology rows
    std::string linetagvalue;            // the task's tag value
    int linesymbolcount = 0;             // symbols the row has added to the line so far
    std::string symbolstarttext;         // text of the start symbols
    std::string symbolfinishtext;        // text of the finish symbols
    std::string earliestdate = "999999"; // earliest start met while putting out lines (date text)
    std::string latestdate = "0";        // latest finish met while putting out lines (date text)
    std::string spibartype;              // SPI percentage bar: "number" or "date"
    std::string spibarstring;            // SPI percentage bar: field of the value or date

    // Page, dates and columns
    double pagesizex = 11;                         // page width in inches
    double pagesizey = 8.5;                        // page height in inches
    std::string dateformat = "mm/dd/yyyy";         // format of every date text given to the chart
    std::string shortdateformat = "m/d";           // short date format
    int chartfontsize = 0;                         // point size of text item 1, as the template has it
    int nextleftcolumn = 1;                        // chart column of the next left field
    int nextcolumn = 11;                           // chart column of the next right-hand column
    double totalcolumnwidth = 0;                   // inches of the columns set up so far
    std::array<int, 10> columncharwidths{};        // characters of each wizard column (left 1-5, right 1-5)
    std::array<std::string, 20> savedsmartcolumns; // "SmartColumn" of columns 1-20 when switched off
    std::array<int, 20> savedhiddencolumns{};      // "Hidden" of columns 1-20 when switched off
    bool smartcolumnssaved = false;                // the smart columns were put aside in this build

    // Dependencies: per chart line (index = line), grown while lines are put out
    std::vector<int> successorcount;                      // successors recorded for the line, 0-5
    std::vector<std::array<std::string, 5>> successorkey; // successorkey1..5: keys of the successors
    std::vector<std::array<std::string, 5>>
        successortype;                                  // successortype1..5: "1" FS, "2" SS, "3" SF, "4" FF
    std::vector<std::string> lineuniquekeys;            // plan file, "\" and unique id of the line's task
    std::unordered_map<std::string, long> linekeyindex; // lower-cased line key -> first line with it

    // The plan connection: the plan the build reads and what it knows of it.
    std::shared_ptr<platform::ProjectApplication> objprojectnew; // Microsoft Project, builder side
    bool projectopened = false;                     // True once the plan opening has run to its end
    std::string projectcurrentview;                 // the name of the plan's current view
    long hoursperday = 0;                           // the plan's HoursPerDay as a whole number
    long defaultdurationunits = 0;                  // the plan's default duration unit code
    std::string defaultworkunits;                   // the plan's default work unit code, as text
    std::string chartcurrentdate;                   // the plan's current date (or the status date), as text
    std::string projectversiontext;                 // Microsoft Project's version text
    short msprojectversion = 0;                     // its major number
    std::string buildercustomtemplatename = "none"; // the custom template chosen in the wizard
    short graphcumulative1 = 0;                     // the first value set is cumulative (1) or not (0)
    short graphcumulative2 = 0;                     // the second value set is cumulative (1) or not (0)
    std::string statusdate;                         // status date of the build, as text
};

} // namespace builder
