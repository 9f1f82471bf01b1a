// Value sets (named series of values by period) and the data graphs that show them.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace platform::drayline {

namespace {

// A name without the blanks around it, as common::trim leaves it, without a copy: a set is found by
// name for every value written and read.
std::string_view trimmed(std::string_view name)
{
    // Only spaces are stripped, so a tab counts as part of the name. The result points into the
    // caller's text and must not outlive it. For "  Plan " the first kept place is 2 and the last
    // 5, giving 4 characters.
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool sameName(std::string_view a, std::string_view b)
{
    return common::iequals(trimmed(a), trimmed(b));
}

} // namespace

// Slots run from 1 to kValueSetSlots; a number outside that gives nullptr even with `create`, so
// callers test the result. A set with slot 0 is reached by name alone. Don't hold the pointer
// across a call that may create a slot, as that inserts into the same container.
ValueSet* ChartEngine::valueSetBySlot(int slot, bool create)
{
    if (slot < 1 || slot > kValueSetSlots) return nullptr;
    for (auto& set : doc().valueSets)
        if (set.slot == slot) return &set;
    if (!create) return nullptr;
    // With slots 1 and 3 followed by a named set, slot 2 goes in before 3, and slot 5 before the
    // named set.
    ValueSet set;
    set.slot = slot;
    // Slots stay in number order ahead of the named sets beyond them.
    auto at = std::find_if(doc().valueSets.begin(), doc().valueSets.end(),
                           [slot](const ValueSet& s) { return s.slot == 0 || s.slot > slot; });
    // The address is that of the stored element, not of the local copy, which ends with this call.
    return &*doc().valueSets.insert(at, set);
}

// The first set whose trimmed name matches wins, so of two sets with one name the later is never
// found here.
ValueSet* ChartEngine::valueSetByName(const std::string& name)
{
    const std::string_view wanted = trimmed(name);
    // A blank name matches nothing, which keeps slots that have no name yet from being picked up.
    if (wanted.empty()) return nullptr;
    for (auto& set : doc().valueSets)
        if (!set.name.empty() && common::iequals(trimmed(set.name), wanted)) return &set;
    return nullptr;
}

// The same search for callers that only look: it goes through reading() where the other goes
// through doc().
const ValueSet* ChartEngine::valueSetByName(const std::string& name) const
{
    const std::string_view wanted = trimmed(name);
    if (wanted.empty()) return nullptr;
    for (const auto& set : reading().valueSets)
        if (!set.name.empty() && common::iequals(trimmed(set.name), wanted)) return &set;
    return nullptr;
}

// Graphs count from 1 and are stored from 0; a number out of range is ignored without an error.
void ChartEngine::setdatagraphproperty(int graph, const std::string& name, const Variant& value)
{
    if (graph < 1 || graph > kGraphs) return;
    DataGraph& g = doc().graphs[static_cast<size_t>(graph - 1)];
    const std::string_view key = propertyKey(name);
    if (key == "includevalueset") {
        const std::string setName = value.toText();
        const ValueSet* set = valueSetByName(setName);
        if (!set)
            throw common::AppError(common::err::subscriptOutOfRange,
                                   "ValueSet: " + setName + " does not exist on this chart", "drayline");
        // The graph keeps the set's own spelling of its name, once, and no pointer to the set. A
        // set that is cleared and then given the same name therefore shows on the graph again.
        if (std::none_of(g.sets.begin(), g.sets.end(),
                         [&](const std::string& s) { return sameName(s, set->name); }))
            g.sets.push_back(set->name);
    } else if (key == "clearvaluesets") {
        g.sets.clear();
    } else if (key == "height") {
        // A negative height becomes 0.
        g.height = std::max(0.0, numberOf(value, name));
    } else if (key == "showgraph" || key == "visible") {
        g.show = onOff(value);
    } else if (key == "plotinschedulearea") {
        g.inSchedule = onOff(value);
    } else if (key == "linebar") {
        g.lineBar = common::lcase(common::trim(value.toText()));
    } else if (key == "lowy") {
        g.lowY = numberOf(value, name);
    } else if (key == "incy") {
        g.incY = numberOf(value, name);
    } else if (key == "highy") {
        g.highY = numberOf(value, name);
    } else {
        // A property not handled above is kept under the name as given, which is how
        // getdatagraphproperty looks it up.
        g.extra.set(name, value);
    }
}

Variant ChartEngine::getdatagraphproperty(int graph, const std::string& name)
{
    if (graph < 1 || graph > kGraphs) return Variant(std::string());
    const DataGraph& g = reading().graphs[static_cast<size_t>(graph - 1)];
    const std::string_view key = propertyKey(name);
    // The two flags read back in different forms: this one as 1 or 0, plotinschedulearea as "on"
    // or "off".
    if (key == "showgraph" || key == "visible") return Variant(g.show ? 1 : 0);
    if (key == "height") return numberVariant(g.height);
    if (key == "plotinschedulearea") return Variant(g.inSchedule ? "on" : "off");
    if (key == "linebar") return Variant(g.lineBar);
    if (key == "lowy") return numberVariant(g.lowY);
    if (key == "incy") return numberVariant(g.incY);
    if (key == "highy") return numberVariant(g.highY);
    if (const Variant* stored = g.extra.find(name)) return *stored;
    return Variant(std::string());
}

void ChartEngine::clearvaluesetbynumber(int slot)
{
    if (ValueSet* set = valueSetBySlot(slot, false)) {
        *set = ValueSet{};
        // Resetting the set wipes its slot too; without this line valueSetBySlot would no longer
        // find it and the slot order would break.
        set->slot = slot;
    }
}

void ChartEngine::clearvalueset(int slot)
{
    // The earned-value slots are cleared to be named and filled again: they keep the template's
    // line colour, so that the curves stay apart.
    const ValueSet* set = valueSetBySlot(slot, false);
    // The colour is copied out first because the clearing overwrites the set it stands in. The 0
    // is never stored: with no set before, none is found afterwards either.
    const Rgb colour = set ? set->lineColor : 0;
    clearvaluesetbynumber(slot);
    if (ValueSet* cleared = valueSetBySlot(slot, false)) cleared->lineColor = colour;
}

void ChartEngine::Setvaluesetname(int slot, const std::string& name)
{
    if (ValueSet* set = valueSetBySlot(slot, true)) set->name = name;
}

void ChartEngine::setvaluesetproperty(const Variant& slotOrName, const std::string& name,
                                      const Variant& value)
{
    ValueSet* set = nullptr;
    // Numeric text counts as a slot, so "3" and 3 reach the same set, made if need be. A name
    // never makes a set: an unknown one leaves the call without effect.
    if (slotOrName.isNumber() || (slotOrName.isText() && common::isNumeric(slotOrName.text())))
        set = valueSetBySlot(common::clng(slotOrName), true);
    else
        set = valueSetByName(slotOrName.toText());
    if (!set) return;
    const std::string_view key = propertyKey(name);
    if (key == "type") {
        set->type = wholeOf(value, name);
    } else if (key == "type3column") {
        set->type3Column = wholeOf(value, name);
    } else if (key == "linecolor") {
        set->lineColor = colourOf(value, name);
    } else if (key == "show") {
        // One flag per call: "CurrencyOn", "numericOff" ...
        std::string flag = common::lcase(common::trim(value.toText()));
        bool on = true;
        // "numericOff" is stored as "numeric" with false. The length tests keep a bare "on" or
        // "off" from being cut down to an empty flag name.
        if (flag.size() > 3 && flag.ends_with("off")) {
            on = false;
            flag.resize(flag.size() - 3);
        } else if (flag.size() > 2 && flag.ends_with("on")) {
            flag.resize(flag.size() - 2);
        }
        set->show[flag] = on;
    } else {
        set->extra.set(name, value);
    }
}

void ChartEngine::SetglobalValueSetValue(const std::string& name, const Variant& date, double value)
{
    const DateTime when = dateIn(date, true);
    // Dates with the same period start share one value and the last write stays. For an unknown
    // name the value is dropped.
    if (ValueSet* set = valueSetByName(name)) set->values[periodStart(when)] = value;
}

Variant ChartEngine::getglobalvaluesetvalue(const std::string& name, const Variant& date)
{
    const DateTime when = dateIn(date, true);
    const ValueSet* set = std::as_const(*this).valueSetByName(name);
    if (!set) return Variant(0.0);
    auto it = set->values.find(periodStart(when));
    // A missing set and a period without a value both read as 0, so a caller cannot tell them from
    // a stored 0.
    return Variant(it == set->values.end() ? 0.0 : it->second);
}

void ChartEngine::resetvaluesetdatesandvalues(const std::string& name)
{
    // Only the values go; the set's name, slot and properties stay.
    if (ValueSet* set = valueSetByName(name)) set->values.clear();
}

Variant ChartEngine::getfirstweeklyvaluesetdate()
{
    // The first day of the week (from the week start day) that holds the chart's start.
    const DateTime base = common::startOfDay(reading().start     ? *reading().start
                                             : reading().current ? *reading().current
                                                                 : dateIn(getcurrentdate()));
    // Adding 7 before the remainder keeps the step back between 0 and 6: with weekday 1 and a week
    // starting on 2, (1 - 2 + 7) % 7 goes back 6 days. A week start outside 1 to 7 is taken as the
    // nearer limit.
    const int back = (common::weekdayOf(base) - std::clamp(reading().work.weekStart, 1, 7) + 7) % 7;
    return Variant(dateOut(common::addDays(base, -back)));
}

void ChartEngine::setvaluesetdatealignment(const std::string& alignment)
{
    const std::string unit = common::lcase(common::trim(alignment));
    // Any other word leaves the alignment as it was. Values already stored are not moved to new
    // periods.
    if (unit == "daily" || unit == "weekly" || unit == "monthly" || unit == "quarterly" || unit == "yearly")
        doc().valueSetAlignment = unit;
}

std::vector<platform::ValueSetEntry> ChartEngine::getvaluesets()
{
    std::vector<platform::ValueSetEntry> sets;
    for (const ValueSet& set : reading().valueSets) {
        if (common::trim(set.name).empty()) continue;
        platform::ValueSetEntry entry{set.slot, set.name, 0};
        // The loop stops at the first graph that lists the set: one on graphs 2 and 3 reports 2,
        // and one on no graph keeps 0.
        for (int graph = 1; graph <= kGraphs && entry.graph == 0; ++graph) {
            const auto& shown = reading().graphs[static_cast<size_t>(graph - 1)].sets;
            if (std::any_of(shown.begin(), shown.end(),
                            [&](const std::string& s) { return sameName(s, set.name); }))
                entry.graph = graph;
        }
        sets.push_back(std::move(entry));
    }
    return sets;
}

} // namespace platform::drayline
