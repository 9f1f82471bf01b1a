/*
 * Builds at most two sentences from p.existing.movedsymbols, the list of symbols the refresh
 * moved. The first depends on the highlight option alone; the second compares each moved symbol's
 * day with the chart's start and end dates. The list has to be filled before the call, and an
 * empty one returns at once without asking the chart.
 */
#include "existingchart/refreshnotes.h"

#include "builder/datetext.h"
#include "common/dates.h"
#include "platform/drayline.h"
#include "program/program.h"

namespace existingchart {

namespace {

std::string count(size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::vector<std::string> refreshnotes(Program& p, size_t namedAtMost)
{
    auto& e = p.existing;
    std::vector<std::string> notes;
    if (e.movedsymbols.empty()) return notes;
    if (e.highlightchangeddates != 1)
        notes.push_back((e.movedsymbols.size() == 1
                             ? std::string("The moved symbol is")
                             : "The " + std::to_string(e.movedsymbols.size()) + " moved symbols are") +
                        " drawn like the others: \"Highlight Changed Dates\" (highlightchangeddates=1) draws "
                        "moved symbols on a yellow ground.");
    auto& chart = *p.builder.objdrayline;
    const auto first = builder::chartdate(p, chart.getstartdate());
    const auto last = builder::chartdate(p, chart.getenddate());
    if (!first || !last) return notes;
    // Whole days are compared, so a symbol at 17:00 on the chart's last day counts as inside even
    // when the end date is that day's midnight.
    const auto firstDay = common::dayOf(*first), lastDay = common::dayOf(*last);
    std::string outside;
    size_t outsideCount = 0;
    for (const auto& moved : e.movedsymbols) {
        const auto day = common::dayOf(moved.when);
        if (day >= firstDay && day <= lastDay) continue;
        // Counting goes on after the naming stops, since the total is needed below: with
        // namedAtMost 2 and five symbols outside, two are named and the text ends in "and 3 more".
        if (++outsideCount > namedAtMost) continue;
        outside += std::string(outside.empty() ? "" : "; ") + "row " + std::to_string(moved.line) +
                   " symbol " + std::to_string(moved.symbol) + " \"" + moved.task + "\" " +
                   builder::datetext(p, moved.when);
    }
    if (outsideCount > 0)
        notes.push_back(
            count(outsideCount, "moved symbol falls", "moved symbols fall") + " outside the chart's dates (" +
            builder::datetext(p, *first) + " to " + builder::datetext(p, *last) + ") and " +
            (outsideCount == 1 ? "stands" : "stand") + (outsideCount == 1 ? " as an arrow" : " as arrows") +
            " at the time scale's edge: " + outside +
            (outsideCount > namedAtMost
                 ? " and " + std::to_string(outsideCount - namedAtMost) + " more (the report names them all)"
                 : std::string()) +
            ". \"Reset Dates\" (resetdates=1) fits the chart's dates to the plan.");
    return notes;
}

} // namespace existingchart
