/*
 * Supplies the category and type lists of the wizard's chart type page and translates between the
 * keys the wizard stores and the texts the page shows. Two tables drive it: one holds what a
 * category offers when it is opened, the other what a stored choice restores to, and their
 * contents differ. AddStringsToSubTypesList refills the type list from the first table, or from
 * the custom templates; setcomboboxes sets the texts from the second. The lookups between types,
 * keys and categories try the first table before the second. Both paths share the choice held in
 * p.wizard, and key comparisons are exact, so keys have to arrive in their compact lower-case
 * form.
 */
#include "wizard/catalogue.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "program/program.h"
#include "startup/charttypenames.h"
#include "startup/currentfunction.h"
#include "startup/registry.h"
#include "wizard/chartoptions.h"
#include "wizard/pages.h"

#include <array>
#include <optional>

namespace wizard {

namespace {

// A row needs at least one entry, because AddStringsToSubTypesList selects the first one when the
// current type is not in the list. The row count is set by hand and need not equal the number of
// entries: stoplight has 13 entries and drops down 12 rows, status has 9 and drops down 6.
struct Category {
    std::vector<std::string_view> keys; // the keys that open it
    std::vector<std::string> entries;   // the type list, in order, as shown
    std::int16_t typelistrows;          // rows the type list drops down
};

// Serves twice: as the milestone row of the category table and as the list shown for a category
// key the table does not know. The table copies it when first built, so categories() must not run
// before this file's globals are initialised.
const std::vector<std::string> milestoneTypes{
    "Finish Dates",           "Date Comparison",          "Zero Duration Tasks", "Project Report",
    "Finish Dates Rolled Up", "Finish Dates Plus Status", "Finish Variance 2",   "Scatter Chart"};

// What the Custom category lists when no custom template is defined.
const std::vector<std::string> noTemplatesTypes{
    "Finish Dates",           "Date Comparison", "Zero Duration Tasks",   "Finish Dates Plus Status",
    "Finish Dates Plus Cost", "Project Report",  "Finish Dates Rolled Up"};

// Built on the first call and unchanged afterwards, so pointers into it stay valid until the
// program ends.
const std::vector<Category>& categories()
{
    static const std::vector<Category> table{
        {{"gantt"},
         {"Basic Gantt", "Basic Gantt2", "Detailed Gantt", "Critical Tasks", "No Columns", "Roadmap",
          "Baseline Plus Actuals With Status", "Gantt Step By Step", "Wall Sized Gantt"},
         9},
        {{"stoplight", "stoplightchart"},
         {"Stoplight Indicators", "Cost and Schedule Stoplight", "Finish Dates Plus Status",
          "Status Stoplight", "Stoplight Variety", "Stoplight Using a Number Field",
          "Roadmap with Indicators", "Remaining Duration", "Cost Variance 1", "Cost Variance 2",
          "Finish Variance 2", "Variance Stoplights", "Variance Stoplights2"},
         12},
        {{"milestone"}, milestoneTypes, 8},
        {{"summary"},
         {"Presentation Timeline", "Compact Gantt", "Top Level With Cost Plus Work",
          "Cost Summary With Graph", "Compact Sequential Tasks", "Space Saver", "Condensed Finish Dates",
          "Scatter Chart"},
         8},
        {{"earnedvalue"},
         {"Graph On Schedule", "Graph Below Schedule", "Performance Indicators", "Current Vs Expected Costs",
          "EV Plus Remaining Funds", "EV SPI Percentage Bar", "Performance Review", "CPI SPI EV Fields",
          "Performance Review 2", "Earned Value Dashboard", "Condensed Earned Value"},
         12},
        {{"resource"},
         {"Resource Summary", "Tasks By Resource", "Unstarted Tasks By Resource", "Tasks By Resource 2",
          "Single Resource", "Work Variance", "Tasks By Resource Detailed", "Overallocated"},
         8},
        {{"status"},
         {"Status Stoplight", "Status Line", "Slipping Tasks", "Top Level Tasks", "Unstarted Tasks",
          "Weekly Status Report", "Multiple Projects To Do List", "Cost Account Plan",
          "Project Status Report"},
         6},
        {{"dashboard"},
         {"Project Dashboard", "Earned Value Dashboard", "Project Funding Dashboard", "Dashboard Chart 4",
          "Dashboard Chart 5"},
         5},
        // A fourth type, kept on purpose: the Coded Presentation Timeline has its own wizard page
        // and builder, and the old list of three offered it nowhere, so no planner could reach
        // them. The list drops down one row more for it.
        {{"codedsummary"},
         {"Dynamic Rollup", "Coded Symbols", "Coded Symbols with Slips", "Coded Presentation Timeline"},
         4},
        {{"special"},
         {"Work Remaining Vs Money Remaining", "Percent Complete Bar Graph", "Finish Variance"},
         3},
    };
    return table;
}

// Gives null for a key that opens no row. "custom" is one of these, which is how
// AddStringsToSubTypesList gets to its separate branch for templates.
const Category* categoryOf(std::string_view key)
{
    for (const auto& category : categories())
        for (auto known : category.keys)
            if (known == key) return &category;
    return nullptr;
}

// Appends without clearing, so the caller empties the list first or the old entries stay above the
// new ones.
void fill(platform::forms::ComboBox& list, const std::vector<std::string>& entries)
{
    for (const auto& entry : entries)
        list.addItem(entry);
}

// The file name of a template path: what follows the last folder separator ("\" as the program's
// paths are written, "/" as they are written here), the whole path when it has none.
std::string fileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of("\\/");
    // A path that ends in a separator gives the empty text, since substr may start exactly at the
    // end.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fills the type list for the Custom category. With templates defined, the list shows file names
// while customtemplatepaths keeps the full paths in the same order, so an entry's index finds its
// path. With none, the wizard's choice itself is switched to milestone and "finishdates", so the
// caller continues with a different category than the one it came in with.
void listCustomTemplates(Program& p)
{
    auto& s = p.startup;
    auto& w = p.wizard;
    auto& page = ChartTypes(p);
    if (s.customtemplatecount > 0) {
        page.customtemplatepaths = common::split(s.customtemplates, "|");
        // Stops at the smaller of the stored count and the number of paths the split gave: a count
        // of 5 with three paths lists three entries.
        for (int i = 0; i < s.customtemplatecount && i < static_cast<int>(page.customtemplatepaths.size());
             ++i)
            page.MinorType.addItem(fileNameOf(page.customtemplatepaths[static_cast<size_t>(i)]));
        page.MinorType.setText(w.minortypestring);
        page.typelistrows = static_cast<std::int16_t>(s.customtemplatecount);
        return;
    }
    // The message is held back while the program starts; the switch to Milestone below happens
    // either way.
    if (!s.startingup)
        p.os.desktop->messageBox("No Custom Templates Are Defined Yet", platform::MessageButtons::OK,
                                 "Drayline Project Interface");
    w.majortypestring = "milestone";
    w.minortypestring = "finishdates";
    page.MajorType.setText("Milestone");
    // Undoes the disabling done by AddStringsToSubTypesList just before this call, as a built-in
    // type is now chosen.
    page.Next.setEnabled(true);
    setsubcolumnsettings(p);
    fill(page.MinorType, noTemplatesTypes);
    page.MinorType.setText("Finish Dates");
    page.typelistrows = 9;
}

// The restore table of setcomboboxes: it knows keys the category list never makes ("performance",
// "coded") and lacks some it does ("status", "special", "codedsummary"), which restore as Milestone.
struct Restore {
    std::string_view category;
    std::optional<std::string_view> majorText; // nullopt: the category list is left as it is
    // Pairs of type key and shown text, searched in order for an exact match.
    std::vector<std::pair<std::string_view, std::string_view>> types;
    // Shown when no pair matches the stored type. In the stoplight row it is also the normal way
    // to "Stoplight Indicators", which has no pair of its own there.
    std::string_view fallback;
};

// Besides restoring a choice, this table is the second source for categoryOfType and typeTextOf,
// which take the first matching pair. Types absent from the category lists, such as "combination"
// or "colorcodedrollup1", are found through it alone.
const std::vector<Restore>& restoreTable()
{
    static const std::vector<Restore> table{
        {"milestone",
         "Milestone",
         {{"finishdates", "Finish Dates"},
          {"datecomparison", "Date Comparison"},
          {"zerodurationtasks", "Zero Duration Tasks"},
          {"finishdatesplusstatus", "Finish Dates Plus Status"},
          {"finishdates+cost", "Finish Dates Plus Cost"},
          {"projectreport", "Project Report"},
          {"finishdatesrolledup", "Finish Dates Rolled Up"}},
         "Finish Dates"},
        {"gantt",
         "Gantt",
         {{"basicgantt", "Basic Gantt"},
          {"basicgantt2", "Basic Gantt2"},
          {"roadmap", "Roadmap"},
          {"ganttstepbystep", "Gantt Step By Step"},
          {"wallsizedgantt", "Wall Sized Gantt"},
          {"colorcodedrollup1", "Color Coded Rollup 1"},
          {"colorcodedrollup2", "Color Coded Rollup 2"},
          {"colorcodedrollup3", "Color Coded Rollup 3"},
          {"detailedgantt", "Detailed Gantt"},
          {"criticaltasks", "Critical Tasks"}},
         "Basic Gantt"},
        {"performance",
         "Performance",
         {{"finishvariance", "Finish Variance"},
          {"workremaining", "Work Remaining"},
          {"budgetvsactual", "Budget Vs Actual"},
          {"percentcompletebargraph", "Percent Complete Bar Graph"},
          {"costvariance", "Cost Variance"},
          {"stoplightindicators", "Stoplight Indicators"}},
         "Finish Variance"},
        {"earnedvalue",
         "Earned Value",
         {{"graphonschedule", "Graph On Schedule"},
          {"graphbelowschedule", "Graph Below Schedule"},
          {"performanceindicators", "Performance Indicators"},
          {"currentvsexpectedcosts", "Current Vs Expected Costs"},
          {"evplusremainingfunds", "EV Plus Remaining Funds"},
          {"cpispievfields", "CPI SPI EV Fields"},
          {"performancereview2", "Performance Review 2"},
          {"condensedearnedvalue", "Condensed Earned Value"},
          {"evspipercentagebar", "EV SPI Percentage Bar"},
          {"performancereview", "Performance Review"}},
         "Graph On Schedule"},
        // Four types: the coded presentation timeline is a coded chart too (its own wizard path
        // and page), and without it here no list would offer it.
        {"coded",
         "Coded Summary",
         {{"dynamicrollup", "Dynamic Rollup"},
          {"codedpresentationtimeline", "Coded Presentation Timeline"},
          {"codedsymbols", "Coded Symbols"},
          {"codedsymbolswithslips", "Coded Symbols With Slips"}},
         "Dynamic Rollup"},
        {"resource",
         "Resource",
         {{"resourcesummary", "Resource Summary"},
          {"multipleprojectstodolist", "Multiple Projects To Do List"},
          {"tasksbyresource", "Tasks By Resource"},
          {"tasksbyresource2", "Tasks By Resource 2"},
          {"unstartedtasksbyresource", "Unstarted Tasks By Resource"},
          {"singleresource", "Single Resource"},
          {"workvariance", "Work Variance"},
          {"tasksbyresourcedetailed", "Tasks By Resource Detailed"},
          {"overallocated", "Overallocated"}},
         "Resource Summary"},
        {"summary",
         "Summary",
         {{"presentationtimeline", "Presentation Timeline"},
          {"scatterchart", "Scatter Chart"},
          {"compactsequentialtasks", "Compact Sequential Tasks"},
          {"spacesaver", "Space Saver"},
          {"compactgantt", "Compact Gantt"},
          {"toplevelwithcostpluswork", "Top Level With Cost Plus Work"},
          {"costsummarywithgraph", "Cost Summary With Graph"},
          {"condensedfinishdates", "Condensed Finish Dates"},
          {"combination", "Combination"}},
         "Presentation Timeline"},
        {"dashboard",
         std::nullopt,
         {{"projectdashboard", "Project Dashboard"},
          {"earnedvaluedashboard", "Earned Value Dashboard"},
          {"projectfundingdashboard", "Project Funding Dashboard"},
          {"dashboardchart4", "Dashboard Chart 4"},
          {"dashboardchart5", "Dashboard Chart 5"},
          {"dashboardchart6", "Dashboard Chart 6"},
          {"dashboardchart7", "Dashboard Chart 7"},
          {"dashboardchart8", "Dashboard Chart 8"},
          {"dashboardchart9", "Dashboard Chart 9"}},
         "Project Dashboard"},
        {"stoplight",
         std::nullopt,
         {{"costandschedulestoplight", "Cost and Schedule Stoplight"},
          {"statusstoplight", "Status Stoplight"},
          {"statusline", "Status Line"},
          {"stoplightvariety", "Stoplight Variety"},
          {"stoplightusinganumberfield", "Stoplight Using a Number Field"},
          {"remainingduration", "Remaining Duration"},
          {"roadmapwithindicators", "Roadmap With Indicators"},
          {"costvariance1", "Cost Variance 1"},
          {"costvariance2", "Cost Variance 2"},
          {"finishvariance2", "Finish Variance 2"},
          {"variancestoplights", "Variance Stoplights"},
          {"variancestoplights2", "Variance Stoplights2"}},
         "Stoplight Indicators"},
    };
    return table;
}

} // namespace

// Selects the list's own spelling of a text, ignoring case. The two tables differ in places: the
// restore text "Roadmap With Indicators" matches the entry "Roadmap with Indicators", and the
// entry's spelling is the one set.
void showTypeEntry(platform::forms::ComboBox& list, const std::string& text)
{
    for (const auto& entry : list.entries())
        if (common::lcase(entry) == common::lcase(text)) {
            list.setText(entry);
            return;
        }
    // Without a match the text is set as given, so a restored type the list does not hold still
    // reaches the control.
    list.setText(text);
}

// The order matters beyond display: listedCategoryOf and typeTextOf search the categories in this
// order, so moving a text can change the category reported for a type that several lists share.
const std::vector<std::string>& categoryListTexts()
{
    static const std::vector<std::string> texts{"Gantt",         "Stoplight", "Milestone", "Summary",
                                                "Earned Value",  "Resource",  "Status",    "Dashboard",
                                                "Coded Summary", "Special",   "Custom"};
    return texts;
}

// Compares in key form, so "codedsummary" gives "Coded Summary". A key without a listed text comes
// back unchanged: "performance" stays "performance", and so does the second stoplight key,
// "stoplightchart".
std::string categoryText(std::string_view categoryKey)
{
    const std::string key = common::keyOf(categoryKey);
    for (const auto& text : categoryListTexts())
        if (common::keyOf(text) == key) return text;
    return std::string(categoryKey);
}

// Returns a copy, empty for an unknown key and for "custom", so callers can loop over the result
// without a test.
std::vector<std::string> typeEntriesOf(std::string_view categoryKey)
{
    const Category* category = categoryOf(categoryKey);
    return category ? category->entries : std::vector<std::string>{};
}

// The key of a shown entry, with one exception: "Finish Dates Plus Cost" becomes
// "finishdates+cost", the spelling the restore table uses. Other names with "Plus" keep the word,
// as in "evplusremainingfunds".
std::string typeKeyOf(std::string_view entry)
{
    std::string key = common::keyOf(entry);
    return key == "finishdatespluscost" ? std::string("finishdates+cost") : key;
}

// The first category in list order wins when a type stands in several. "finishdatesplusstatus" is
// in both Stoplight and Milestone and gives "stoplight"; "scatterchart" is in Milestone and
// Summary and gives "milestone". A type in no list gives the empty text.
std::string listedCategoryOf(std::string_view typeKey)
{
    for (const auto& text : categoryListTexts())
        for (const auto& entry : typeEntriesOf(common::keyOf(text)))
            if (typeKeyOf(entry) == typeKey) return common::keyOf(text);
    return {};
}

// Some types go by a second key; this turns it into the key that the listed entry produces, for
// example "stepbystep" into "ganttstepbystep". Any other key passes through unchanged.
std::string listedTypeOf(std::string_view typeKey)
{
    static const std::array<std::pair<std::string_view, std::string_view>, 6> secondKeys{{
        {"cdsywslps", "codedsymbolswithslips"},
        {"datecomparison1", "datecomparison"},
        {"ev+remainingfunds", "evplusremainingfunds"},
        {"evcpispievfields", "cpispievfields"},
        {"spipercentagebar", "evspipercentagebar"},
        {"stepbystep", "ganttstepbystep"},
    }};
    for (const auto& [second, listed] : secondKeys)
        if (second == typeKey) return std::string(listed);
    return std::string(typeKey);
}

// Tries three sources, from the most exact to the loosest: the category lists, the restore table,
// then the key without its trailing digits. The result may be a restore-table category that opens
// no list, as "costvariance" gives "performance". The empty text means that nothing matched.
std::string categoryOfType(std::string_view typeKey)
{
    if (std::string category = listedCategoryOf(listedTypeOf(typeKey)); !category.empty()) return category;
    for (const auto& restore : restoreTable())
        for (const auto& [key, text] : restore.types)
            if (key == typeKey) return std::string(restore.category);
    // Cuts a numbered variant back to its base type: "basicgantt5" becomes "basicgantt" and gives
    // "gantt". This has to come last, because some numbered types are listed in their own right:
    // "finishvariance2" belongs to stoplight, while its base "finishvariance" belongs to special.
    const auto numbered = typeKey.find_last_not_of("0123456789");
    // Rules out a key that is empty or all digits, where no other character is found, and a key
    // without trailing digits, which has already been looked up whole.
    if (numbered != std::string_view::npos && numbered + 1 < typeKey.size())
        return listedCategoryOf(typeKey.substr(0, numbered + 1));
    return {};
}

// Prefers the spelling of the category lists, then that of the restore table, which supplies
// "Finish Dates Plus Cost" for "finishdates+cost". Second keys and numbered variants are not
// resolved here: "stepbystep" gives the empty text unless it goes through listedTypeOf first.
std::string typeTextOf(std::string_view typeKey)
{
    for (const auto& text : categoryListTexts())
        for (const auto& entry : typeEntriesOf(common::keyOf(text)))
            if (typeKeyOf(entry) == typeKey) return entry;
    for (const auto& restore : restoreTable())
        for (const auto& [key, text] : restore.types)
            if (key == typeKey) return std::string(text);
    return {};
}

// Checks against the entries now in the type list, not against a table, so the list must already
// be filled for the category in question. The key is turned into its display text first and
// compared without regard to case.
bool iscurrenttemplateinthiscategory(Program& p, std::string& typeKey)
{
    const std::string display = common::lcase(startup::GetFullUpperCaseText(typeKey).toText());
    for (const auto& entry : ChartTypes(p).MinorType.entries())
        if (common::lcase(entry) == display) return true;
    return false;
}

// Rebuilds the type list for the category in majortypestring and picks the entry to show. Except
// when Custom falls back to Milestone, the stored choice is left alone and just the page changes.
void AddStringsToSubTypesList(Program& p)
{
    auto& w = p.wizard;
    auto& page = ChartTypes(p);
    // Taken in key form, so the category may be stored as its key or as its shown text.
    const std::string key = common::keyOf(w.majortypestring);
    page.MinorType.clear();
    if (const Category* category = categoryOf(key)) {
        page.Next.setEnabled(true);
        setsubcolumnsettings(p);
        fill(page.MinorType, category->entries);
        // Milestone opens on "Finish Dates" even when the current type is in its list; the other
        // categories keep the current type if they offer it and otherwise show their first entry.
        if (key == "milestone") {
            page.MinorType.setText("Finish Dates");
        } else if (iscurrenttemplateinthiscategory(p, w.minortypestring)) {
            showTypeEntry(page.MinorType, startup::GetFullUpperCaseText(w.minortypestring).toText());
        } else {
            page.MinorType.setText(category->entries.front());
        }
        if (key == "earnedvalue") showevalignment(p);
        page.typelistrows = category->typelistrows;
    } else if (key == "custom") {
        // Must come before the call: listCustomTemplates enables the button again when it falls
        // back to Milestone, and disabling it afterwards would undo that.
        page.Next.setEnabled(false);
        listCustomTemplates(p);
    } else {
        // Reached by keys such as "performance" and "coded", which the restore table knows and the
        // category table does not. The Next button and the column settings stay as they were.
        fill(page.MinorType, milestoneTypes);
        page.MinorType.setText("Finish Dates");
        page.typelistrows = 8;
    }
    // Read after the branches, since the Custom fallback may have changed both the type and the
    // category; in that case the text set here is "Milestone".
    if (w.minortypestring == p.startup.savedminortypestring)
        page.MajorType.setText(categoryText(w.majortypestring));
}

// Shows a stored choice on the page without filling the type list. During startup the choice
// already in p.wizard is used; later it is read again from the registry, where missing settings
// give "gantt" and "ganttstepbystep" and so show "Gantt" and "Gantt Step By Step".
void setcomboboxes(Program& p)
{
    startup::setcurrentfunction(p, "setcomboboxes");
    auto& w = p.wizard;
    auto& page = ChartTypes(p);
    if (!p.startup.startingup) {
        // Lower-cased because the comparisons with "custom" and with the restore table below are
        // exact.
        w.majortypestring =
            common::lcase(startup::getregistrysetting(p, "majortypestring", "gantt").toText());
        w.minortypestring = startup::getregistrysetting(p, "ptemplatename", "ganttstepbystep").toText();
    }
    if (w.majortypestring == "custom") {
        // For a custom template the type text is its name, and the category text is not touched.
        page.MinorType.setText(w.customptemplatename);
    } else {
        const Restore* row = nullptr;
        // Runs through the whole table without stopping, which is harmless as long as no category
        // has two rows; with two, the last would win.
        for (const auto& candidate : restoreTable())
            if (candidate.category == w.majortypestring) row = &candidate;
        if (!row) {
            page.MajorType.setText("Milestone");
            page.MinorType.setText("Finish Dates");
        } else {
            // The dashboard and stoplight rows carry no category text, so for them only the type
            // text changes.
            if (row->majorText) page.MajorType.setText(std::string(*row->majorText));
            std::string_view shown = row->fallback;
            for (const auto& [type, text] : row->types)
                if (type == w.minortypestring) {
                    shown = text;
                    break;
                }
            // Goes through showTypeEntry because the restore texts can differ in case from the
            // entries already in the list.
            showTypeEntry(page.MinorType, std::string(shown));
        }
    }
    setsubcolumnsettings(p);
}

} // namespace wizard
