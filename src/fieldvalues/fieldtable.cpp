/*
 * Maps each task field key to the property to read and the conversion to apply. The ordered table
 * is filled once, from numbered families, single fields read under their own name, and fields that
 * read another property. Lookups go through a hashed index whose entries point into that table, so
 * the table must stay unchanged once it is built. A key that has no row gives a null pointer, and
 * the caller decides what to show for it.
 */
#include "fieldvalues/fieldtable.h"

#include <initializer_list>
#include <string_view>
#include <unordered_map>

namespace fieldvalues {

// Adds one row for each number from first to last inclusive, with the key doubling as the property
// name: "baseline", 1, 10 and "cost" give "baseline1cost" to "baseline10cost". If first is above
// last nothing is added. It stands outside the unnamed namespace, so it can be linked from other
// sources.
void addNumberedFamily(std::map<std::string, FieldRow>& table, const std::string& prefix, int first, int last,
                       const std::string& suffix, Conversion conversion)
{
    for (int n = first; n <= last; ++n) {
        std::string key = prefix + std::to_string(n) + suffix;
        // Replaces any row the key already has, so the order of calls matters if ranges ever
        // overlap.
        table[key] = FieldRow{key, conversion};
    }
}

namespace {

using C = Conversion;

// For fields whose key is also their property name. The views need to live only for the call,
// because the table stores its own copies of the text.
void addKeys(std::map<std::string, FieldRow>& table, std::initializer_list<std::string_view> keys,
             Conversion conversion)
{
    for (auto key : keys)
        table[std::string(key)] = FieldRow{std::string(key), conversion};
}

// Keys are in the lower-case, blank-free form that normalizefieldname makes, because the lookup
// compares them exactly. Groups are by conversion: adding a field means choosing the one that fits
// the raw value, since AsRead passes it on untouched.
std::map<std::string, FieldRow> buildTaskFieldTable()
{
    std::map<std::string, FieldRow> t;

    // Numbered families. The unnumbered baseline is baseline 0 of the same family.
    const std::pair<const char*, Conversion> baselineWords[] = {{"cost", C::AsRead},
                                                                {"duration", C::DurationText},
                                                                {"finish", C::BaselineFinishText},
                                                                {"start", C::DateText},
                                                                {"work", C::WorkText}};
    for (auto [word, conversion] : baselineWords) {
        // The joined string is a temporary, but it lives until the call ends, by which time
        // addKeys has copied it.
        addKeys(t, {std::string("baseline") + word}, conversion);
        addNumberedFamily(t, "baseline", 1, 10, word, conversion);
    }
    // Costs are passed on as numbers; the column's format adds the currency.
    addNumberedFamily(t, "cost", 1, 10, "", C::AsRead);
    addNumberedFamily(t, "date", 1, 10, "", C::DateText);
    addNumberedFamily(t, "finish", 1, 10, "", C::DateText);
    addNumberedFamily(t, "start", 1, 10, "", C::DateText);
    // Durations are read as minutes, so they need the conversion to show in the plan's units.
    addNumberedFamily(t, "duration", 1, 10, "", C::DurationText);
    addNumberedFamily(t, "flag", 1, 20, "", C::AsRead);
    addNumberedFamily(t, "number", 1, 20, "", C::AsRead);
    addNumberedFamily(t, "text", 1, 30, "", C::AsRead);
    addNumberedFamily(t, "outlinecode", 1, 10, "", C::AsRead);
    addNumberedFamily(t, "enterprisecost", 1, 10, "", C::AsRead);
    addNumberedFamily(t, "enterpriseflag", 1, 10, "", C::AsRead);
    addNumberedFamily(t, "enterprisenumber", 1, 30, "", C::AsRead);
    addNumberedFamily(t, "enterprisetext", 1, 40, "", C::AsRead);
    addNumberedFamily(t, "enterprisedate", 1, 10, "", C::DateText);
    addNumberedFamily(t, "enterpriseduration", 1, 10, "", C::DurationText);
    // Project-level enterprise dates and durations are dates and minutes like any other:
    // shown raw they would read as serial numbers and minute counts.
    addNumberedFamily(t, "enterpriseprojectdate", 1, 30, "", C::DateText);
    addNumberedFamily(t, "enterpriseprojectduration", 1, 10, "", C::DurationText);
    addNumberedFamily(t, "enterpriseprojectflag", 1, 20, "", C::AsRead);
    addNumberedFamily(t, "enterpriseprojectnumber", 1, 40, "", C::AsRead);
    addNumberedFamily(t, "enterpriseprojectoutlinecode", 1, 30, "", C::AsRead);
    addNumberedFamily(t, "enterpriseprojecttext", 1, 40, "", C::AsRead);
    // Fields the wizard's field list offers beyond the families above; without rows they
    // would fill their columns with "NA".
    addNumberedFamily(t, "enterprisedate", 11, 30, "", C::DateText);
    // Continues the flags 1 to 10 added above, so this family runs to 20 in all; the dates just
    // before continue theirs in the same way to 30.
    addNumberedFamily(t, "enterpriseflag", 11, 20, "", C::AsRead);
    addNumberedFamily(t, "enterpriseoutlinecode", 1, 30, "", C::AsRead);
    addNumberedFamily(t, "enterpriseprojectcost", 1, 10, "", C::AsRead);
    // The suffix makes these separate fields: "duration3" is minutes turned into text, while
    // "duration3estimated" is handed over as read.
    addNumberedFamily(t, "duration", 1, 10, "estimated", C::AsRead);
    // ... and the deliverable dates the date field list offers for date symbols.
    addKeys(
        t, {"deliverablestart", "deliverablefinish", "baselinedeliverablestart", "baselinedeliverablefinish"},
        C::DateText);
    // The number goes between the two words, as in "baseline4deliverablestart"; the unnumbered
    // pair is in the list above.
    addNumberedFamily(t, "baseline", 1, 10, "deliverablestart", C::DateText);
    addNumberedFamily(t, "baseline", 1, 10, "deliverablefinish", C::DateText);

    // Single fields read under their own name.
    addKeys(t,
            {"actualcost",
             "actualovertimecost",
             "acwp",
             "bcwp",
             "bcws",
             "confirmed",
             "contact",
             "cost",
             "costvariance",
             "created",
             "critical",
             "cv",
             "eac",
             "earnedvaluemethod",
             "effortdriven",
             "estimated",
             "externaltask",
             "fixedcost",
             "hidebar",
             "hyperlink",
             "hyperlinkaddress",
             "hyperlinkhref",
             "hyperlinksubaddress",
             "id",
             "levelingcansplit",
             "levelingdelay",
             "linkedfields",
             "marked",
             "milestone",
             "name",
             "objects",
             "outlinelevel",
             "outlinenumber",
             "overallocated",
             "overtimecost",
             "predecessors",
             "priority",
             "project",
             "recurring",
             "remainingcost",
             "remainingovertimecost",
             "resourcegroup",
             "resourceinitials",
             "resourcenames",
             "resourcephonetics",
             "responsepending",
             "resume",
             "rollup",
             "statusindicator",
             "stop",
             "successors",
             "summary",
             "sv",
             "taskcalendar",
             "tcpi",
             "teamstatuspending",
             "uniqueid",
             "uniqueidpredecessors",
             "uniqueidsuccessors",
             "vac",
             "wbs",
             "wbspredecessors",
             "wbssuccessors",
             "levelindividualassignments"},
            C::AsRead);
    // Dates under their own names. "baselinefinish" is not here, because its conversion can switch
    // to the short date format.
    addKeys(t,
            {"actualfinish", "actualstart", "constraintdate", "deadline", "earlyfinish", "earlystart",
             "finish", "latefinish", "latestart", "preleveledfinish", "preleveledstart", "start"},
            C::DateText);
    // Slack and variance fields are spans of time even where the name starts with "start" or
    // "finish", so they belong here and not among the dates.
    addKeys(t,
            {"actualduration", "duration", "durationvariance", "finishslack", "finishvariance", "freeslack",
             "remainingduration", "startslack", "startvariance", "totalslack"},
            C::DurationText);
    // Also minutes, but written in the plan's work units, which can differ from its duration
    // units.
    addKeys(t,
            {"actualovertimework", "actualwork", "overtimework", "regularwork", "remainingovertimework",
             "remainingwork", "work", "workvariance"},
            C::WorkText);
    // This spelling gives the bare whole number; "%complete" below reads the same property and
    // adds the sign.
    addKeys(t, {"percentcomplete"}, C::WholePercent);
    addKeys(t, {"cpi", "spi"}, C::TwoDecimals); // the performance indices read as ratios
    // From here to the accrual row the property holds a number code, which is replaced by a word;
    // each field has its own conversion because each has its own word table.
    addKeys(t, {"constrainttype"}, C::ConstraintTypeText);
    addKeys(t, {"type"}, C::TaskTypeText);
    addKeys(t, {"status"}, C::StatusText);
    addKeys(t, {"fixedcostaccrual"}, C::AccrualText);
    // A task has no single assignment to answer for, so these rows give fixed texts without
    // reading it: an empty text here, one blank for the next two.
    addKeys(t, {"assignment"}, C::FixedEmpty);
    addKeys(t, {"assignmentdelay", "assignmentunits"}, C::FixedBlank);
    // Has a conversion of its own so that the task chain can recognise it and stop asking for
    // notes after one failed read.
    addKeys(t, {"notes"}, C::Notes);

    // Single fields that read another property.
    const std::tuple<const char*, const char*, Conversion> renamed[] = {
        {"taskid", "id", C::AsRead},
        {"levelassignments", "levelindividualassignments", C::AsRead},
        {"taskoutlinenumber", "Outlinenumber", C::AsRead},
        {"subprojectfile", "subproject", C::AsRead},
        {"sv%", "SVPercent", C::AsRead},
        {"svpercent", "SVPercent", C::AsRead},
        {"%complete", "percentcomplete", C::WholePercentWithSign},
        {"%workcomplete", "percentworkcomplete", C::WholePercentWithSign},
        {"percentworkcomplete", "percentworkcomplete", C::WholePercentWithSign},
        {"cv%", "CVpercent", C::WholePercentWithSign},
        {"cvpercent", "CVpercent", C::WholePercentWithSign},
        {"physical%complete", "physicalpercentcomplete", C::WholePercentWithSign},
        {"physicalpercentcomplete", "physicalpercentcomplete", C::WholePercentWithSign},
        {"1001", "Finish", C::DaysToBaselineFinish},
    };
    // Here the key and the property differ, so several spellings can share one property: "cv%" and
    // "cvpercent" both read "CVpercent". The property named for "1001" is not used, since its
    // conversion reads the two dates it needs by itself.
    for (auto [key, property, conversion] : renamed)
        t[key] = FieldRow{property, conversion};
    return t;
}

} // namespace

const std::map<std::string, FieldRow>& taskFieldTable()
{
    // Built on the first call and constant for the rest of the run, which lets callers keep
    // pointers to its rows.
    static const std::map<std::string, FieldRow> table = buildTaskFieldTable();
    return table;
}

// The key must already be in key form, as no normalising is done here. The returned pointer
// belongs to the table and must not be deleted; it is null when there is no such field.
const FieldRow* findTaskField(const std::string& key)
{
    // Asked for every cell of every line: hashed, not a walk down the ordered table of hundreds.
    static const std::unordered_map<std::string_view, const FieldRow*> byKey = [] {
        std::unordered_map<std::string_view, const FieldRow*> index;
        // Bound by reference on purpose: the index stores a view of the name and the address of
        // the row, and a copied pair would leave both dangling after each turn. Entries of a
        // std::map do not move, so they stay valid.
        for (const auto& [name, row] : taskFieldTable())
            index.emplace(name, &row);
        return index;
    }();
    // The string converts to a view, so a lookup makes no copy of the key.
    auto found = byKey.find(key);
    return found == byKey.end() ? nullptr : found->second;
}

} // namespace fieldvalues
