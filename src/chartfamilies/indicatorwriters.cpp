#include "chartfamilies/indicatorwriters.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <cmath>

namespace chartfamilies {

namespace {

void showLineStatus(Program& p, long line)
{
    const long count = p.builder.objproject->tasks()->count();
    startup::showstatus(p, "Task: " + common::str(static_cast<double>(line)) +
                               " of: " + common::str(static_cast<double>(count)));
}

long wholePercent(double value)
{
    return static_cast<long>(common::roundHalfEven(value));
}

} // namespace

void putouttasksindicatorType2(Program& p, platform::Task& task, long& line)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    try {
        showLineStatus(p, line);
        const double done = std::clamp(task.get("percentcomplete").toDouble(), 0.0, 100.0);
        const double baseline = task.get("BaselineCost").toDouble();
        const double actual = task.get("actualcost").toDouble();
        const double spent = baseline > 0 ? actual / baseline * 100.0 : 0.0;
        chart.putcell(line, 11, common::Variant(wholePercent(done)));
        chart.putcell(line, 12, common::Variant(wholePercent(spent)));
        if (b.msprojectversion >= 10)
            chart.putcell(line, 13,
                          common::Variant(wholePercent(task.get("percentworkcomplete").toDouble())));
        chart.setpercentcomplete(line, common::Variant(done));
        const long perPage = b.linesperpage > 0 ? b.linesperpage : 12;
        if (line > 1 && (line - 1) % perPage == 0) {
            chart.Refresh();
            chart.setcurrentpage(static_cast<int>((line - 1) / perPage + 1));
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

void putouttasksindicatorType3(Program& p, platform::Task& task, long& line)
{
    auto& chart = *p.builder.objdrayline;
    try {
        showLineStatus(p, line);
        chart.putcell(line, 11, task.get("COST"));
        chart.putcell(line, 12, task.get("actualcost"));
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

} // namespace chartfamilies
