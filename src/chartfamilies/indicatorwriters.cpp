#include "chartfamilies/indicatorwriters.h"

#include "builder/taskloop.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <cmath>

namespace chartfamilies {

namespace {

// A number as decimal text without blanks ("75", "-60", "66.6666666666667").
std::string decimaltext(double value)
{
    return common::trim(common::str(value));
}

} // namespace

void putouttasksindicatorType2(Program& p, platform::Task& task, long& line)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    startup::setcurrentfunction(p, "putouttasksindicatorType2");
    p.startup.statustext = "start";
    try {
        const long count = b.objproject->tasks()->count();
        startup::showstatus(p, "Task: " + common::str(static_cast<double>(line)) +
                                   " of: " + common::str(static_cast<double>(count)));
        b.currentrow = line;

        const double done = std::clamp(task.get("percentcomplete").toDouble(), 0.0, 100.0);
        const double baseline = task.get("BaselineCost").toDouble();
        const double actual = task.get("actualcost").toDouble();
        const double work =
            b.msprojectversion >= 10 ? 100 - task.get("percentworkcomplete").toDouble() : 100 - done;
        // A task without a budget has no share of it left, and no money to set against its work:
        // both cells stay blank rather than read as a budget spent (0) and money short (-100).
        std::string money, difference;
        if (baseline > 0) {
            const double share = std::clamp((baseline - actual) / baseline * 100, 0.0, 100.0);
            money = decimaltext(std::floor(share));
            difference = decimaltext(std::floor(share) - std::floor(work));
        }
        chart.putcell(line, 12, common::Variant(money));
        chart.putcell(line, 13, common::Variant(decimaltext(work)));
        chart.putcell(line, 11, common::Variant(difference));
        chart.setpercentcomplete(line, common::Variant(done));

        // The page follows the lines; the task loop's next line stays its own (no spacer line).
        p.startup.statustext = "newpage";
        const long perpage = std::max(1L, b.linesperpage);
        const long page = b.currentrow / perpage + 1;
        if (page > b.currentpage) {
            b.currentpage = static_cast<int>(page);
            builder::refreshchart(p);
            chart.setcurrentpage(static_cast<int>(page));
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

void putouttasksindicatorType3(Program& p, platform::Task& task, long& line)
{
    auto& chart = *p.builder.objdrayline;
    startup::setcurrentfunction(p, "putouttasksindicatorType3");
    p.startup.statustext = "start";
    try {
        chart.putcell(line, 11, task.get("COST"));
        chart.putcell(line, 12, task.get("actualcost"));
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

} // namespace chartfamilies
