/*
 * Reads and changes the fields of a plan's tasks, resources and assignments, addressed by field
 * key. A read looks first among the values written to the row, then follows the field's source: a
 * computed rule, an element of the plan file, or an empty value of the right kind. setTaskValue
 * converts a value to the field's kind and stores it in the row's written values, so later reads
 * and the figures worked out through them follow it. Outline levels are kept apart, in the task
 * itself, and a change of level goes through rebuildOutline or placeLastRow so that parents,
 * children and outline numbers agree.
 */
#include "platform/planfile/plandocument.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/planfile/application.h"
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace platform::planfile {

namespace {

// Indexed by a link's type, so the order is fixed and a type has to lie between 0 and 3. Type 1,
// FS, is the one linkText leaves unsaid when there is no lag.
const char* const linkTypeCodes[] = {"FF", "FS", "SF", "SS"};

// The value a field has in an element (or, for a custom field, in the object's extended values);
// nullopt when the file does not hold it.
std::optional<Variant> fileValue(pugi::xml_node node, const FieldInfo& info,
                                 const std::vector<std::pair<std::string, pugi::xml_node>>* extended)
{
    switch (info.source) {
    case Source::Element:
    case Source::Baseline: {
        pugi::xml_node child = elementOf(node, info);
        if (!child) return std::nullopt;
        return valueOf(info.kind, child.child_value());
    }
    // For a custom field, info.element is the key to look for among the extended values, and the
    // first entry with that key answers. A null list means the owner has none to offer.
    case Source::Custom:
        if (extended)
            for (const auto& [key, attribute] : *extended)
                if (key == info.element) return valueOf(info.kind, attribute.child_value("Value"));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The file's value of a field held in an element of the owner's own, through the plan's index of
// them; any other through fileValue.
std::optional<Variant> indexedValue(ElementIndex& index, std::size_t at, pugi::xml_node node,
                                    const FieldInfo& info,
                                    const std::vector<std::pair<std::string, pugi::xml_node>>* extended)
{
    // The position and the node must belong to the same object, because the index is asked by
    // position: tasks pass indexOf(row), assignments their own index.
    if (info.source == Source::Element || info.source == Source::Baseline) return index.value(info, at, node);
    return fileValue(node, info, extended);
}

// A child element whose name matches the key, for fields outside the vocabulary that the file holds.
std::optional<Variant> anyChild(pugi::xml_node node, const std::string& key)
{
    // The first matching child in file order answers. Its value stays text, since no field entry
    // gives a kind to convert it to, and an element that is present but empty gives "" rather than
    // nullopt.
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && common::keyOf(child.name()) == key)
            return Variant(std::string(child.child_value()));
    return std::nullopt;
}

// A value that is not a number counts as 0, so a sum or difference over several fields carries on
// past it.
double numberOf(const Variant& value)
{
    if (value.isNumber()) return value.toDouble();
    return 0;
}

// Empty pieces keep their place: "A", "" and "B" joined with "," give "A,,B". No pieces give an
// empty text.
std::string joinPieces(const std::vector<std::string>& pieces, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? separator : "") + pieces[i];
    return text;
}

// The rules of the computed task fields: a column of an earned-value chart asks one of every task,
// and a rule found by comparing its name with each in turn cost more than what it works out.
enum class Rule {
    id,
    uniqueid,
    outlinelevel,
    outlinenumber,
    wbs,
    summary,
    hyperlinkhref,
    project,
    durationvariance,
    costvariance,
    fixedcostaccrual,
    sv,
    svpercent,
    cvpercent,
    cpi,
    spi,
    tcpi,
    eac,
    vac,
    startvariance,
    finishvariance,
    status,
    taskcalendar,
    responsepending,
    confirmed,
    resourcenames,
    resourceinitials,
    resourcegroup,
    resourcephonetics,
    predecessors,
    uniqueidpredecessors,
    wbspredecessors,
    successors,
    uniqueidsuccessors,
    wbssuccessors,
    other
};

// The table is built on the first call and reused afterwards. A new rule needs an entry here as
// well as in the enum; a name without one becomes Rule::other, which computedTask answers with the
// empty value of the field's kind.
Rule ruleOf(const std::string& rule)
{
    static const std::unordered_map<std::string, Rule> rules = {
        {"id", Rule::id},
        {"uniqueid", Rule::uniqueid},
        {"outlinelevel", Rule::outlinelevel},
        {"outlinenumber", Rule::outlinenumber},
        {"wbs", Rule::wbs},
        {"summary", Rule::summary},
        {"hyperlinkhref", Rule::hyperlinkhref},
        {"project", Rule::project},
        {"durationvariance", Rule::durationvariance},
        {"costvariance", Rule::costvariance},
        {"fixedcostaccrual", Rule::fixedcostaccrual},
        {"sv", Rule::sv},
        {"svpercent", Rule::svpercent},
        {"cvpercent", Rule::cvpercent},
        {"cpi", Rule::cpi},
        {"spi", Rule::spi},
        {"tcpi", Rule::tcpi},
        {"eac", Rule::eac},
        {"vac", Rule::vac},
        {"startvariance", Rule::startvariance},
        {"finishvariance", Rule::finishvariance},
        {"status", Rule::status},
        {"taskcalendar", Rule::taskcalendar},
        {"responsepending", Rule::responsepending},
        {"confirmed", Rule::confirmed},
        {"resourcenames", Rule::resourcenames},
        {"resourceinitials", Rule::resourceinitials},
        {"resourcegroup", Rule::resourcegroup},
        {"resourcephonetics", Rule::resourcephonetics},
        {"predecessors", Rule::predecessors},
        {"uniqueidpredecessors", Rule::uniqueidpredecessors},
        {"wbspredecessors", Rule::wbspredecessors},
        {"successors", Rule::successors},
        {"uniqueidsuccessors", Rule::uniqueidsuccessors},
        {"wbssuccessors", Rule::wbssuccessors}};
    const auto found = rules.find(rule);
    return found == rules.end() ? Rule::other : found->second;
}

} // namespace

// Throws on every call, and callers rely on it: setTaskValue, for one, goes on to use the field
// entry it has just found to be null.
void unknownMember(const std::string& name, const char* object)
{
    throw common::AppError(
        common::err::unknownMember,
        std::string("Object doesn't support this property or method: ") + object + "." + name, object);
}

// Gives the key a written task value is stored under. Names that share source, element and
// baseline number get the same key, so a value set through one name is read back through the
// other. Without an entry or an element the field key itself serves. Reads and writes of task
// values both have to go through here, or a written value would not be found again.
std::string writtenKey(const FieldInfo* info, const std::string& key)
{
    if (!info || info->element.empty()) return key;
    return std::to_string(static_cast<int>(info->source)) + ":" + info->element + ":" +
           std::to_string(info->baseline);
}

// Text that cannot be read does not fail: whole numbers and durations become 0, a date becomes the
// text "NA", and a flag other than "1" or "true" is false. The scaled kinds are brought to plain
// units here, so a cost stored as 12345 is answered as 123.45 and callers need no scaling of their
// own.
Variant valueOf(Kind kind, const char* text)
{
    switch (kind) {
    case Kind::Text:
        return Variant(text);
    case Kind::Integer:
        return Variant(wholeNumberText(text).value_or(0));
    case Kind::Percent: {
        // 37.6 stays 37.6, so that a chart reads it as 37 percent, as every percent column shows
        // it, and 0.4 as started; rounded, 0.4 would read as not started.
        const double value = numberText(text);
        if (value == std::floor(value)) return Variant(wholeNumberText(text).value_or(0));
        return Variant(value);
    }
    case Kind::Number:
        return Variant(numberText(text));
    case Kind::Flag:
        return Variant(std::strcmp(text, "1") == 0 || common::iequals(text, "true"));
    case Kind::Date: {
        auto date = parseIsoDate(text);
        return date ? Variant(*date) : Variant("NA");
    }
    case Kind::Duration:
        return Variant(parseDuration(text).value_or(0));
    case Kind::Cost:
        return Variant(numberText(text) / 100);
    case Kind::Tenths:
        return Variant(numberText(text) / 10);
    case Kind::Thousandths:
        return Variant(numberText(text) / 1000);
    }
    return Variant();
}

// Rounds to two decimals by way of whole hundredths: 10.126 becomes 1012.6, then 1013, then 10.13.
// Infinities and NaN are handed back unchanged.
double wholeHundredths(double amount)
{
    if (!std::isfinite(amount)) return amount;
    return std::round(amount * 100) / 100 + 0.0; // + 0.0: no "-0"
}

// The value of a field that has none. A missing date is the text "NA", so callers test isDate()
// before calling date(). Costs and durations take the default branch and come back as a double,
// the kind taskValue requires before it remembers a cost.
Variant emptyOf(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return Variant("");
    case Kind::Integer:
    case Kind::Percent:
        return Variant(0);
    case Kind::Flag:
        return Variant(false);
    case Kind::Date:
        return Variant("NA");
    default:
        return Variant(0.0);
    }
}

