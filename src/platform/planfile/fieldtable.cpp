/*
 * Builds three lookup tables, for tasks, resources and assignments, that map a field key to where
 * its value is kept and how it reads. Small helpers write the entries; common() lays down what the
 * three objects share, and each build function then adds its own, a later entry for the same key
 * replacing the earlier. A table is built at its first use and not changed afterwards, so the
 * pointers handed out stay valid and can serve as the identity of a field. No plan is read here.
 */
#include "platform/planfile/fieldtable.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace platform::planfile {

namespace {

using Table = std::unordered_map<std::string, FieldInfo>;

// Assigns rather than inserts, so a key written twice keeps the last entry; the build functions
// rely on this to replace what common() wrote. The name is the file's element name with its
// capitals, while the key is lower case.
void element(Table& t, const std::string& key, Kind kind, const std::string& name)
{
    t[key] = FieldInfo{kind, Source::Element, name, 0};
}
// Without a rule the key is its own rule name. An alias passes the rule of another key: a task's
// "taskid" carries the rule "id", so both keys lead to the same rule.
void computed(Table& t, const std::string& key, Kind kind, const std::string& rule = {})
{
    t[key] = FieldInfo{kind, Source::Computed, rule.empty() ? key : rule, 0};
}
// Registers the key so that a lookup finds it, where a missing key gives nullptr, the sign of an
// unknown field. The kind still matters, since it picks the empty value: "NA" for a date, 0 for a
// cost.
void empty(Table& t, const std::string& key, Kind kind)
{
    t[key] = FieldInfo{kind, Source::Empty, {}, 0};
}
// The stored name is the numbered key itself, "text3" for the third text field. taskFieldKeyOfId
// gives the same string for that field's id (188743737), and the reader files an extended value
// under it, so the two spellings must agree.
void custom(Table& t, const std::string& family, int last, Kind kind)
{
    for (int n = 1; n <= last; ++n)
        t[family + std::to_string(n)] = FieldInfo{kind, Source::Custom, family + std::to_string(n), 0};
}
void emptyFamily(Table& t, const std::string& family, int last, Kind kind)
{
    for (int n = 1; n <= last; ++n)
        empty(t, family + std::to_string(n), kind);
}
// baselinecost, baseline1cost .. baseline10cost and the other four baseline values.
void baselines(Table& t)
{
    const std::pair<const char*, Kind> values[] = {{"Cost", Kind::Cost},
                                                   {"Duration", Kind::Duration},
                                                   {"Finish", Kind::Date},
                                                   {"Start", Kind::Date},
                                                   {"Work", Kind::Duration}};
    // Number 0 is the plain baseline, whose keys carry no digit ("baselinecost"). For n = 1 and
    // "Cost" the key becomes "baseline1cost", while the entry keeps the element name "Cost" and
    // the number 1. Each round adds five such entries and four empty ones.
    for (int n = 0; n <= 10; ++n) {
        std::string prefix = n == 0 ? "baseline" : "baseline" + std::to_string(n);
        for (const auto& [name, kind] : values) {
            std::string key = prefix + name;
            // Lowers only the key: the entry keeps the capital of the element name, since XML
            // names are case-sensitive.
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            t[key] = FieldInfo{kind, Source::Baseline, name, n};
        }
        std::string number = n == 0 ? "" : std::to_string(n);
        empty(t, "baseline" + number + "deliverablestart", Kind::Date);
        empty(t, "baseline" + number + "deliverablefinish", Kind::Date);
        empty(t, "baseline" + number + "budgetcost", Kind::Cost);
        empty(t, "baseline" + number + "budgetwork", Kind::Duration);
    }
}
// Enterprise fields exist only in server-held plans; local files never carry them.
void enterprise(Table& t, const std::string& prefix)
{
    // Each call adds 180 keys, numbered from 1: the prefix "enterprise" ends this family at
    // "enterprisecost10", and "enterpriseproject" at "enterpriseprojectcost10".
    emptyFamily(t, prefix + "cost", 10, Kind::Cost);
    emptyFamily(t, prefix + "date", 30, Kind::Date);
    emptyFamily(t, prefix + "duration", 10, Kind::Duration);
    emptyFamily(t, prefix + "flag", 20, Kind::Flag);
    emptyFamily(t, prefix + "number", 40, Kind::Number);
    emptyFamily(t, prefix + "outlinecode", 30, Kind::Text);
    emptyFamily(t, prefix + "text", 40, Kind::Text);
}
// The last numbers match the runs in fieldids.cpp, where text, for instance, also ends at 30. A
// family made longer here alone would gain keys that no known field id leads to; only a field name
// given in the file could still produce them.
void customFamilies(Table& t)
{
    custom(t, "text", 30, Kind::Text);
    custom(t, "number", 20, Kind::Number);
    custom(t, "flag", 20, Kind::Flag);
    custom(t, "date", 10, Kind::Date);
    custom(t, "start", 10, Kind::Date);
    custom(t, "finish", 10, Kind::Date);
    custom(t, "cost", 10, Kind::Cost);
    custom(t, "duration", 10, Kind::Duration);
    custom(t, "outlinecode", 10, Kind::Text);
    for (int n = 1; n <= 10; ++n)
        empty(t, "duration" + std::to_string(n) + "estimated", Kind::Flag);
}
// Money and work values that tasks, resources and assignments share.
void common(Table& t)
{
    // The task table replaces this entry with a computed one; resources and assignments keep
    // reading the UID element.
    element(t, "uniqueid", Kind::Integer, "UID");
    element(t, "notes", Kind::Text, "Notes");
    element(t, "hyperlink", Kind::Text, "Hyperlink");
    element(t, "hyperlinkaddress", Kind::Text, "HyperlinkAddress");
    element(t, "hyperlinksubaddress", Kind::Text, "HyperlinkSubAddress");
    computed(t, "hyperlinkhref", Kind::Text);
    element(t, "start", Kind::Date, "Start");
    element(t, "finish", Kind::Date, "Finish");
    element(t, "work", Kind::Duration, "Work");
    element(t, "actualwork", Kind::Duration, "ActualWork");
    element(t, "remainingwork", Kind::Duration, "RemainingWork");
    element(t, "overtimework", Kind::Duration, "OvertimeWork");
    element(t, "actualovertimework", Kind::Duration, "ActualOvertimeWork");
    element(t, "remainingovertimework", Kind::Duration, "RemainingOvertimeWork");
    element(t, "regularwork", Kind::Duration, "RegularWork");
    // The work amounts above are duration texts, but this variance is a plain number in
    // thousandths of a minute: by its kind, 480000 stands for 480 minutes.
    element(t, "workvariance", Kind::Thousandths, "WorkVariance");
    element(t, "cost", Kind::Cost, "Cost");
    element(t, "actualcost", Kind::Cost, "ActualCost");
    element(t, "remainingcost", Kind::Cost, "RemainingCost");
    element(t, "overtimecost", Kind::Cost, "OvertimeCost");
    element(t, "actualovertimecost", Kind::Cost, "ActualOvertimeCost");
    element(t, "remainingovertimecost", Kind::Cost, "RemainingOvertimeCost");
    element(t, "acwp", Kind::Cost, "ACWP");
    element(t, "bcws", Kind::Cost, "BCWS");
    element(t, "bcwp", Kind::Cost, "BCWP");
    element(t, "cv", Kind::Cost, "CV");
    element(t, "overallocated", Kind::Flag, "OverAllocated");
    computed(t, "project", Kind::Text);
    empty(t, "linkedfields", Kind::Flag);
    baselines(t);
    customFamilies(t);
}

// common() has to come first: run last, it would put the element entry for "uniqueid" back over
// the computed one. A Date field added here with an element or baseline source also joins the
// names the reader checks on loading, so a plan whose element of that name holds no proper date,
// or a year outside 100 to 9998, is then refused.
Table buildTaskTable()
{
    Table t;
    common(t);
    element(t, "name", Kind::Text, "Name");
    // The reader gives a task without an ID element its position as id, which an element entry
    // would miss.
    computed(t, "id", Kind::Integer);
    computed(t, "uniqueid", Kind::Integer);
    computed(t, "taskid", Kind::Integer, "id");
    // The reader may correct the file's level: a first task written at level 3 becomes level 1,
    // since a task can stand at most one below the deepest open level. The OutlineLevel element
    // can therefore disagree with the outline in use.
    computed(t, "outlinelevel", Kind::Integer);
    computed(t, "outlinenumber", Kind::Text);
    computed(t, "taskoutlinenumber", Kind::Text, "outlinenumber");
    computed(t, "wbs", Kind::Text);
    element(t, "priority", Kind::Integer, "Priority");
    element(t, "contact", Kind::Text, "Contact");
    computed(t, "summary", Kind::Flag);
    element(t, "milestone", Kind::Flag, "Milestone");
    element(t, "critical", Kind::Flag, "Critical");
    element(t, "estimated", Kind::Flag, "Estimated");
    element(t, "effortdriven", Kind::Flag, "EffortDriven");
    element(t, "recurring", Kind::Flag, "Recurring");
    element(t, "externaltask", Kind::Flag, "ExternalTask");
    element(t, "hidebar", Kind::Flag, "HideBar");
    element(t, "rollup", Kind::Flag, "Rollup");
    element(t, "levelingcansplit", Kind::Flag, "LevelingCanSplit");
    element(t, "levelindividualassignments", Kind::Flag, "LevelAssignments");
    element(t, "levelassignments", Kind::Flag, "LevelAssignments");
    element(t, "issubproject", Kind::Flag, "IsSubproject");
    element(t, "isnull", Kind::Flag, "IsNull");
    empty(t, "marked", Kind::Flag);
    empty(t, "teamstatuspending", Kind::Flag);
    empty(t, "objects", Kind::Integer);
    computed(t, "responsepending", Kind::Flag);
    computed(t, "confirmed", Kind::Flag);
    element(t, "actualstart", Kind::Date, "ActualStart");
    element(t, "actualfinish", Kind::Date, "ActualFinish");
    element(t, "earlystart", Kind::Date, "EarlyStart");
    element(t, "earlyfinish", Kind::Date, "EarlyFinish");
    element(t, "latestart", Kind::Date, "LateStart");
    element(t, "latefinish", Kind::Date, "LateFinish");
    element(t, "constraintdate", Kind::Date, "ConstraintDate");
    element(t, "deadline", Kind::Date, "Deadline");
    element(t, "preleveledstart", Kind::Date, "PreLeveledStart");
    element(t, "preleveledfinish", Kind::Date, "PreLeveledFinish");
    element(t, "stop", Kind::Date, "Stop");
    element(t, "resume", Kind::Date, "Resume");
    element(t, "created", Kind::Date, "CreateDate");
    empty(t, "deliverablestart", Kind::Date);
    empty(t, "deliverablefinish", Kind::Date);
    element(t, "duration", Kind::Duration, "Duration");
    element(t, "actualduration", Kind::Duration, "ActualDuration");
    element(t, "remainingduration", Kind::Duration, "RemainingDuration");
    computed(t, "startvariance", Kind::Thousandths);
    computed(t, "finishvariance", Kind::Thousandths);
    computed(t, "durationvariance", Kind::Duration);
    // The slack and delay elements count tenths of a minute, so by their kind 4800 reads as 480
    // minutes; the Duration kind expects a text such as "PT8H0M0S" instead.
    element(t, "freeslack", Kind::Tenths, "FreeSlack");
    element(t, "totalslack", Kind::Tenths, "TotalSlack");
    element(t, "startslack", Kind::Tenths, "StartSlack");
    element(t, "finishslack", Kind::Tenths, "FinishSlack");
    element(t, "levelingdelay", Kind::Tenths, "LevelingDelay");
    element(t, "fixedcost", Kind::Cost, "FixedCost");
    computed(t, "costvariance", Kind::Cost);
    computed(t, "sv", Kind::Cost);
    computed(t, "svpercent", Kind::Number);
    computed(t, "sv%", Kind::Number, "svpercent");
    computed(t, "cvpercent", Kind::Number);
    computed(t, "cv%", Kind::Number, "cvpercent");
    computed(t, "cpi", Kind::Number);
    computed(t, "spi", Kind::Number);
    computed(t, "tcpi", Kind::Number);
    computed(t, "eac", Kind::Cost);
    computed(t, "vac", Kind::Cost);
    // Two keys for one element, each with a FieldInfo of its own. Their kinds must stay equal, or
    // the same text would read differently by spelling. ElementIndex keeps its columns by the
    // address of the FieldInfo, so each alias gets a separate column.
    element(t, "percentcomplete", Kind::Percent, "PercentComplete");
    element(t, "%complete", Kind::Percent, "PercentComplete");
    element(t, "percentworkcomplete", Kind::Integer, "PercentWorkComplete");
    element(t, "%workcomplete", Kind::Integer, "PercentWorkComplete");
    element(t, "physicalpercentcomplete", Kind::Integer, "PhysicalPercentComplete");
    element(t, "physical%complete", Kind::Integer, "PhysicalPercentComplete");
    element(t, "constrainttype", Kind::Integer, "ConstraintType");
    element(t, "type", Kind::Integer, "Type");
    element(t, "earnedvaluemethod", Kind::Integer, "EarnedValueMethod");
    computed(t, "fixedcostaccrual", Kind::Integer);
    computed(t, "status", Kind::Integer);
    computed(t, "statusindicator", Kind::Integer, "status");
    computed(t, "taskcalendar", Kind::Text);
    element(t, "subproject", Kind::Text, "SubprojectName");
    element(t, "subprojectfile", Kind::Text, "SubprojectName");
    computed(t, "resourcenames", Kind::Text);
    computed(t, "resourceinitials", Kind::Text);
    computed(t, "resourcegroup", Kind::Text);
    computed(t, "resourcephonetics", Kind::Text);
    computed(t, "predecessors", Kind::Text);
    computed(t, "successors", Kind::Text);
    computed(t, "uniqueidpredecessors", Kind::Text);
    computed(t, "uniqueidsuccessors", Kind::Text);
    computed(t, "wbspredecessors", Kind::Text);
    computed(t, "wbssuccessors", Kind::Text);
    enterprise(t, "enterprise");
    enterprise(t, "enterpriseproject");
    return t;
}

Table buildResourceTable()
{
    Table t;
    common(t);
    element(t, "name", Kind::Text, "Name");
    computed(t, "id", Kind::Integer);
    element(t, "initials", Kind::Text, "Initials");
    element(t, "group", Kind::Text, "Group");
    element(t, "code", Kind::Text, "Code");
    element(t, "emailaddress", Kind::Text, "EmailAddress");
    element(t, "phonetics", Kind::Text, "Phonetics");
    computed(t, "type", Kind::Integer); // numbered as Microsoft Project numbers them, not as the file does
    element(t, "materiallabel", Kind::Text, "MaterialLabel");
    element(t, "maxunits", Kind::Number, "MaxUnits");
    computed(t, "peakunits", Kind::Number);
    // A rate is taken as the decimal it is written as, while the Cost kind counts hundredths: a
    // StandardRate of 45.5 stays 45.5, but a CostPerUse of 4550 means 45.5.
    element(t, "standardrate", Kind::Number, "StandardRate");
    element(t, "overtimerate", Kind::Number, "OvertimeRate");
    element(t, "costperuse", Kind::Cost, "CostPerUse");
    element(t, "canlevel", Kind::Flag, "CanLevel");
    // Resources and assignments take this figure and the cost variance from the file, while tasks
    // compute both, so neither can move into common() as it stands.
    element(t, "sv", Kind::Cost, "SV");
    element(t, "costvariance", Kind::Cost, "CostVariance");
    element(t, "isnull", Kind::Flag, "IsNull");
    return t;
}

Table buildAssignmentTable()
{
    Table t;
    common(t);
    // An assignment's elements name its task and resource by unique id (TaskUID, ResourceUID), so
    // their ids, and the names below, have to come from the task and the resource it points to.
    computed(t, "resourceid", Kind::Integer);
    computed(t, "taskid", Kind::Integer);
    element(t, "taskuniqueid", Kind::Integer, "TaskUID");
    element(t, "resourceuniqueid", Kind::Integer, "ResourceUID");
    computed(t, "taskname", Kind::Text);
    computed(t, "resourcename", Kind::Text);
    element(t, "units", Kind::Number, "Units");
    computed(t, "peak", Kind::Number);
    element(t, "actualstart", Kind::Date, "ActualStart");
    element(t, "actualfinish", Kind::Date, "ActualFinish");
    element(t, "stop", Kind::Date, "Stop");
    element(t, "resume", Kind::Date, "Resume");
    empty(t, "deadline", Kind::Date);
    element(t, "percentworkcomplete", Kind::Integer, "PercentWorkComplete");
    element(t, "%workcomplete", Kind::Integer, "PercentWorkComplete");
    element(t, "startvariance", Kind::Thousandths, "StartVariance");
    element(t, "finishvariance", Kind::Thousandths, "FinishVariance");
    element(t, "delay", Kind::Tenths, "Delay");
    element(t, "assignmentdelay", Kind::Tenths, "Delay");
    element(t, "levelingdelay", Kind::Tenths, "LevelingDelay");
    empty(t, "startslack", Kind::Duration);
    empty(t, "finishslack", Kind::Duration);
    element(t, "sv", Kind::Cost, "SV");
    element(t, "vac", Kind::Cost, "VAC");
    element(t, "costvariance", Kind::Cost, "CostVariance");
    // Tasks compute this figure and the six that follow; for an assignment the keys exist but give
    // only the empty value 0.
    empty(t, "eac", Kind::Cost);
    empty(t, "spi", Kind::Number);
    empty(t, "tcpi", Kind::Number);
    empty(t, "cpi", Kind::Number);
    empty(t, "svpercent", Kind::Number);
    empty(t, "sv%", Kind::Number);
    empty(t, "cvpercent", Kind::Number);
    element(t, "confirmed", Kind::Flag, "Confirmed");
    element(t, "responsepending", Kind::Flag, "ResponsePending");
    // Has to follow common(), whose empty "linkedfields" this entry replaces.
    element(t, "linkedfields", Kind::Flag, "LinkedFields");
    element(t, "teamstatuspending", Kind::Flag, "TeamStatusPending");
    empty(t, "estimated", Kind::Flag);
    empty(t, "recurring", Kind::Flag);
    empty(t, "statusindicator", Kind::Integer);
    empty(t, "earnedvaluemethod", Kind::Integer);
    empty(t, "taskcalendar", Kind::Text);
    return t;
}

// Built on the first call and kept until the program ends; if several threads arrive at once, one
// builds it and the others wait. The table is const from then on, so its entries neither move nor
// change and a pointer to one can be kept.
const Table& taskTable()
{
    static const Table table = buildTaskTable();
    return table;
}

const Table& resourceTable()
{
    static const Table table = buildResourceTable();
    return table;
}

const Table& assignmentTable()
{
    static const Table table = buildAssignmentTable();
    return table;
}

// Matches the key exactly, neither trimming nor lowering it: "cost" is found, "Cost" is not. The
// pointer leads into the table itself, so two lookups of one key give the same address, by which
// ElementIndex tells fields apart.
const FieldInfo* find(const Table& table, const std::string& key)
{
    auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

std::vector<std::string> keysOf(const Table& table)
{
    std::vector<std::string> keys;
    keys.reserve(table.size());
    for (const auto& entry : table)
        keys.push_back(entry.first);
    // An unordered_map promises no order, so the sort makes the list the same each time. It goes
    // character by character, which puts "text10" before "text2" and "%workcomplete" ahead of the
    // keys that begin with a letter.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

// The three vocabularies are separate: "taskuniqueid" is found for an assignment but gives nullptr
// here.
const FieldInfo* taskField(const std::string& key)
{
    return find(taskTable(), key);
}

const FieldInfo* resourceField(const std::string& key)
{
    return find(resourceTable(), key);
}

const FieldInfo* assignmentField(const std::string& key)
{
    return find(assignmentTable(), key);
}

// Each call copies and sorts the whole vocabulary, so a caller should keep the result, as the
// reader does by building its element roles from it just once. Each key listed is one that
// taskField finds.
std::vector<std::string> taskFieldKeys()
{
    return keysOf(taskTable());
}

std::vector<std::string> resourceFieldKeys()
{
    return keysOf(resourceTable());
}

// Aliases are listed as well: "percentworkcomplete" and "%workcomplete" both appear, though they
// read one element.
std::vector<std::string> assignmentFieldKeys()
{
    return keysOf(assignmentTable());
}

} // namespace platform::planfile
