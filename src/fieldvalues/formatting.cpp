#include "fieldvalues/formatting.h"

#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/regional.h"
#include "program/program.h"

#include <cmath>
#include <set>

namespace fieldvalues {

bool isPercentKey(const std::string& key)
{
    static const std::set<std::string> keys = {
        "svpercent",           "sv%", "%workcomplete", "%complete",         "percentcomplete",
        "percentworkcomplete", "cv%", "cvpercent",     "physical%complete", "physicalpercentcomplete"};
    return keys.count(key) > 0;
}

bool isCostKey(const std::string& key)
{
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {"baselinecost",
                                   "acwp",
                                   "actualcost",
                                   "actualovertimecost",
                                   "eac",
                                   "bcwp",
                                   "bcws",
                                   "cost",
                                   "costvariance",
                                   "fixedcost",
                                   "overtimecost",
                                   "remainingcost",
                                   "remainingovertimecost"};
        for (int n = 1; n <= 10; ++n)
            k.insert("baseline" + std::to_string(n) + "cost");
        // The numbered costs from 2 on: "cost1" has always passed unchanged.
        for (int n = 2; n <= 10; ++n)
            k.insert("cost" + std::to_string(n));
        return k;
    }();
    return keys.count(key) > 0;
}

std::string formatcolumnvalue(Program& p, const std::string& value, std::string& fieldname)
{
    fieldname = normalizefieldname(fieldname);
    if (fieldname == "none") return "";
    if (isPercentKey(fieldname)) {
        // An empty value stays empty: a lone "%" is no percentage.
        if (value.empty()) return value;
        // A fraction of a percent (SV% as read) prints in whole percent, as a percent column shows
        // it: "-60%", not "-60.4382212989152%".
        if (common::isNumeric(value)) {
            const double number = common::cdbl(common::Variant(value));
            if (number != std::floor(number)) return common::str(common::roundHalfEven(number) + 0.0) + "%";
        }
        return common::replaceAll(value + "%", "%%", "%");
    }
    if (isCostKey(fieldname)) return formatcurrencyvalue(p, value);
    return value;
}

// Money in the plan's currency. Three choices differ from the old rule of a fixed "$0.00" for any
// value that does not begin with a digit:
// - a negative amount is written as one ("-$12.50"): a cost variance of -12.50 shown as $0.00
//   would tell a planner the plan is on budget when it is over;
// - an empty value is zero in the plan's currency, not in dollars;
// - a value that is no number ("NA", the answer of a field an assignment line does not have)
//   passes through unchanged without the error routine's message: it says the field does not
//   apply, and a message box per line would stop an unattended build for no fault.
std::string formatcurrencyvalue(Program& p, const std::string& value)
{
    if (value.empty()) return currencyText(p.fields.regional, 0);
    if (!common::isNumeric(value)) return value;
    return currencyText(p.fields.regional, common::cdbl(common::Variant(value)));
}

} // namespace fieldvalues
