#include "platform/planfile/timephasedrecords.h"

#include "platform/planfile/units.h"

#include <cstdlib>
#include <optional>

namespace platform::planfile {

namespace {

enum class ValueKind { Work, Cost, Percent };

// What a record type holds; none for a type the program reads nowhere.
std::optional<ValueKind> kindOf(int type)
{
    switch (type) {
    case record::remainingWork:
    case record::actualWork:
    case record::baselineWork:
    case record::taskBaselineWork:
        return ValueKind::Work;
    case record::baselineCost:
    case record::actualCost:
    case record::taskBaselineCost:
        return ValueKind::Cost;
    case record::percentGained:
        return ValueKind::Percent;
    default:
        break;
    }
    // Numbered baselines 1..10: assignment work 16, cost 17, task work 18, cost 19, every 6.
    if (type >= 16 && type <= 16 + 6 * 9 + 3) {
        switch ((type - 16) % 6) {
        case 0:
        case 2:
            return ValueKind::Work;
        case 1:
        case 3:
            return ValueKind::Cost;
        default:
            break;
        }
    }
    return std::nullopt;
}

// Decades are plausible for a long plan; a record spanning more than a century is a broken one.
constexpr auto longestSpan = std::chrono::minutes(100LL * 366 * 24 * 60);

std::optional<TimephasedRecord> readRecord(pugi::xml_node node)
{
    const char* typeText = node.child_value("Type");
    char* end = nullptr;
    const long type = std::strtol(typeText, &end, 10);
    if (end == typeText) return std::nullopt;
    const auto kind = kindOf(static_cast<int>(type));
    if (!kind) return std::nullopt;
    const auto start = parseIsoDate(node.child_value("Start"));
    const auto finish = parseIsoDate(node.child_value("Finish"));
    if (!start || !finish || *finish < *start || *finish - *start > longestSpan) return std::nullopt;

    TimephasedRecord result{static_cast<int>(type), *start, *finish, 0};
    pugi::xml_node valueNode = node.child("Value");
    const std::string text = valueNode ? valueNode.child_value() : "";
    if (text.empty()) return result; // a record without a value holds nothing
    if (*kind == ValueKind::Work) {
        const auto minutes = parseDuration(text);
        if (!minutes) return std::nullopt;
        result.value = *minutes;
        return result;
    }
    const char* begin = text.c_str();
    const double number = std::strtod(begin, &end);
    if (end == begin || *end != '\0') return std::nullopt;
    if (*kind == ValueKind::Percent) {
        // 32768 and the like stand for "no value" in files of some planners.
        if (number < 0 || number > 100) return std::nullopt;
        result.value = number;
    } else {
        result.value = number / 100; // costs are kept in cents, as the owner's own costs
    }
    return result;
}

void readInto(pugi::xml_node owner, std::vector<TimephasedRecord>& records)
{
    for (pugi::xml_node node : owner.children("TimephasedData"))
        if (auto read = readRecord(node)) records.push_back(*read);
}

} // namespace

int baselineRecordType(bool task, bool cost, int baseline)
{
    if (baseline <= 0)
        return task ? (cost ? record::taskBaselineCost : record::taskBaselineWork)
                    : (cost ? record::baselineCost : record::baselineWork);
    return 16 + 6 * (baseline - 1) + (task ? 2 : 0) + (cost ? 1 : 0);
}

void readTimephasedRecords(PlanData& plan)
{
    for (TaskData& task : plan.tasks)
        if (task.node) readInto(task.node, task.timephased);
    if (plan.summary && plan.summary->node) readInto(plan.summary->node, plan.summary->timephased);
    for (AssignmentData& assignment : plan.assignments)
        if (assignment.node) readInto(assignment.node, assignment.timephased);
}

} // namespace platform::planfile
