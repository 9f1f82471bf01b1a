/*
 * Works out a column's two heading lines and its number format from the field name alone. A table
 * of rows, keyed by the field name in key form, is built on first use and only read after that.
 * Setting a column goes from the general to the special: empty headings and text format first,
 * then the enterprise prefix and the words found in the key, and last the key's own row, which
 * overrides them. The results go into the program's shared fields state, while the row's own code
 * can also be asked for without changing anything there.
 */
#include "fieldvalues/columnproperties.h"

#include "common/text.h"
#include "program/program.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace fieldvalues {

namespace {

// One table row. The two optional members are independent: a row can name its heading and leave
// the code to the words in the key, or give its second line and leave the first to the prefix. The
// second line has no such escape, so an empty text there really means an empty second line.
struct Heading {
    std::optional<std::string> line1; // nullopt: keep what the key's prefix gave
    std::string line2;
    std::optional<std::int16_t> code; // nullopt: the substring rule decides
};

using Headings = std::map<std::string, Heading>;

// Several keys sharing line 1 (or a code), each with its own line 2.
void addGroup(Headings& h, const std::string& line1,
              const std::vector<std::pair<std::string, std::string>>& keys,
              std::optional<std::int16_t> code = std::nullopt)
{
    // Assignment through the index replaces a row already there, so if a key is listed twice the
    // later group wins without notice.
    for (const auto& [key, line2] : keys)
        h[key] = Heading{line1, line2, code};
}

// Keys must be written as common::keyOf leaves a name, since the lookup is an exact match on that
// form; a key with a capital or a blank would never be found. The heading texts are shown as they
// stand, so their case and blanks matter.
Headings buildHeadings()
{
    Headings h;
    // Spells out "no code" in the rows that the family lambdas below build.
    const std::optional<std::int16_t> none;
    addGroup(h, " ", {{"smartcolumn", ""}}, 2);
    // The sign form needs its code: "%complete" does not contain the word "percent", so the word
    // rule alone would leave it at 2.
    addGroup(h, "%", {{"%complete", "Complete"}, {"percentcomplete", "Complete"}}, 5);
    addGroup(h, "% Work", {{"%workcomplete", "Complete"}, {"percentworkcomplete", "Complete"}}, 5);
    addGroup(h, "Physical", {{"physical%complete", "% Complete"}, {"physicalpercentcomplete", "% Complete"}},
             5);
    addGroup(h, "Actual",
             {{"actualcost", "Cost"},
              {"actualduration", "Duration"},
              {"actualfinish", "Finish"},
              {"actualovertimecost", "OT Cost"},
              {"actualovertimework", "OT Work"},
              {"actualstart", "Start"},
              {"actualwork", "Work"}});
    addGroup(h, "Assignment",
             {{"assignment", ""}, {"assignmentdelay", "Delay"}, {"assignmentunits", "Units"}});
    addGroup(h, "Baseline",
             {{"baselinecost", "Cost"},
              {"baselineduration", "Duration"},
              {"baselinefinish", "Finish"},
              {"baselinestart", "Start"},
              {"baselinework", "Work"}});
    // None of these keys contains a word of the substring rule, so without code 3 they would be
    // formatted as text. The heading is the key in capitals: "acwp" gives "ACWP".
    for (const char* key : {"acwp", "bcwp", "bcws", "cv", "eac"})
        addGroup(h, common::ucase(key), {{key, ""}}, 3);
    addGroup(h, "CV%", {{"cv%", ""}, {"cvpercent", ""}}, 5);
    addGroup(h, "SV %", {{"sv%", ""}, {"svpercent", ""}}, 5);
    // The only row with code 7; the two indices below take the plain number code 6.
    addGroup(h, "CPI", {{"cpi", ""}}, 7);
    addGroup(h, "SPI", {{"spi", ""}}, 6);
    addGroup(h, "TCPI", {{"tcpi", ""}}, 6);
    // Schedule variance and variance at completion are money, as the cost variance is.
    addGroup(h, "SV", {{"sv", ""}}, 3);
    addGroup(h, "VAC", {{"vac", ""}}, 3);
    // Headings that are just the key with a capital first letter. No code is given, so "cost" gets
    // 3 from the word rule and the others, which contain none of its words, stay at 2.
    for (const char* key :
         {"confirmed", "contact",    "cost",      "created", "critical", "deadline",      "duration",
          "estimated", "finish",     "hyperlink", "marked",  "objects",  "overallocated", "predecessors",
          "priority",  "project",    "recurring", "resume",  "rollup",   "start",         "status",
          "stop",      "successors", "type",      "work"}) {
        std::string line1 = key;
        // The cast to unsigned char is what std::toupper requires, as a negative char value would
        // be undefined behaviour.
        line1[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line1[0])));
        addGroup(h, line1, {{key, ""}});
    }
    // The key itself is the heading here, in lower case, which is why these four are not in the
    // loop above.
    for (const char* key : {"milestone", "notes", "summary", "none"})
        addGroup(h, key, {{key, ""}});
    addGroup(h, "WBS", {{"wbs", ""}, {"wbspredecessors", "Predecessors"}, {"wbssuccessors", "Successors"}});
    addGroup(h, "Task name", {{"name", ""}});
    addGroup(h, "ID", {{"taskid", ""}, {"id", ""}});
    addGroup(h, "Indicators", {{"indicator", ""}, {"indicators", ""}});
    addGroup(h, "EV Method", {{"earnedvaluemethod", ""}});
    addGroup(h, "Constraint", {{"constraintdate", "Date"}, {"constrainttype", "Type"}});
    addGroup(h, "Cost", {{"costvariance", "Variance"}});
    addGroup(h, "Duration", {{"durationvariance", "Variance"}});
    addGroup(h, "Early", {{"earlyfinish", "Finish"}, {"earlystart", "Start"}});
    addGroup(h, "Effort", {{"effortdriven", "Driven"}});
    addGroup(h, "External", {{"externaltask", "Task"}});
    addGroup(h, "Finish", {{"finishslack", "Slack"}, {"finishvariance", "Variance"}});
    // The word "cost" would give 3 as well, but a code in the row is also what tableformatcode
    // reports; a row without one answers nothing there.
    addGroup(h, "Fixed", {{"fixedcost", "Cost"}}, 3);
    // Its values are the accrual words, not money.
    addGroup(h, "Fixed Cost", {{"fixedcostaccrual", "Accrual"}}, 2);
    addGroup(h, "Free", {{"freeslack", "Slack"}});
    addGroup(h, "Hide", {{"hidebar", "Bar"}});
    addGroup(
        h, "Hyperlink",
        {{"hyperlinkaddress", "Address"}, {"hyperlinkhref", "href"}, {"hyperlinksubaddress", "Subaddress"}});
    addGroup(h, "Late", {{"latefinish", "Finish"}, {"latestart", "Start"}});
    addGroup(h, "Level Ind.",
             {{"levelindividualassignments", "Assignments"}, {"levelassignments", "Assignments"}});
    addGroup(h, "Leveling", {{"levelingcansplit", "Can Split"}, {"levelingdelay", "Delay"}});
    addGroup(h, "Linked", {{"linkedfields", "Fields"}});
    addGroup(h, "Outline", {{"outlinelevel", "Level"}});
    // Outline numbers are texts such as "1.2.3", not numbers with decimals.
    addGroup(h, "Outline", {{"taskoutlinenumber", "number"}, {"outlinenumber", "number"}}, 2);
    addGroup(h, "Overtime", {{"overtimecost", "Cost"}}, 3);
    addGroup(h, "Overtime", {{"overtimework", "Work"}});
    addGroup(h, "Preleveled", {{"preleveledfinish", "Finish"}, {"preleveledstart", "Start"}});
    addGroup(h, "Regular", {{"regularwork", "Work"}});
    addGroup(h, "Remaining", {{"remainingcost", "Cost"}, {"remainingovertimecost", "OT Cost"}}, 3);
    addGroup(
        h, "Remaining",
        {{"remainingduration", "Duration"}, {"remainingovertimework", "OT Work"}, {"remainingwork", "Work"}});
    addGroup(h, "resource",
             {{"resourcegroup", "Group"},
              {"resourceinitials", "Initials"},
              {"resourcenames", "names"},
              {"resourcephonetics", "Phonetics"},
              {"resourcetype", "Type"}});
    addGroup(h, "Response", {{"responsepending", "Pending"}});
    addGroup(h, "Start", {{"startslack", "Slack"}, {"startvariance", "Variance"}});
    addGroup(h, "Status", {{"statusindicator", "Indicator"}});
    addGroup(h, "Subproject", {{"subprojectfile", "File"}});
    addGroup(h, "Task", {{"taskcalendar", "Calendar"}});
    addGroup(h, "Team Status", {{"teamstatuspending", "Pending"}});
    addGroup(h, "Total", {{"totalslack", "Slack"}});
    addGroup(h, "Unique", {{"uniqueid", "ID"}});
    addGroup(h, "Unique Id",
             {{"uniqueidpredecessors", "Predecessors"}, {"uniqueidsuccessors", "Successors"}});
    addGroup(h, "Work ", {{"workvariance", "Variance"}});

    // Numbered families: the number is carried into the heading.
    auto family = [&](const std::string& prefix, int last, const std::string& suffix, auto headingOf) {
        // Runs from 1 to last inclusive, and the number is written without leading zeros, so a
        // name must use "text7" and not "text07" to find its row.
        for (int n = 1; n <= last; ++n) {
            std::string number = std::to_string(n);
            h[prefix + number + suffix] = headingOf(number);
        }
    };
    // Here the number stands in the middle of the key: "baseline3cost" gives "Baseline 3" over
    // "Cost", and the word rule finds "cost" and sets 3.
    for (const char* word : {"Cost", "Duration", "Finish", "Start", "Work"})
        family("baseline", 10, common::lcase(word), [&](const std::string& n) {
            return Heading{"Baseline " + n, word, none};
        });
    for (const char* word : {"Cost", "Date", "Duration", "Finish", "Start", "Flag", "Text"}) {
        // Compared as std::string because comparing the bare pointers would compare addresses, not
        // letters. Flags run to 20, texts to 30 and the other words to 10.
        int last = std::string(word) == "Flag" ? 20 : std::string(word) == "Text" ? 30 : 10;
        family(common::lcase(word), last, "", [&](const std::string& n) {
            return Heading{std::string(word) + " " + n, "", none};
        });
    }
    family("number", 20, "", [&](const std::string& n) { return Heading{"number", n, none}; });
    family("outlinecode", 10, "", [&](const std::string& n) {
        return Heading{"Outline", "Code " + n, none};
    });
    const std::pair<const char*, int> enterprise[] = {{"Cost", 10}, {"Date", 10},   {"Duration", 10},
                                                      {"Flag", 10}, {"Number", 30}, {"Text", 40}};
    for (auto [word, last] : enterprise)
        family("enterprise" + common::lcase(word), last, "", [&](const std::string& n) {
            return Heading{std::nullopt, std::string(word) + " " + n, none};
        });
    const std::pair<const char*, int> enterpriseProject[] = {
        {"Date", 30}, {"Duration", 10}, {"Flag", 20}, {"Number", 40}, {"Text", 40}};
    for (auto [word, last] : enterpriseProject)
        family("enterpriseproject" + common::lcase(word), last, "", [&](const std::string& n) {
            return Heading{std::nullopt, std::string(word) + " " + n, none};
        });
    family("enterpriseprojectoutlinecode", 30, "", [&](const std::string& n) {
        return Heading{"Ent. Proj.", "Out. Code " + n, none};
    });
    return h;
}