// figures_ is moved out of data_, not out of the parameter, which by then has been moved from.
// data_ therefore has to be declared before figures_ in the class, since members are initialized
// in order of declaration.
PlanDocument::PlanDocument(PlanData data, std::weak_ptr<PlanApplication> owner,
                           std::shared_ptr<ServerOptions> options)
    : data_(std::move(data)), owner_(std::move(owner)), options_(std::move(options)),
      figures_(std::move(data_.figures))
{
    // The flag has to be set before taskAt(summaryRow) is first called below, as taskAt would
    // otherwise dereference a summary the file did not hold.
    if (!data_.summary) {
        summarySynthesized_ = true;
        synthesizedSummary_.uid = 0;
        synthesizedSummary_.id = 0;
        synthesizedSummary_.outlineLevel = 0;
    }
    TaskData& summary = taskAt(summaryRow);
    // The summary's children are built afresh from the rows: those that are not blank and have no
    // parent, in row order.
    summary.children.clear();
    for (size_t row = 0; row < data_.tasks.size(); ++row)
        if (!data_.tasks[row].isNull && data_.tasks[row].parent < 0)
            summary.children.push_back(static_cast<long>(row));
    if (!data_.tasks.empty()) taskSelection_ = {0};
    if (!data_.resources.empty()) resourceSelection_ = {0};
}

// summaryRow is a marker that selects the summary, whether it came from the file or was made up
// here; it is not a position in the list. Other rows are checked by at(), which throws
// std::out_of_range.
TaskData& PlanDocument::taskAt(long row)
{
    if (row == summaryRow) return summarySynthesized_ ? synthesizedSummary_ : *data_.summary;
    return data_.tasks.at(static_cast<size_t>(row));
}

// A blank row has no object and gives null, so callers have to test the result. The handle shares
// ownership of the plan, which must itself be held by a shared_ptr for shared_from_this() to work;
// it cannot be called from the constructor.
std::shared_ptr<Task> PlanDocument::taskObject(long row)
{
    if (row != summaryRow && taskAt(row).isNull) return nullptr;
    return std::make_shared<TaskObject>(shared_from_this(), row);
}

std::shared_ptr<Resource> PlanDocument::resourceObject(long row)
{
    if (data_.resources.at(static_cast<size_t>(row)).isNull) return nullptr;
    return std::make_shared<ResourceObject>(shared_from_this(), row);
}

// No test of the index takes place here; one out of range throws later, from the at() in
// assignmentValue, when a field is read.
std::shared_ptr<Assignment> PlanDocument::assignmentObject(long index)
{
    return std::make_shared<AssignmentObject>(shared_from_this(), index);
}

// ---- task fields ----

Variant PlanDocument::taskValue(long row, const std::string& key)
{
    return taskValue(row, key, taskField(key));
}

