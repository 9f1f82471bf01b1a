#pragma once
// State owned by start-up: the run's invocation values, the wizard-side objects and the
// context that the error message shows.
#include "common/variant.h"

#include <memory>
#include <string>

#include <vector>

namespace platform {
class DraylineObject;
class Project;
class ProjectApplication;
} // namespace platform

namespace startup {

struct State {
    std::string projectinterfacetype; // the run's mode, lower-cased ("build", "refresh" ...)
    std::string statustext;           // where the running builder procedure is ("start", "finish" ...)
    long errorsshown = 0;             // errors the error routine has shown: a read that showed none
    std::string errorcontext;         // extra text for the error message; empty unless a builder sets it
    std::string toplevelfunction;     // "FileOpenProjectObject" once the plan opening has begun
    std::shared_ptr<platform::DraylineObject> objdraywizard; // the charting application, wizard side
    std::string invokedfrom;       // who started the run ("drlwiz", "msproject" ...), lower-cased
    std::string MSProjectFilename; // the plan file of the builder side
    // The run's invocation values and the start-up
    bool powerpointafterbuild = false;    // the build was started as "buildppt": copy to PowerPoint after it
    bool startingup = false;              // True while the wizard is being prepared
    bool inFinishHandOver = false;        // True only while Finish hands the wizard's choices to the build
    std::string currentfunction;          // the procedure that recorded itself last (setcurrentfunction)
    bool debugmode = false;               // the trace switch; off throughout every run
    std::string automationname;           // identifier the charting application is created from
    std::string sysfolder;                // the charting application's system folder, with its separator
    std::string helpfile;                 // sysfolder followed by "\projecthelp.chm"
    std::string standardtemplatesfolder;  // sysfolder followed by "msp"
    std::string customtemplates = "none"; // the user's own templates, separated by "|"
    int customtemplatecount = 0;          // parts of customtemplates, minus one
    std::string savedmajortypestring;     // the chart category as loaded at start-up
    std::string savedminortypestring;     // the chart type as loaded at start-up
    int twipsperpixelx = 15;              // the screen's twips per pixel, across
    int twipsperpixely = 15;              // the screen's twips per pixel, down
    int wizardleft = 0;                   // the wizard pages' position, twips from the left
    int wizardtop = 0;                    // the wizard pages' position, twips from the top
    int comboyposition = 56;              // drop-down height of the wizard's combo boxes
    bool wizardchartready = false;        // objdraywizard is bound and has twenty columns
    bool tempfilesmade = false;           // the symbol page wrote temporary bitmap files
    std::string graphunits = "Monthly";   // time unit of the data graphs
    short showuniqueidonsummary2 = 1;     // 1: summary charts show the unique id
    short numbersymboltext = 1;           // 1: symbol texts are numbered
    std::shared_ptr<platform::ProjectApplication> objprojectapplication; // Microsoft Project, wizard side
    std::shared_ptr<platform::Project> objwizardproject;                 // the plan the wizard shows
    std::string wizardprojecttitle;                                      // the wizard's plan's Title
    std::string wizardprojectsubject;                                    // the wizard's plan's Subject
    std::vector<std::string> resourcenames; // the wizard's plan's resources, for the single-resource chart

    // The code-name table: line i of "DynamicCodeNames" fills entry i of both tables
    std::vector<std::string> codenamecodes;  // the code of each line
    std::vector<std::string> codenametitles; // the title of each line
    int codenamecount = -1;                  // index of the last line (lines minus one)

    // The field-name lists offered by the wizard, in display form
    std::vector<std::string> enterprisefields =
        std::vector<std::string>(901); // "none", the fields, "special"
    std::vector<std::string> normalizedfields = std::vector<std::string>(901); // key form of enterprisefields
    std::vector<std::string> datefields = std::vector<std::string>(101);       // "none" and the date fields
    std::vector<std::string> numberfields = std::vector<std::string>(301);     // "none" and the number fields
    bool storenormalizedfields = false; // while True, addtofieldlist also fills normalizedfields
};

} // namespace startup
