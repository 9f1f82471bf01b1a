/*
 * Holds the help texts as constants: the list of commands, the part on shared options and exit
 * codes, and a map from a command's name to its own help. Nothing in them is computed, so a change
 * to the options, defaults or exit codes in the code has to be repeated here by hand. The map has
 * the same names as the table of allowed options in parse; a command added there needs an entry
 * here and a line in the list.
 */
#include "front/helptexts.h"

namespace front {

// The text begins right after the opening bracket, so it has no blank line at its top, and it ends
// with a line break of its own. Quotes need no escape in a raw string, but a closing bracket
// directly followed by a quote would end it early. The -o option stands only at new and wizard,
// the two commands for which parse allows --out.
const char* const commandList = R"(usage: drayline COMMAND [ARGUMENTS] [OPTIONS]

Commands:
  new PLAN.xml [--type KEY] [-o CHART.dya]  build a chart of the plan, no wizard
  wizard PLAN.xml [-o CHART.dya]            open the chart wizard on the plan
  refresh CHART.dya PLAN.xml                refresh a chart from a changed plan
  export CHART.dya                          make a new plan from a chart
  slides CHART.dya DECK.pptx                put the chart's pages on slides
  render CHART.dya OUT.pdf|OUT.png|OUT.svg [--page N]
                                            draw a chart's pages
  types [--all]                             list the chart types
  help [COMMAND]                            this text, or the help of a command

"drayline help COMMAND" (or "drayline COMMAND --help") tells more of each;
"drayline --version" names the version.
)";

// The line break after the opening bracket is part of the text and sets it off from what is
// printed before it. The roads named are those for which isRoad is true, and their options are the
// roadOptions of parse, which commandFirst also takes before the command. Exit codes 1, 2 and 4
// are exitUnexpected, exitUsage and exitFailed. A run ended by a signal follows ChildEnd: Ctrl-C
// is signal 2, so 128 + 2 = 130.
const char* const commonHelp = R"(
Options of every road (new, wizard, refresh, export, slides):
  --settings FILE   the settings store (else $DRAYLINE_SETTINGS, else
                    $XDG_CONFIG_HOME/drayline/zozuve.json). The road's keys go
                    to the program for this run only and are never written
                    there; what the program keeps between runs (the wizard's
                    last choices, the active presentation) is.
  --set KEY=VALUE   one more key for this run (repeatable), as if the store
                    held it
  --program FILE    the projectrelaywizard to start (else the one of this
                    installation)
  -q, --quiet       say nothing but errors (and that a window waits for you)
  -v, --verbose     every status text of the program, errors with their detail
                    and the window system's notices
Options take their value as "--opt value" or "--opt=value" ("-oFILE" for -o);
"--" ends the options. These options may also stand before the command
("drayline -q new PLAN.xml"). A store named by --settings or DRAYLINE_SETTINGS
gets no folders made for it; a new one is said to be new.

On a terminal the program's progress is one line rewritten in place (Ctrl-C
stops the run); elsewhere only its phases are written. Runs at once each have
their own keys; one chart or deck changed by two runs at once is refused in
the second.

Exit codes: 0 the road did its work; 1 the program failed (a settings file
that cannot be read, an unexpected failure); 2 a command line or a file this
command refused before writing anything; 4 the run ended without doing its
work (its message says why); 128 + N a signal N ended the run (130 for
Ctrl-C), and the command says which files it had written.
)";

// The map sorts its entries by name, so their order here has no effect; the order a user reads is
// that of commandList. Unlike the two texts above, it is built when the program starts, so no
// static initialiser of another source file may read it. The options in each text must match the
// command's set in parse. For render, pageOf returns 1 both for "--page 1" and for no --page, so
// only has("--page") can tell one page from every page in a PDF.
const std::map<std::string, std::string> commandHelp{
    {"new", R"(usage: drayline new PLAN.xml [--type KEY] [-o CHART.dya] [--resource NAME]

Builds a chart of the plan with no wizard, the chart type formatted as the
wizard formats it. Message boxes are answered OK and written here. The chart
and its pages are printed when written.

  --type KEY       the chart type (default "basicgantt"); "drayline types
                   --all" lists them
  -o, --out FILE   where the chart is kept (a .dya; default <plan name>.dya
                   here); its pages go beside it as PDF, and a chart it
                   replaces is kept as .bak
  --resource NAME  the resource a Single Resource chart shows, one of the
                   plan's resources

The keys it gives the program (which --set cannot change):
ProjectInterfaceType "msprojectcustom", invokedfrom "msprojectcustom",
automationname "drayline", sysfolder, MSProjectFileName2 (the plan),
customprojecttemplate (<sysfolder>msp/KEY.dya), majortypestring (the type's
category), minortypestring and ptemplatename (KEY), resourcename.
)"},
    {"wizard", R"(usage: drayline wizard PLAN.xml [-o CHART.dya]

Opens the chart wizard on the plan. The category and type chosen last time
stay, so the wizard opens on them. It needs windows (a display; not
QT_QPA_PLATFORM=offscreen or minimal, which show them on no screen);
DRAYLINE_DESKTOP is left as you set it.

  -o, --out FILE   where the chart of Finish is kept (a .dya; default
                   <plan name>.dya here)

The keys it gives the program: ProjectInterfaceType "build", sysfolder,
msprojectfilename.
)"},
    {"refresh", R"(usage: drayline refresh CHART.dya PLAN.xml

Refreshes the chart from its changed plan. The chart before it is kept as
.bak; the chart and its pages are printed when written. On a display the
Refresh Options dialog waits for you first (the command says so); without
one, or on QT_QPA_PLATFORM=offscreen or minimal, the refresh takes the stored
settings.

The keys it gives the program: ProjectInterfaceType "refresh", sysfolder,
RefreshdraylineFileName, RefreshMSProjectFileName.
)"},
    {"export", R"(usage: drayline export CHART.dya

Makes a new plan from the chart. The plan is written beside the chart as
<chart name>-export.xml (-2, -3 ... when that name is taken; no file is
replaced) and printed. On a display the export options dialog waits for you
first (the command says so); without one, or on QT_QPA_PLATFORM=offscreen or
minimal, the export takes the dialog as it opens.

The keys it gives the program: ProjectInterfaceType "export", sysfolder,
ExportdraylineFileName.
)"},
    {"slides", R"(usage: drayline slides CHART.dya DECK.pptx

Puts each page of the chart on a slide of a new presentation written as
DECK.pptx (a file it replaces is kept as DECK.pptx.bak). The chart file is
only read.

The keys it gives the program: ProjectInterfaceType
"copytopowerpointfromdrayline", sysfolder, draylinefilename; the
presentation's name goes to the program as DRAYLINE_PRESENTATION.
)"},
    {"render", R"(usage: drayline render CHART.dya OUT.pdf|OUT.png|OUT.svg [--page N]

Draws the chart's pages: every page into one PDF, or page N alone into a PDF,
or page N (default 1) as PNG (96 pixels per inch) or SVG. The chart is only
read; the picture is written under a temporary name and renamed. No settings
are read or written. Exit code 2 for a file that is not a chart or a page it
does not have, 4 for a picture that cannot be written.
)"},
    {"types", R"(usage: drayline types [--all]

Lists the chart types in the order of the wizard's lists, one a line: the key
(for --type), the name and the category.
  --all    also the keys the program builds that no list offers
)"},
    {"help", R"(usage: drayline help [COMMAND]

Tells the commands, or the options of one command.
)"},
};

} // namespace front