const Headings& headings()
{
    // Built once, on the first call, and constant from then on; the language makes that first
    // initialisation thread-safe.
    static const Headings table = buildHeadings();
    return table;
}

} // namespace

// The order of the steps is the rule of precedence: defaults, prefix, words, row. Moving the table
// lookup up would let the word rule undo codes such as the 2 of "fixedcostaccrual", which contains
// "cost".
void setcolumnproperties(Program& p, const std::string& fieldname)
{
    auto& f = p.fields;
    f.columnheading1.clear();
    f.columnheading2.clear();
    f.columnformat = 2;
    std::string key = common::keyOf(fieldname);
    // rfind with position 0 tests the start of the key only.
    if (key.rfind("enterp", 0) == 0) f.columnheading1 = "Enterprise";
    // The last matching word decides.
    const std::pair<const char*, std::int16_t> words[] = {
        {"text", 2}, {"percent", 5}, {"cost", 3}, {"number", 6}};
    // The word may stand anywhere in the key: "baseline2cost" becomes 3, "number12" becomes 6, and
    // "deadline", which matches nothing, keeps 2.
    for (auto [word, code] : words)
        if (key.find(word) != std::string::npos) f.columnformat = code;
    auto found = headings().find(key);
    // A key without a row is no error; it keeps what the prefix and the words gave.
    if (found != headings().end()) {
        const Heading& row = found->second;
        if (row.line1) f.columnheading1 = *row.line1;
        f.columnheading2 = row.line2;
        if (row.code) f.columnformat = *row.code;
    }
    p.startup.statustext = "finish";
}

// Two cases give nothing: a key with no row, and a row that leaves its code open. So "actualcost"
// answers nothing here, although setcolumnproperties formats it as 3.
std::optional<std::int16_t> tableformatcode(const std::string& fieldname)
{
    auto found = headings().find(common::keyOf(fieldname));
    if (found == headings().end()) return std::nullopt;
    return found->second.code;
}

} // namespace fieldvalues
