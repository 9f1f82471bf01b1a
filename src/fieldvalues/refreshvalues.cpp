/*
 * Answers what a task field shows by looking its key up in one table. taskfieldvalue brings the
 * name to key form, finds the row, has convertField turn the task's property into text and passes
 * that text to formatcolumnvalue for percent signs and currency. Most rows are copied from
 * taskFieldTable, and the rest are written here where the refresh answers in its own way.
 * taskfieldvalueholds consults the same table, so both functions agree on which keys are known.
 */
#include "fieldvalues/refreshvalues.h"

#include "common/errors.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/conversions.h"
#include "fieldvalues/fieldtable.h"
#include "fieldvalues/formatting.h"
#include "platform/msproject.h"
#include "program/program.h"

#include <initializer_list>
#include <map>
#include <string_view>

namespace fieldvalues {

namespace {

struct RefreshRow {
    FieldRow row;
    bool guarded; // only plans of version 10 on have the field
};

using C = Conversion;

// Rows are stored with operator[], so a key entered twice keeps the row entered last; a row meant
// to replace a copied one has to come after it.
std::map<std::string, RefreshRow> buildRefreshTable()
{
    std::map<std::string, RefreshRow> t;
    const auto& taskTable = taskFieldTable();
    auto sameAsTask = [&](bool guarded, std::initializer_list<std::string_view> keys) {
        // at() throws std::out_of_range for a key the task table lacks, and taskfieldvalue catches
        // only AppError, so a key listed here must also be in taskFieldTable.
        for (auto key : keys)
            t[std::string(key)] = RefreshRow{taskTable.at(std::string(key)), guarded};
    };
    // Numbering starts at 1: prefix "baseline", last 10 and suffix "cost" give "baseline1cost" to
    // "baseline10cost". The plain "baselinecost" is outside the family and is listed by itself.
    auto family = [&](bool guarded, const std::string& prefix, int last, const std::string& suffix) {
        for (int n = 1; n <= last; ++n) {
            std::string key = prefix + std::to_string(n) + suffix;
            t[key] = RefreshRow{taskTable.at(key), guarded};
        }
    };

    // As the build reads them.
    sameAsTask(false, {"%complete",
                       "%workcomplete",
                       "percentworkcomplete",
                       "actualcost",
                       "actualduration",
                       "actualfinish",
                       "actualovertimecost",
                       "actualovertimework",
                       "actualstart",
                       "actualwork",
                       "acwp",
                       "baselinecost",
                       "baselineduration",
                       "baselinestart",
                       "baselinework",
                       "bcwp",
                       "bcws",
                       "confirmed",
                       "constraintdate",
                       "cost",
                       "costvariance",
                       "critical",
                       "cv",
                       "duration",
                       "durationvariance",
                       "earlyfinish",
                       "earlystart",
                       "effortdriven",
                       "externaltask",
                       "finish",
                       "finishvariance",
                       "fixedcost",
                       "freeslack",
                       "hyperlink",
                       "hyperlinkaddress",
                       "hyperlinkhref",
                       "hyperlinksubaddress",
                       "id",
                       "latefinish",
                       "latestart",
                       "name",
                       "objects",
                       "outlinelevel",
                       "overallocated",
                       "overtimecost",
                       "overtimework",
                       "predecessors",
                       "preleveledfinish",
                       "preleveledstart",
                       "priority",
                       "project",
                       "regularwork",
                       "remainingcost",
                       "remainingduration",
                       "remainingovertimecost",
                       "remainingovertimework",
                       "remainingwork",
                       "resourcegroup",
                       "resourceinitials",
                       "resourcenames",
                       "resume",
                       "start",
                       "startvariance",
                       "stop",
                       "successors",
                       "sv",
                       "totalslack",
                       "uniqueid",
                       "uniqueidpredecessors",
                       "uniqueidsuccessors",
                       "wbs",
                       "work",
                       "workvariance"});
    family(false, "cost", 10, "");
    family(false, "date", 10, "");
    family(false, "duration", 10, "");
    family(false, "finish", 10, "");
    family(false, "start", 10, "");
    family(false, "flag", 20, "");
    family(false, "number", 20, "");
    family(false, "text", 30, "");

    // As the build reads them, for plans of version 10 on.
    sameAsTask(true, {"created", "cv%", "cvpercent", "deadline", "eac", "earnedvaluemethod", "estimated",
                      "finishslack", "outlinenumber", "physical%complete", "physicalpercentcomplete", "spi",
                      "startslack", "sv%", "tcpi", "vac", "wbspredecessors", "wbssuccessors"});
    for (const char* word : {"cost", "duration", "start", "work"})
        family(true, "baseline", 10, word);
    family(true, "outlinecode", 10, "");

    // The refresh's own answers.
    t["percentcomplete"] = {{"percentcomplete", C::WholePercentWithSign}, false};
    // Baseline finishes always in the long date format: the refresh has no short-date chart.
    t["baselinefinish"] = {{"baselinefinish", C::DateText}, false};
    // The property carries the same name as the key, for example "baseline3finish". Unlike the
    // plain "baselinefinish", these rows are guarded.
    for (int n = 1; n <= 10; ++n) {
        std::string key = "baseline" + std::to_string(n) + "finish";
        t[key] = {{key, C::DateText}, true};
    }
    t["cpi"] = {{"CPI", C::AsRead}, true};
    t["constrainttype"] = {{"ConstraintType", C::ConstraintTypeText}, false};
    t["type"] = {{"Type", C::TaskTypeText}, false};
    t["status"] = {{"Status", C::StatusText}, true};
    t["fixedcostaccrual"] = {{"fixedcostaccrual", C::AccrualText}, false};
    // Two keys read one property, so a column asked for under either name shows the same flag.
    t["levelassignments"] = {{"levelindividualassignments", C::FlagTrueFalse}, false};
    t["levelindividualassignments"] = {{"levelindividualassignments", C::FlagTrueFalse}, false};
    for (const char* key : {"levelingcansplit", "linkedfields", "marked", "milestone"})
        t[key] = {{key, C::FlagTrueFalse}, false};
    t["summary"] = {{"Summary", C::FlagTrueFalse}, false};
    // The flag word, as the build's cell shows the flag.
    t["hidebar"] = {{"hidebar", C::FlagTrueFalse}, false};
    t["responsepending"] = {{"responsepending", C::FlagYesNo}, false};
    t["rollup"] = {{"rollup", C::FlagYesNo}, false};
    t["levelingdelay"] = {{"LevelingDelay", C::AsRead}, false};
    t["resourcetype"] = {{"resourcetype", C::AsRead}, false};
    // Fixed answers read nothing from the task, so the property name is left empty.
    for (const char* key : {"contact", "resourcephonetics"})
        t[key] = {{"", C::FixedNA}, false};
    // These keys count as known although they show nothing: taskfieldvalueholds is true for them,
    // and "notes" does not go through the Notes conversion.
    for (const char* key :
         {"assignment", "assignmentdelay", "assignmentunits", "indicators", "notes", "teamstatuspending"})
        t[key] = {{"", C::FixedEmpty}, false};
    for (const char* key : {"recurring", "statusindicator", "subprojectfile", "taskcalendar"})
        t[key] = {{"", C::FixedEmpty}, true};
    return t;
}

const std::map<std::string, RefreshRow>& refreshTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost only the lookup.
    static const std::map<std::string, RefreshRow> table = buildRefreshTable();
    return table;
}

} // namespace

