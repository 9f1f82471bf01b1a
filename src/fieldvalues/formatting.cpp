#include "fieldvalues/formatting.h"

#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/regional.h"
#include "program/program.h"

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
        return common::replaceAll(value + "%", "%%", "%");
    }
    if (isCostKey(fieldname)) return formatcurrencyvalue(p, value);
    return value;
}

std::string formatcurrencyvalue(Program& p, const std::string& value)
{
    if (value.empty()) return "$0.00";
    if (!common::isNumeric(value)) return value;
    return currencyText(p.fields.regional, common::cdbl(common::Variant(value)));
}

} // namespace fieldvalues
