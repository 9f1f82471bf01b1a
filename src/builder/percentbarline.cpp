#include "builder/percentbarline.h"

#include "builder/datetext.h"
#include "common/dates.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"

#include <algorithm>
#include <cmath>

namespace builder {

using common::Variant;

bool percentbarchart(const std::string& typekey)
{
    return typekey == "percentcompletebargraph";
}

std::string percentbarwindowstart(Program& p)
{
    return datetext(p, common::makeDate(2001, 1, 1));
}

std::string percentbarwindowend(Program& p)
{
    return datetext(p, common::makeDate(2001, 4, 10));
}

void putoutpercentbarcells(Program& p, platform::Task& task, long line)
{
    auto& chart = *p.builder.objdrayline;
    chart.putcell(line, 3, task.get("Name"));
    chart.putcell(line, 1, task.get("Finish"));
}

void putoutpercentbar(Program& p, platform::Task& task, long line)
{
    auto& chart = *p.builder.objdrayline;
    // The bar is the whole part, held to the window (a percent past 100 would draw a bar beyond the
    // scale's end); a task is started by any percent above 0, so a fraction of one percent gets a
    // bar of 0 days, not "Not Started".
    const double done = task.get("percentcomplete").toDouble();
    const int percent = static_cast<int>(std::clamp(std::floor(done), 0.0, 100.0));
    const std::string start = percentbarwindowstart(p);
    chart.putcell(line, 2, Variant(" " + std::to_string(percent)));
    if (done > 0)
        chart.addtaskusingduration(line, Variant(start), 3, 2, 0, 4, percent, "Day");
    else
        chart.AddSymbol(line, Variant(start), 5, 0, 0, 0, 0, 0, 0, 0, "Not Started");
}

long percentbarshown(Program& p, long line)
{
    return static_cast<long>(std::trunc(common::val(p.builder.objdrayline->getcelltext(line, 2).toText())));
}

} // namespace builder