// The key is looked up as given, without normalizing, so it must already be in key form. The
// plan's version plays no part: "eac" is held even when taskfieldvalue answers "" for a plan below
// version 10.
bool taskfieldvalueholds(const std::string& fieldkey)
{
    return refreshTable().count(fieldkey) > 0;
}

common::Variant taskfieldvalue(Program& p, std::string& fieldname, platform::Task& task)
{
    // The table is keyed by the normalized form, so this has to precede the lookup. It stands
    // outside the try: an error raised here reaches the caller.
    fieldname = normalizefieldname(fieldname);
    common::Variant result = "";
    try {
        auto found = refreshTable().find(fieldname);
        if (found != refreshTable().end()) {
            // Leaves before the property is read and before formatting. formatcurrencyvalue turns
            // an empty text into zero money, so going on with "" for "eac" on a version 9 plan
            // would show an amount such as "$0.00" instead of nothing.
            if (found->second.guarded && p.builder.msprojectversion < 10) return "";
            // The read is handed over as a function, so a fixed conversion can answer without
            // asking the task for anything.
            result = convertField(
                p, found->second.row, [&](const std::string& property) { return task.get(property); },
                CodeWords::Refresh);
        }
        // A key without a row arrives with "" and stays empty, because every key isCostKey accepts
        // has a row; a cost key added there alone would show zero money. A percent field gains a
        // "%" and a doubled sign is folded, so " 50%" from "percentcomplete" stays " 50%".
        return formatcolumnvalue(p, result.toText(), fieldname);
    } catch (const common::AppError&) {
        // An AppError from the read, the conversion or the formatting becomes an empty text;
        // exceptions of other types pass through to the caller.
        return "";
    }
}

} // namespace fieldvalues