// The order of the tests decides which value wins. A written value comes before the file and
// before the computed rules, so a program reads back what it set. The field entry may be null, for
// a key outside the vocabulary; that is then looked for among the task's own child elements before
// the key is refused. A caller that already holds the entry saves the look-up by using this
// overload.
Variant PlanDocument::taskValue(long row, const std::string& key, const FieldInfo* info)
{
    TaskData& task = taskAt(row);
    if (!task.written.empty()) { // nothing written: the common case of a build
        auto written = task.written.find(writtenKey(info, key));
        if (written != task.written.end()) return written->second;
    }
    if (!info) {
        if (auto value = anyChild(task.node, key)) return *value;
        unknownMember(key, "Task");
    }
    if (info->source == Source::Empty) return emptyOf(info->kind);
    if (info->source == Source::Computed) return computedTask(row, info->element, info->kind);
    // A cost a summary sums from its subtasks is asked for by every summary above them and by the
    // columns: it is found once per task.
    if (const int slot = info->kind == Kind::Cost ? summedCostSlot(key) : -1; slot >= 0) {
        walkSummedCosts();
        // NaN marks a task whose cost has not been answered yet, so that a true cost of 0 can be
        // remembered as well.
        auto& answers = costAnswers_[static_cast<std::size_t>(slot)];
        const std::size_t at = indexOf(row);
        if (at < answers.size() && !std::isnan(answers[at])) return Variant(answers[at]);
        Variant answer = fileOrWorkedOut(row, key, task, *info, slot);
        if (answer.kind() == Variant::Kind::Double) {
            // The size is tested now, after the answer was found, because finding it can lead back
            // into taskValue for the subtasks and lengthen this same list. Growth goes at once to
            // one place for each row and one for the summary, filled with NaN.
            if (at >= answers.size()) answers.resize(std::max(at + 1, data_.tasks.size() + 1), std::nan(""));
            answers[at] = answer.toDouble();
        }
        return answer;
    }
    return fileOrWorkedOut(row, key, task, *info, -1);
}

// Finds the value of a field that was not written, trying sources in falling order of trust: the
// recorded planned value, the file's element, the totals of a made-up summary, a derived cost, and
// last the empty value. The slot names a summed cost; -1 stands for a field that is not one, which
// skips the tests made by slot.
Variant PlanDocument::fileOrWorkedOut(long row, const std::string& key, TaskData& task,
                                      const FieldInfo& field, int slot)
{
    const FieldInfo* info = &field;
    if (slot == summed::bcws)
        if (auto recorded = recordedBcws(row)) return Variant(*recorded);
    // The file's earned values hold at the date it measured them on; at another they are worked
    // out as the curves are.
    const bool measuredOtherwise =
        (slot == summed::bcwp || slot == summed::bcws || slot == summed::acwp || slot == summed::cv) &&
        statusDateMoved();
    if (!measuredOtherwise)
        if (auto value = indexedValue(taskElements_, indexOf(row), task.node, *info, &task.extended))
            return *value;
    if (row == summaryRow && summarySynthesized_) {
        // A plan file without task 0: the summary answers from the plan and its top-level tasks.
        if (key == "name") return Variant(Title().empty() ? project() : Title());
        if (key == "start") return start();
        if (key == "finish") return Finish();
        // Only the top-level tasks are added, because a summary task's figure stands for its
        // subtasks and adding those too would count them twice. Children at 100.10 and 50.25 give
        // 150.35; the rounding drops what binary fractions leave behind. Baseline durations are
        // left out of this and fall through to the empty value.
        if (info->kind == Kind::Cost || (info->kind == Kind::Duration && info->source == Source::Element)) {
            double total = 0;
            for (long child : task.children)
                total += numberOf(taskValue(child, key));
            return Variant(info->kind == Kind::Cost ? wholeHundredths(total) : total);
        }
    }
    if (info->kind == Kind::Cost)
        if (auto derived = leftOutCost(row, key)) return *derived;
    return emptyOf(info->kind);
}

// Counts the working days from the earlier date's day up to, but not including, the later one's,
// and turns them into minutes. Times of day are dropped, so two times on one day give 0. With 8
// hours a day, Monday to Thursday is 3 days or 1440 minutes when all three are worked; with the
// dates exchanged it is -1440.
double PlanDocument::workingMinutesBetween(common::DateTime from, common::DateTime to)
{
    const bool late = to >= from;
    common::DateTime day = common::startOfDay(late ? from : to);
    const common::DateTime last = common::startOfDay(late ? to : from);
    auto calendar = Calendar();
    long workingDays = 0;
    // Whole working days passed; a slip of centuries is not a plan anyone charts.
    for (long n = 0; day < last && n < 40000; ++n, day = common::addDays(day, 1)) {
        auto ymd = common::dayOf(day);
        if (calendar->dayWorking(static_cast<int>(ymd.year()),
                                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                                 static_cast<int>(static_cast<unsigned>(ymd.day()))))
            ++workingDays;
    }
    const double minutes = workingDays * HoursPerDay() * 60;
    return late ? minutes : -minutes;
}

double PlanDocument::taskNumber(long row, const char* key)
{
    return numberOf(taskValue(row, key));
}

