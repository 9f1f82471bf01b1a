/*
 * Answers a field of an assignment line by looking its normalised key up in one table, which says
 * whether the assignment, its task, the WBS lookup or a fixed text supplies the value. Both
 * columnvalueassignmentdata overloads run inside assignmentFrame, which prepares the key and
 * starting value and turns an AppError into that value. They differ in how they reach the objects:
 * one searches a task's assignments for the current resource, the other holds the assignment and
 * finds its task when a field needs it. Fields that read a property pass through convertField,
 * while the WBS code comes back as getwbsstring read it.
 */
#include "fieldvalues/assignmentvalues.h"

#include "common/errors.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/conversions.h"
#include "fieldvalues/fieldtable.h"
#include "platform/msproject.h"
#include "program/program.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string_view>

namespace fieldvalues {

namespace {

// Where an assignment line's field comes from.
enum class Source { Assignment, Task, Wbs, Fixed };

// One table entry: source picks the branch in fromRow, and row carries the property and conversion
// for convertField. For Wbs the row is not used, because getwbsstring does the reading.
struct AssignmentRow {
    Source source;
    FieldRow row;
};

using C = Conversion;

// Fills the table by key. Entries are written with [], so a key listed twice would silently keep
// the later entry; a field must stand in one group only.
std::map<std::string, AssignmentRow> buildAssignmentTable()
{
    std::map<std::string, AssignmentRow> t;
    const auto& taskTable = taskFieldTable();
    // Copies the task table's row under the same key and changes only where it is read from. The
    // key must exist in the task table, because at() throws for a missing one instead of adding
    // it.
    auto sameAsTask = [&](Source source, std::initializer_list<std::string_view> keys) {
        for (auto key : keys)
            t[std::string(key)] = AssignmentRow{source, taskTable.at(std::string(key))};
    };
    // Adds numbered keys from 1 to last, each of which the task table must hold too. With
    // "baseline", 10 and "cost" it adds baseline1cost to baseline10cost; with "flag", 20 and no
    // suffix, flag1 to flag20. The key without a number is not covered and needs its own entry.
    auto family = [&](Source source, const std::string& prefix, int last, const std::string& suffix) {
        for (int n = 1; n <= last; ++n) {
            std::string key = prefix + std::to_string(n) + suffix;
            t[key] = AssignmentRow{source, taskTable.at(key)};
        }
    };

    // From the assignment, with the property and conversion the task chain uses.
    sameAsTask(Source::Assignment, {"%workcomplete",
                                    "percentworkcomplete",
                                    "actualcost",
                                    "actualfinish",
                                    "actualovertimecost",
                                    "actualovertimework",
                                    "actualstart",
                                    "actualwork",
                                    "acwp",
                                    "baselinecost",
                                    "baselinefinish",
                                    "baselinestart",
                                    "baselinework",
                                    "bcwp",
                                    "bcws",
                                    "confirmed",
                                    "cost",
                                    "costvariance",
                                    "cv",
                                    "deadline",
                                    "eac",
                                    "earnedvaluemethod",
                                    "estimated",
                                    "finish",
                                    "hyperlink",
                                    "hyperlinkaddress",
                                    "hyperlinkhref",
                                    "hyperlinksubaddress",
                                    "levelingdelay",
                                    "linkedfields",
                                    "overallocated",
                                    "overtimecost",
                                    "overtimework",
                                    "project",
                                    "recurring",
                                    "regularwork",
                                    "remainingcost",
                                    "remainingovertimecost",
                                    "remainingovertimework",
                                    "remainingwork",
                                    "spi",
                                    "start",
                                    "startslack",
                                    "startvariance",
                                    "statusindicator",
                                    "sv",
                                    "sv%",
                                    "svpercent",
                                    "taskcalendar",
                                    "tcpi",
                                    "teamstatuspending",
                                    "uniqueid",
                                    "vac",
                                    "work",
                                    "workvariance",
                                    "1001"});
    // Four words times ten baselines give 40 keys. Duration is left out here because the task
    // answers it, further down.
    for (const char* word : {"cost", "finish", "start", "work"})
        family(Source::Assignment, "baseline", 10, word);
    family(Source::Assignment, "cost", 10, "");
    family(Source::Assignment, "date", 10, "");
    // Only duration1 to duration10 are read from the assignment; the plain "duration" key is a
    // different entry and comes from the task.
    family(Source::Assignment, "duration", 10, "");
    family(Source::Assignment, "finish", 10, "");
    family(Source::Assignment, "start", 10, "");
    family(Source::Assignment, "flag", 20, "");
    family(Source::Assignment, "number", 20, "");
    family(Source::Assignment, "outlinecode", 10, "");

    // From the task itself.
    sameAsTask(Source::Task, {"duration", "baselineduration"});
    family(Source::Task, "baseline", 10, "duration");
    family(Source::Task, "text", 30, "");

    // Answers of the assignment's own.
    t["%complete"] = {Source::Assignment, {"percentworkcomplete", C::WholePercentWithSign}};
    // Both spellings of percent complete read the assignment's percentworkcomplete, so on an
    // assignment line they show progress of work.
    t["percentcomplete"] = {Source::Assignment, {"percentworkcomplete", C::WholePercentWithSign}};
    t["id"] = {Source::Assignment, {"taskid", C::AsRead}};
    t["taskid"] = {Source::Assignment, {"taskid", C::AsRead}};
    // The assignment carries its task's name as taskname, so this column needs no task lookup; the
    // same holds for the task ID above.
    t["name"] = {Source::Assignment, {"taskname", C::AsRead}};
    t["resourcenames"] = {Source::Assignment, {"resourcename", C::AsRead}};
    t["notes"] = {Source::Assignment, {"notes", C::AsRead}};
    t["wbs"] = {Source::Wbs, {"wbs", C::AsRead}};

    // Fixed texts.
    t["none"] = {Source::Fixed, {"", C::FixedEmpty}};
    t["assignment"] = {Source::Fixed, {"", C::FixedEmpty}};
    t["assignmentdelay"] = {Source::Fixed, {"", C::FixedBlank}};
    t["assignmentunits"] = {Source::Fixed, {"", C::FixedBlank}};
    // Fields only a task has: "NA" without reading anything. Every key not in this table
    // (the enterprise fields, "totalslack" ...) gives "NA" the same way.
    for (const char* key : {"actualduration",
                            "constraintdate",
                            "constrainttype",
                            "contact",
                            "cpi",
                            "created",
                            "critical",
                            "cv%",
                            "cvpercent",
                            "durationvariance",
                            "earlyfinish",
                            "earlystart",
                            "effortdriven",
                            "externaltask",
                            "finishslack",
                            "finishvariance",
                            "fixedcost",
                            "fixedcostaccrual",
                            "freeslack",
                            "hidebar",
                            "latefinish",
                            "latestart",
                            "levelassignments",
                            "levelindividualassignments",
                            "levelingcansplit",
                            "marked",
                            "milestone",
                            "objects",
                            "outlinelevel",
                            "outlinenumber",
                            "taskoutlinenumber",
                            "physical%complete",
                            "physicalpercentcomplete",
                            "predecessors",
                            "preleveledfinish",
                            "preleveledstart",
                            "priority",
                            "remainingduration",
                            "resourcegroup",
                            "resourceinitials",
                            "resourcephonetics",
                            "responsepending",
                            "resume",
                            "rollup",
                            "status",
                            "stop",
                            "subprojectfile",
                            "successors",
                            "summary",
                            "type",
                            "uniqueidpredecessors",
                            "uniqueidsuccessors",
                            "wbspredecessors",
                            "wbssuccessors"})
        t[key] = {Source::Fixed, {"", C::FixedNA}};
    return t;
}

// The table is built on the first call and then shared unchanged, so references and iterators into
// it stay valid for the rest of the run.
const std::map<std::string, AssignmentRow>& assignmentTable()
{
    static const std::map<std::string, AssignmentRow> table = buildAssignmentTable();
    return table;
}

// Turns one normalised key into its value; result comes back unchanged for a key the table lacks.
// The task is passed as a function, so a caller that must look it up pays for that only when a
// Task row is met.
common::Variant fromRow(Program& p, const std::string& key, const PropertyReader& readAssignment,
                        const std::function<platform::Task&()>& task, common::Variant result)
{
    auto found = assignmentTable().find(key);
    if (found == assignmentTable().end()) return result;
    const AssignmentRow& r = found->second;
    switch (r.source) {
    case Source::Assignment:
    // Fixed rows share this path, but their conversions must not call the reader: the task
    // overload hands them one that throws.
    case Source::Fixed:
        return convertField(p, r.row, readAssignment);
    case Source::Task: {
        // The task is fetched once, before the conversion, so a conversion that reads several
        // properties uses the same object.
        platform::Task& owner = task();
        return convertField(p, r.row, [&](const std::string& property) { return owner.get(property); });
    }
    case Source::Wbs:
        // The IDs come from p.fields and not from the assignment or task at hand, so they must
        // already describe the current line.
        return getwbsstring(p, p.fields.assignmenttaskuniqueid, p.fields.assignmenttaskid);
    }
    return result;
}

// The assignment chain's frame: status text, starting value, normalised key, and the failure path.
// A failed read gives the starting value for this cell only: assignmentmode stays on, so the
// rest of the line is still answered from the assignment and not mixed with the task's values.
template <typename Answer> common::Variant assignmentFrame(Program& p, std::string& fieldname, Answer answer)
{
    p.startup.statustext = "currentrow: " + common::str(static_cast<double>(p.builder.currentrow));
    // Compared before the name is normalised, so only the exact spelling "smartcolumn" starts as
    // an empty Variant; other names start as "NA".
    common::Variant start = fieldname == "smartcolumn" ? common::Variant() : common::Variant("NA");
    common::Variant result = start;
    try {
        // Writes the normalised key back into the caller's string. It must come before answer,
        // whose lambda reads the same string by reference for the table lookup.
        fieldname = normalizefieldname(fieldname);
        result = answer(start);
    } catch (const common::AppError&) {
        result = start;
    }
    p.startup.statustext = "finish";
    return result;
}

// Raises the runtime's error 91 for a missing object. As an AppError it is caught by
// assignmentFrame, or by getwbsstring, which then tries the task ID.
[[noreturn]] void noObject(const char* source)
{
    throw common::AppError(91, "Object variable or With block variable not set", source);
}

} // namespace

common::Variant columnvalueassignmentdata(Program& p, platform::Task& task, std::string& fieldname)
{
    return assignmentFrame(p, fieldname, [&](const common::Variant& start) {
        auto assignments = task.assignments();
        if (!assignments) noObject("assignments");
        long count = common::cint(common::Variant(assignments->count()));
        // Only the current resource's own assignment answers; a task without one shows "NA"
        // rather than another resource's values.
        for (long i = 1; i <= count; ++i) {
            // Items are numbered from 1, and an empty slot is skipped. The first assignment of the
            // current resource answers, even if a later one matches too.
            auto assignment = assignments->Item(i);
            if (!assignment) continue;
            if (assignment->get("resourceID").toDouble() == p.fields.currentresourceid)
                return fromRow(
                    p, fieldname, [&](const std::string& property) { return assignment->get(property); },
                    [&]() -> platform::Task& { return task; }, start);
        }
        // The fixed texts read nothing, so they stand on a line whose task has assignments, none of
        // them the resource's; a task without any assignment gives "NA" throughout.
        auto found = assignmentTable().find(fieldname);
        // Example: when only other resources are assigned, "assignmentunits" still gives its fixed
        // text, while "cost" falls through to the starting value.
        if (count > 0 && found != assignmentTable().end() && found->second.source == Source::Fixed)
            return fromRow(
                p, fieldname,
                [](const std::string& property) -> common::Variant { noObject(property.c_str()); },
                [&]() -> platform::Task& { return task; }, start);
        return start;
    });
}

common::Variant columnvalueassignmentdata(Program& p, platform::Assignment& assignment,
                                          std::string& fieldname)
{
    return assignmentFrame(p, fieldname, [&](const common::Variant& start) {
        std::shared_ptr<platform::Task> owner;
        auto task = [&]() -> platform::Task& {
            // Looked up at most once per call. The shared pointer lives outside this lambda, so
            // the reference it returns stays valid until fromRow is done.
            if (!owner) {
                if (!p.builder.objproject) noObject("objproject");
                owner = p.builder.objproject->tasks()->UniqueID(common::clng(assignment.get("taskuniqueid")));
                if (!owner) noObject("tasks");
            }
            return *owner;
        };
        return fromRow(
            p, fieldname, [&](const std::string& property) { return assignment.get(property); }, task, start);
    });
}

// Builds a fresh map on each call from the same table that answers the cells, so the two cannot
// drift apart. For example, "name" gives taskname with fromAssignment true, and "text1" gives the
// task table's property with false.
std::map<std::string, AssignmentRead> assignmentreads()
{
    std::map<std::string, AssignmentRead> reads;
    for (const auto& [key, row] : assignmentTable())
        if (row.source == Source::Assignment || row.source == Source::Task)
            reads[key] = AssignmentRead{row.row.property, row.source == Source::Assignment};
    return reads;
}

common::Variant getwbsstring(Program& p, std::int32_t uniqueid, std::int32_t taskid)
{
    // Lookup by task ID, used both as the direct route and as the fallback.
    auto byId = [&]() {
        if (!p.builder.objproject) noObject("objproject");
        auto task = p.builder.objproject->tasks()->Item(taskid);
        if (!task) noObject("tasks");
        return task->get("wbs");
    };
    try {
        // A unique ID of 0 is accepted; only negative ones go straight to the task ID. If this
        // direct lookup fails, the catch below repeats it, and the second failure leaves the
        // function.
        if (uniqueid < 0 || p.builder.msprojectversion < 10) return byId();
        if (!p.builder.objproject) noObject("objproject");
        auto task = p.builder.objproject->tasks()->UniqueID(uniqueid);
        if (!task) noObject("tasks");
        return task->get("wbs");
    } catch (const common::AppError&) {
        // Runs outside the try block, so an error here reaches the caller; within the field chain,
        // assignmentFrame then supplies the starting value.
        return byId();
    }
}

} // namespace fieldvalues
