/*
 * Converts between dates and the texts that the plan and the chart use. Plan texts are read as
 * month/day/year, whereas chart texts follow the order of the builder's dateformat, so the two
 * readers are not interchangeable. Writing goes through datetext, which widendaterange also uses
 * to store its bounds as chart texts.
 */
#include "builder/datetext.h"

#include "common/errors.h"
#include "platform/msproject.h"
#include "program/program.h"

namespace builder {

std::string datetext(const Program& p, common::DateTime when)
{
    return common::formatDate(when, p.builder.dateformat);
}

std::string chartdatetext(const Program& p, const std::string& planDateText)
{
    const auto when = plandate(planDateText);
    // With a day-first dateformat, plan text "3/4/2024" is read as March 4 and written day first.
    return when ? datetext(p, *when) : planDateText;
}

std::optional<common::DateTime> chartdate(const Program& p, const common::Variant& value)
{
    if (value.isDate()) return value.date();
    if (!value.isText()) return std::nullopt;
    return common::parseDate(value.text(), common::dateOrderOf(p.builder.dateformat));
}

std::optional<common::DateTime> plandate(std::string_view text)
{
    return common::parseDate(text, common::DateOrder::MonthDayYear);
}

common::DateTime requireplandate(std::string_view text, const char* what)
{
    auto when = plandate(text);
    if (!when)
        throw common::AppError(common::err::typeMismatch,
                               std::string("Type mismatch: the plan's ") + what + " \"" + std::string(text) +
                                   "\" is not a date",
                               "ProjectRelayWizard");
    return *when;
}

std::optional<common::DateTime> taskdate(platform::Task& task, const char* name)
{
    common::Variant value = task.get(name);
    if (value.isDate()) return value.date();
    if (value.isText()) return plandate(value.text());
    return std::nullopt;
}

void widendaterange(Program& p, std::optional<common::DateTime> start, std::optional<common::DateTime> finish)
{
    auto& b = p.builder;
    if (start) {
        auto earliest = chartdate(p, b.earliestdate);
        // The bound is parsed back from its text each time; one that is no date gives nothing and
        // is replaced by the first date offered.
        if (!earliest || *start < *earliest) b.earliestdate = datetext(p, *start);
    }
    if (finish) {
        auto latest = chartdate(p, b.latestdate);
        if (!latest || *finish > *latest) b.latestdate = datetext(p, *finish);
    }
}

bool sortsafterblank(std::string_view text)
{
    if (text.empty()) return false;
    // Unsigned, so that characters above 127 count as after the blank and not as negative values.
    auto first = static_cast<unsigned char>(text.front());
    if (first != ' ') return first > ' ';
    return text.size() > 1; // equal up to the blank: the longer text sorts after
}

} // namespace builder