// Works out a field from the task's own data and other fields, anew at each call. Where a rule
// reads its inputs through taskValue, a written value changes the result: a new duration moves
// durationvariance at once. The kind matters for the last line alone, which gives the empty value
// when no rule matched.
Variant PlanDocument::computedTask(long row, const std::string& rule, Kind kind)
{
    TaskData& task = taskAt(row);
    const Rule which = ruleOf(rule);
    if (which == Rule::id) return Variant(task.id);
    if (which == Rule::uniqueid) return Variant(task.uid);
    if (which == Rule::outlinelevel) return Variant(task.outlineLevel);
    if (which == Rule::outlinenumber)
        return Variant(row == summaryRow ? std::string("0") : outlineNumberOf(data_, row));
    if (which == Rule::wbs) {
        // The file's code wins over the outline number, and an element that is present but empty
        // gives an empty code.
        pugi::xml_node wbs = task.node.child("WBS");
        return Variant(wbs                 ? std::string(wbs.child_value())
                       : row == summaryRow ? "0"
                                           : outlineNumberOf(data_, row));
    }
    if (which == Rule::summary) {
        // Without the element in the file, a task counts as a summary when it has children.
        pugi::xml_node summary = task.node.child("Summary");
        return summary ? valueOf(Kind::Flag, summary.child_value()) : Variant(!task.children.empty());
    }
    // An address "plan.htm" with sub-address "top" gives "plan.htm#top"; a sub-address alone gives
    // "#top".
    if (which == Rule::hyperlinkhref) {
        std::string address = task.node.child_value("HyperlinkAddress");
        std::string sub = task.node.child_value("HyperlinkSubAddress");
        return Variant(sub.empty() ? address : address + "#" + sub);
    }
    if (which == Rule::project) return Variant(project());
    // In minutes, and positive when the task is longer than its baseline: 960 against 480 gives
    // 480.
    if (which == Rule::durationvariance)
        return Variant(taskNumber(row, "duration") - taskNumber(row, "baselineduration"));
    if (which == Rule::costvariance)
        return Variant(
            wholeHundredths(costNumber(row, summed::cost) - costNumber(row, summed::baselineCost)));
    if (which == Rule::fixedcostaccrual) {
        // Plan files number the accruals as the application does: 1 start, 2 end, 3 prorated (a task 20 %
        // done with a fixed cost of 500 and 225 of actual work costs 325 so far, which only a prorated
        // accrual gives).
        pugi::xml_node accrual = task.node.child("FixedCostAccrual");
        return Variant(accrual ? wholeNumberText(accrual.child_value()).value_or(0) : 3L); // absent: prorated
    }
    // The earned-value figures share their inputs, so they are worked out together. With bac 1000,
    // bcwp 400, bcws 500 and acwp 800: sv is -100, svpercent -20, cvpercent -100, cpi 0.5, spi
    // 0.8, tcpi 600 / 200 = 3, eac 800 + 600 / 0.5 = 2000 and vac -1000.
    if (which == Rule::sv || which == Rule::svpercent || which == Rule::cvpercent || which == Rule::cpi ||
        which == Rule::spi || which == Rule::tcpi || which == Rule::eac || which == Rule::vac) {
        double bcwp = costNumber(row, summed::bcwp), bcws = costNumber(row, summed::bcws),
               acwp = costNumber(row, summed::acwp);
        // Whether the file holds the task's CV, asked of the element index that reads it: every row
        // asks this of several columns.
        static const FieldInfo* const cvField = taskField("cv");
        const bool fileCv =
            indexedValue(taskElements_, indexOf(row), task.node, *cvField, &task.extended).has_value();
        // Here cv feeds cvpercent only. If the file has the element, costNumber supplies it; if
        // not, it is the difference of the two rounded to hundredths.
        double cv = fileCv ? costNumber(row, summed::cv) : wholeHundredths(bcwp - acwp);
        double bac = costNumber(row, summed::baselineCost);
        double sv = wholeHundredths(bcwp - bcws);
        double cpi = acwp != 0 ? bcwp / acwp : 0;
        // Without progress the estimate at completion is the scheduled cost.
        double eac = wholeHundredths(cpi != 0 ? acwp + (bac - bcwp) / cpi : costNumber(row, summed::cost));
        if (which == Rule::sv) return Variant(sv);
        if (which == Rule::svpercent) return Variant(bcws != 0 ? sv / bcws * 100 : 0.0);
        if (which == Rule::cvpercent) return Variant(bcwp != 0 ? cv / bcwp * 100 : 0.0);
        // An index with nothing to divide by (no actual cost, no planned value yet) is no figure.
        if (which == Rule::cpi) return acwp != 0 ? Variant(cpi) : Variant();
        if (which == Rule::spi) return bcws != 0 ? Variant(bcwp / bcws) : Variant();
        // A budget spent exactly leaves nothing to divide by, and gives 0.0 here rather than the
        // empty value of cpi and spi.
        if (which == Rule::tcpi) return Variant(bac - acwp != 0 ? (bac - bcwp) / (bac - acwp) : 0.0);
        if (which == Rule::eac) return Variant(eac);
        return Variant(wholeHundredths(bac - eac));
    }
    if (which == Rule::startvariance || which == Rule::finishvariance) {
        const bool start = which == Rule::startvariance;
        // A stored variance is preferred and divided by 1000, so 480000 reads as 480.
        if (pugi::xml_node stored = task.node.child(start ? "StartVariance" : "FinishVariance"))
            return valueOf(Kind::Thousandths, stored.child_value());
        // Files that leave the variance out still have both dates: the slip in working time.
        Variant current = taskValue(row, start ? "start" : "finish");
        Variant baseline = taskValue(row, start ? "baselinestart" : "baselinefinish");
        // A date that is missing reads as "NA", and without both dates there is no slip to
        // measure. Passing the baseline first makes a late task positive and an early one
        // negative.
        if (!current.isDate() || !baseline.isDate()) return Variant(0.0);
        return Variant(workingMinutesBetween(baseline.date(), current.date()));
    }
    // The answers are 0 for complete, 4 when a date is missing, 3 when the start lies after the
    // status date, 1 when progress reaches that date and 2 when it falls short. The order counts:
    // a complete task is 0 even without dates.
    if (which == Rule::status) {
        double percent = taskNumber(row, "percentcomplete");
        if (percent >= 100) return Variant(0);
        Variant startValue = taskValue(row, "start");
        Variant finishValue = taskValue(row, "finish");
        if (!startValue.isDate() || !finishValue.isDate()) return Variant(4);
        Variant status = statusdate();
        common::DateTime statusDate = status.isDate() ? status.date() : currentdate().date();
        if (startValue.date() > statusDate) return Variant(3);
        // Progress counts as done in proportion across the task's dates.
        auto span = finishValue.date() - startValue.date();
        // Progress is laid over calendar time, nights and days off included. A task from 1 to 11
        // March at 50 percent is done up to 6 March: with a status date of 5 March that gives 1,
        // with 8 March it gives 2.
        auto done = startValue.date() + std::chrono::minutes(static_cast<long>(span.count() * percent / 100));
        return Variant(done >= statusDate ? 1 : 2);
    }
    if (which == Rule::taskcalendar) {
        pugi::xml_node uid = task.node.child("CalendarUID");
        // A missing, unreadable or negative number, like one no calendar of the plan has, ends as
        // "None".
        long calendar = uid ? wholeNumberText(uid.child_value()).value_or(-1) : -1;
        auto found = data_.calendars.find(calendar);
        return Variant(calendar < 0 || found == data_.calendars.end() ? std::string("None")
                                                                      : found->second.name);
    }
    if (which == Rule::responsepending || which == Rule::confirmed) {
        const std::vector<long>& indices = row == summaryRow ? data_.summaryAssignments : task.assignments;
        // all starts false when there are no assignments, so a task without them is not confirmed.
        // The rule's name is passed on as the assignment field, so both kinds of object have to
        // know it under the same name.
        bool any = false, all = !indices.empty();
        for (long index : indices) {
            bool flag = assignmentValue(index, rule).toBool();
            any = any || flag;
            all = all && flag;
        }
        return Variant(which == Rule::confirmed ? all : any);
    }
    if (which == Rule::resourcenames) return resourceJoin(row, "Name");
    if (which == Rule::resourceinitials) return resourceJoin(row, "Initials");
    if (which == Rule::resourcegroup) return resourceJoin(row, "Group");
    if (which == Rule::resourcephonetics) return resourceJoin(row, "Phonetics");
    if (which == Rule::predecessors) return linkText(row, false, 0);
    if (which == Rule::uniqueidpredecessors) return linkText(row, false, 1);
    if (which == Rule::wbspredecessors) return linkText(row, false, 2);
    if (which == Rule::successors) return linkText(row, true, 0);
    if (which == Rule::uniqueidsuccessors) return linkText(row, true, 1);
    if (which == Rule::wbssuccessors) return linkText(row, true, 2);
    return emptyOf(kind);
}

// Lists one element of the resources assigned to a task, in the order of its assignments. An
// assignment without a resource is passed over, but a resource that lacks the element adds an
// empty piece, which keeps the lists of names, initials and groups in step.
Variant PlanDocument::resourceJoin(long row, const char* element)
{
    const std::vector<long>& indices = row == summaryRow ? data_.summaryAssignments : taskAt(row).assignments;
    std::vector<std::string> pieces;
    for (long index : indices) {
        const AssignmentData& assignment = data_.assignments[static_cast<size_t>(index)];
        if (assignment.resourceRow < 0) continue;
        std::string text =
            data_.resources[static_cast<size_t>(assignment.resourceRow)].node.child_value(element);
        if (std::strcmp(element, "Name") == 0) {
            // Units are shown beside names alone, and when they differ from full time: 0.5 gives
            // "Welder[50%]", while 1 or a missing element gives "Welder". The small tolerance lets
            // a value such as 0.9999999999 pass as full time.
            pugi::xml_node units = assignment.node.child("Units");
            double value = units ? numberText(units.child_value()) : 1;
            if (std::fabs(value - 1) > 1e-9) text += "[" + shortNumber(value * 100) + "%]";
        }
        pieces.push_back(text);
    }
    return Variant(joinPieces(pieces, options_->listSeparator));
}

// Writes a task's links as one text. The form chooses how the other task is named: 0 by id, 1 by
// unique id, 2 by WBS code. A plain FS link to task 3 and an SS link to task 5, both without lag,
// read "3,5SS" when the list separator is a comma.
Variant PlanDocument::linkText(long row, bool successors, int form)
{
    if (row == summaryRow) return Variant("");
    auto code = [&](long other) -> std::string {
        if (form == 0) return std::to_string(taskAt(other).id);
        if (form == 1) return std::to_string(taskAt(other).uid);
        return taskValue(other, "wbs").toText();
    };
    auto suffix = [&](const LinkData& link) {
        std::string text;
        // A lag brings the type code with it even for FS, because the sign and length follow the
        // code. The sign is written here, so durationText is given the absolute value.
        if (link.type != 1 || link.lagMinutes != 0) text += linkTypeCodes[link.type];
        if (link.lagMinutes != 0)
            text +=
                (link.lagMinutes > 0 ? "+" : "-") + durationText(std::fabs(link.lagMinutes), link.lagFormat);
        return text;
    };
    std::vector<std::pair<long, std::string>> pieces; // sort key, text
    TaskData& task = taskAt(row);
    if (!successors) {
        for (const LinkData& link : task.predecessors) {
            if (link.crossProject) {
                std::string name = link.crossProjectName;
                // A name that ends in a backslash and digits already carries its task number and
                // stays as it is. Otherwise the number is added: "plans\other" with predecessor 7
                // becomes "plans\other\7".
                bool hasId = name.find('\\') != std::string::npos &&
                             name.find_first_not_of("0123456789", name.rfind('\\') + 1) == std::string::npos;
                pieces.emplace_back(0, (hasId ? name : name + "\\" + std::to_string(link.predecessorUid)) +
                                           suffix(link));
                continue;
            }
            // at() throws for an unknown unique id, so a link inside the plan must name a task
            // that taskRowByUid holds.
            long other = data_.taskRowByUid.at(link.predecessorUid);
            pieces.emplace_back(0, code(other) + suffix(link));
        }
    } else {
        // A row may stand in the list more than once. The loop below visits all links of a
        // successor back to this task, so a repeated row would have them written twice.
        std::vector<long> rows = task.successors;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (long other : rows)
            for (const LinkData& link : taskAt(other).predecessors)
                if (!link.crossProject && link.predecessorUid == task.uid)
                    pieces.emplace_back(form == 1 ? taskAt(other).uid : taskAt(other).id,
                                        code(other) + suffix(link));
        // Successors are ordered by the number shown, or by id for WBS codes. The stable sort
        // keeps several links to one task in the order that task holds them.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<std::string> texts;
    for (auto& piece : pieces)
        texts.push_back(std::move(piece.second));
    return Variant(joinPieces(texts, options_->listSeparator));
}

std::string PlanDocument::durationText(double minutes, long units) const
{
    return formatDuration(minutes, units, data_.lengths);
}

// Text is read in the date order of the options: with MonthDayYear, 04/05/2024 is 5 April. Text
// that is no date throws, and the field name serves just the message.
common::DateTime PlanDocument::dateOf(const Variant& value, const std::string& field) const
{
    if (value.isDate()) return value.date();
    auto parsed = common::parseDate(common::trim(value.toText()), options_->dateOrder);
    if (!parsed)
        throw common::AppError(
            1004, "The value \"" + value.toText() + "\" given for " + field + " is not a date.", "Task");
    return *parsed;
}

// Converts the value first and touches the task after that, so a date that cannot be read throws
// before anything is stored. Besides the field itself it adjusts those that have to agree with it:
// start and finish, the actual dates, or the outline.
void PlanDocument::setTaskValue(long row, const std::string& key, const Variant& value)
{
    TaskData& task = taskAt(row);
    const FieldInfo* info = taskField(key);
    if (!info) unknownMember(key, "Task");
    changed(info);
    Variant converted;
    switch (info->kind) {
    case Kind::Date:
        // "NA" clears a date. It is kept as text, so isDate() is false for it afterwards, as for a
        // date the file lacks.
        converted = value.isText() && common::iequals(common::trim(value.text()), "NA")
                        ? Variant("NA")
                        : Variant(dateOf(value, key));
        break;
    case Kind::Flag:
        if (value.isText()) {
            std::string text = common::lcase(common::trim(value.text()));
            // Any other text, an empty one included, turns the flag off.
            converted = Variant(text == "yes" || text == "true" || text == "-1" || text == "1");
        } else {
            converted = Variant(value.toBool());
        }
        break;
    // A percent set by the program is whole, as the plan application keeps it and the file holds it.
    case Kind::Integer:
    case Kind::Percent:
        converted = Variant(static_cast<long>(value.toLong()));
        break;
    case Kind::Text:
        converted = Variant(value.toText());
        break;
    default:
        // Costs and durations are stored in the units valueOf answers in, not those of the file: a
        // cost of 12.5 is kept as 12.5, not 1250.
        converted = Variant(value.toDouble());
        break;
    }
    if (key == "outlinelevel") {
        // A level deeper than one below the row before cannot be; it is clamped as the outline allows.
        long level = std::max(1L, static_cast<long>(converted.integer()));
        long previous = 0;
        // Blank rows have no level and are stepped over. After a task at level 2, a wanted level
        // of 5 becomes 3; with no task before it, a row can only be at level 1.
        for (long r = row - 1; r >= 0; --r)
            if (!data_.tasks[static_cast<size_t>(r)].isNull) {
                previous = data_.tasks[static_cast<size_t>(r)].outlineLevel;
                break;
            }
        task.outlineLevel = static_cast<int>(std::min(level, previous + 1));
        // Changing a row in the middle can give the rows after it other parents and numbers, which
        // takes a full rebuild. Nothing follows the last row, so placing it alone is enough.
        if (row == static_cast<long>(data_.tasks.size()) - 1)
            placeLastRow();
        else
            rebuildOutline();
        return;
    }
    if (key == "start" && converted.isDate()) {
        // Moving the start keeps the task's length.
        Variant oldStart = taskValue(row, "start"), oldFinish = taskValue(row, "finish");
        // The old dates have to be read before the new start is stored further down, or the length
        // would be measured from the wrong start. Moving a task of 1 to 5 March to 4 March puts
        // its finish on 8 March.
        if (oldStart.isDate() && oldFinish.isDate())
            task.written[writtenKey(taskField("finish"), "finish")] =
                Variant(converted.date() + (oldFinish.date() - oldStart.date()));
    }
    if (key == "finish" && converted.isDate()) {
        Variant oldStart = taskValue(row, "start");
        // A finish set before the start takes the start back with it, so the span can shrink to
        // nothing but not turn negative.
        if (oldStart.isDate() && converted.date() < oldStart.date())
            task.written[writtenKey(taskField("start"), "start")] = converted;
    }
    task.written[writtenKey(info, key)] = converted;
    if (key == "start" || key == "finish") {
        task.defaultDates = false;
        task.ownDuration = false; // new dates make a new span
    }
    if (key == "duration") task.ownDuration = true;
    // Tested by element rather than key, so that another name for the same element has the same
    // effect. The first progress above 0 fixes the actual start, unless one is there already;
    // reaching 100 sets the actual finish to the task's finish.
    if (info->element == "PercentComplete") {
        double percent = numberOf(converted);
        if (percent > 0 && !taskValue(row, "actualstart").isDate())
            task.written[writtenKey(taskField("actualstart"), "actualstart")] = taskValue(row, "start");
        if (percent >= 100)
            task.written[writtenKey(taskField("actualfinish"), "actualfinish")] = taskValue(row, "finish");
    }
}

// Derives parents, children and outline numbers of the whole plan from the levels, in one pass
// over the rows. The stack holds the open parents, one for each level, and the counters the
// position reached at each level. Levels 1, 2, 2, 1 give the numbers 1, 1.1, 1.2 and 2.
void PlanDocument::rebuildOutline()
{
    summaryLeaves_.reset();
    span_.reset();
    std::vector<long> stack;
    std::vector<int> counters{0};
    // Children have to be emptied for all tasks before the pass, which appends to the lists of
    // earlier rows as it goes.
    for (TaskData& task : data_.tasks)
        task.children.clear(), task.parent = -1;
    TaskData& summary = taskAt(summaryRow);
    summary.children.clear();
    for (size_t row = 0; row < data_.tasks.size(); ++row) {
        TaskData& task = data_.tasks[row];
        if (task.isNull) continue;
        // A level may be one deeper than the number of open parents, so a gap left in the levels
        // is closed here and the corrected level kept in the task.
        int level = std::min(std::max(1, task.outlineLevel), static_cast<int>(stack.size()) + 1);
        task.outlineLevel = level;
        stack.resize(static_cast<size_t>(level - 1));
        // Cutting the counters to this level forgets the deeper ones, so the first subtask of the
        // next parent starts again at 1. A level newly reached begins at 0 and is counted up by
        // the next line.
        counters.resize(static_cast<size_t>(level), 0);
        ++counters[static_cast<size_t>(level - 1)];
        if (!stack.empty()) {
            task.parent = stack.back();
            data_.tasks[static_cast<size_t>(stack.back())].children.push_back(static_cast<long>(row));
        } else {
            summary.children.push_back(static_cast<long>(row));
        }
        stack.push_back(static_cast<long>(row));
        std::string number;
        for (int i = 0; i < level; ++i)
            number += (i ? "." : "") + std::to_string(counters[static_cast<size_t>(i)]);
        task.outlineNumber = number;
    }
}

// Places the plan's last row in the outline by its level. The row must already be in the task
// list, and the rows before it must have correct parents, since these are followed upwards.
void PlanDocument::placeLastRow()
{
    summaryLeaves_.reset();
    span_.reset();
    // The export appends rows one at a time and sets each level once: only the last row moves, so
    // its place is found from the row before it and its parents, not by walking the whole plan.
    const long row = static_cast<long>(data_.tasks.size()) - 1;
    TaskData& task = data_.tasks[static_cast<size_t>(row)];
    auto& oldSiblings = task.parent >= 0 ? taskAt(task.parent).children : taskAt(summaryRow).children;
    // The row has to leave its former parent's list before joining the new one. Being last in the
    // plan it can only be last there too; a task just added is in no list yet, and nothing is
    // removed.
    if (!oldSiblings.empty() && oldSiblings.back() == row) oldSiblings.pop_back();
    long previous = row - 1;
    while (previous >= 0 && data_.tasks[static_cast<size_t>(previous)].isNull)
        --previous;
    long parent = previous;
    // Climbs from the nearest task above until one has a lower level. If that task is 1.2.1 and
    // the new row has level 2, the climb passes 1.2 and stops at 1; as third child the row becomes
    // 1.3.
    while (parent >= 0 && data_.tasks[static_cast<size_t>(parent)].outlineLevel >= task.outlineLevel)
        parent = data_.tasks[static_cast<size_t>(parent)].parent;
    task.outlineLevel = parent >= 0 ? data_.tasks[static_cast<size_t>(parent)].outlineLevel + 1 : 1;
    task.parent = parent;
    auto& siblings = parent >= 0 ? taskAt(parent).children : taskAt(summaryRow).children;
    siblings.push_back(row);
    const std::string position = std::to_string(siblings.size());
    task.outlineNumber = parent >= 0 ? outlineNumberOf(data_, parent) + "." + position : position;
}

// Appends a task at the top level and returns its row. The first values go straight into written,
// not through setTaskValue, which would clear defaultDates and move the dates against each other.
long PlanDocument::addTask(const std::string& name)
{
    changed();
    TaskData task;
    // A negative value means the unique ids have not been looked through yet. That takes place for
    // the first added task; later ones count on from the result.
    if (highestUid_ < 0) {
        highestUid_ = 0;
        for (const TaskData& other : data_.tasks)
            highestUid_ = std::max(highestUid_, other.uid);
    }
    task.uid = ++highestUid_;
    // Ids follow the position in the list, counted from 1 with blank rows included.
    task.id = static_cast<long>(data_.tasks.size()) + 1;
    task.outlineLevel = 1;
    long row = static_cast<long>(data_.tasks.size());
    data_.taskRowByUid[task.uid] = row;
    data_.tasks.push_back(std::move(task));
    TaskData& added = data_.tasks.back();
    // A new task starts with the plan, lasts one day and is estimated. The plan's own start date is
    // taken: widening it to the tasks' dates would read every task for each one added.
    Variant planStart = planDate("StartDate", "projectstart");
    if (!planStart.isDate()) planStart = projectstart();
    common::DateTime begin = planStart.isDate() ? planStart.date() : common::startOfDay(options_->now());
    added.written[writtenKey(taskField("name"), "name")] = Variant(name);
    added.written[writtenKey(taskField("start"), "start")] = Variant(begin);
    // The finish lies 60 minutes beyond a working day's length: with 480 minutes a day, a start at
    // 08:00 gives 17:00, while the duration stays 480.
    added.written[writtenKey(taskField("finish"), "finish")] =
        Variant(common::addMinutes(begin, static_cast<long>(data_.lengths.minutesPerDay) + 60));
    added.written[writtenKey(taskField("duration"), "duration")] = Variant(data_.lengths.minutesPerDay);
    added.written[writtenKey(taskField("estimated"), "estimated")] = Variant(true);
    added.defaultDates = true;
    placeLastRow();
    return row;
}

// ---- resources and assignments ----

Variant PlanDocument::resourceValue(long row, const std::string& key)
{
    // Resource values are written under the plain key, with no writtenKey in between, so the
    // look-up needs no field entry and comes before it is fetched.
    ResourceData& resource = data_.resources.at(static_cast<size_t>(row));
    auto written = resource.written.find(key);
    if (written != resource.written.end()) return written->second;
    const FieldInfo* info = resourceField(key);
    if (!info) {
        if (auto value = anyChild(resource.node, key)) return *value;
        unknownMember(key, "Resource");
    }
    if (info->source == Source::Computed) {
        if (info->element == "id") return Variant(resource.id);
        if (info->element == "project") return Variant(project());
        if (info->element == "hyperlinkhref") {
            std::string address = resource.node.child_value("HyperlinkAddress");
            std::string sub = resource.node.child_value("HyperlinkSubAddress");
            return Variant(sub.empty() ? address : address + "#" + sub);
        }
        if (info->element == "type") {
            // Work 0, material 1, cost 2; the file numbers material 0 and work 1 (the default), and
            // marks a cost resource apart.
            const std::string type = common::trim(resource.node.child_value("Type"));
            // The cost mark is tested before the work and material numbers, so it decides even
            // where Type holds one of those. A missing Type ends as work, 0.
            if (type == "2" || common::trim(resource.node.child_value("IsCostResource")) == "1")
                return Variant(2);
            return Variant(type == "0" ? 1 : 0);
        }
        if (info->element == "peakunits") {
            if (pugi::xml_node peak = resource.node.child("PeakUnits"))
                return Variant(numberText(peak.child_value()));
            // The most units the resource works at once, from its overlapping assignments.
            double peak = 0;
            // The sum of units can rise only where an assignment starts, so trying the start of
            // each is enough to find the peak. One that finishes at that very moment no longer
            // counts. With full time from 1 to 5 March, half time from 3 to 8 and full time from 5
            // to 9, both 3 and 5 March give 1.5.
            for (long a : resource.assignments) {
                Variant start = assignmentValue(a, "start");
                if (!start.isDate()) continue;
                double sum = 0;
                for (long b : resource.assignments) {
                    Variant bStart = assignmentValue(b, "start"), bFinish = assignmentValue(b, "finish");
                    if (bStart.isDate() && bFinish.isDate() && bStart.date() <= start.date() &&
                        start.date() < bFinish.date())
                        sum += numberOf(assignmentValue(b, "units"));
                }
                peak = std::max(peak, sum);
            }
            return Variant(peak);
        }
        return emptyOf(info->kind);
    }
    if (info->source == Source::Empty) return emptyOf(info->kind);
    if (auto value = fileValue(resource.node, *info, &resource.extended)) return *value;
    // A resource's baseline work the file leaves out, where it gives the resource's work and work
    // variance, is the one they make: the resource's figures agree with each other, whatever the
    // baselines of its assignments hold.
    if (key == "baselinework" && resource.node.child("Work") && resource.node.child("WorkVariance"))
        return Variant(numberOf(resourceValue(row, "work")) - numberOf(resourceValue(row, "workvariance")));
    // A file that leaves out a resource's work or cost: the sum of its assignments, as Microsoft
    // Project shows it.
    if ((info->kind == Kind::Cost || info->kind == Kind::Duration || key == "workvariance") &&
        assignmentField(key)) {
        // Reached only for keys that assignments have too, as assignmentValue could throw for
        // others. Costs are rounded to hundredths; work stays as summed.
        double total = 0;
        for (long a : resource.assignments)
            total += numberOf(assignmentValue(a, key));
        return Variant(info->kind == Kind::Cost ? wholeHundredths(total) : total);
    }
    return emptyOf(info->kind);
}

// Follows the same order as resourceValue: written values under the plain key, then the vocabulary
// or a matching child element, then rule, file and empty value. An index out of range throws.
Variant PlanDocument::assignmentValue(long index, const std::string& key)
{
    AssignmentData& assignment = data_.assignments.at(static_cast<size_t>(index));
    auto written = assignment.written.find(key);
    if (written != assignment.written.end()) return written->second;
    const FieldInfo* info = assignmentField(key);
    if (!info) {
        if (auto value = anyChild(assignment.node, key)) return *value;
        unknownMember(key, "Assignment");
    }
    if (info->source == Source::Computed) {
        const std::string& rule = info->element;
        // A negative resource row means that no resource is assigned; its id then reads as 0 and
        // its name as "".
        const ResourceData* resource = assignment.resourceRow >= 0
                                           ? &data_.resources[static_cast<size_t>(assignment.resourceRow)]
                                           : nullptr;
        if (rule == "resourceid") return Variant(resource ? resource->id : 0L);
        if (rule == "resourcename")
            return Variant(resource ? std::string(resource->node.child_value("Name")) : std::string());
        // A task row of -2 marks an assignment on the project summary and has to be turned into
        // summaryRow before any task is looked up.
        if (rule == "taskid")
            return Variant(taskAt(assignment.taskRow == -2 ? summaryRow : assignment.taskRow).id);
        if (rule == "taskname")
            return taskValue(assignment.taskRow == -2 ? summaryRow : assignment.taskRow, "name");
        if (rule == "project") return Variant(project());
        // Without a stored peak the assignment's units stand in, and without those 1.0, full time.
        if (rule == "peak") {
            pugi::xml_node peak = assignment.node.child("PeakUnits");
            pugi::xml_node units = assignment.node.child("Units");
            return Variant(peak    ? numberText(peak.child_value())
                           : units ? numberText(units.child_value())
                                   : 1.0);
        }
        if (rule == "hyperlinkhref") {
            std::string address = assignment.node.child_value("HyperlinkAddress");
            std::string sub = assignment.node.child_value("HyperlinkSubAddress");
            return Variant(sub.empty() ? address : address + "#" + sub);
        }
        return emptyOf(info->kind);
    }
    if (info->source == Source::Empty) return emptyOf(info->kind);
    if (auto value = indexedValue(assignmentElements_, static_cast<std::size_t>(index), assignment.node,
                                  *info, nullptr))
        return *value;
    if (key == "units") return Variant(1.0); // a file leaves out full-time units
    return emptyOf(info->kind);
}

} // namespace platform::planfile
