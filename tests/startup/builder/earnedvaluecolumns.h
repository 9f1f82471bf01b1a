#pragma once
// The earned-value chart types and the check that a chart's earned-value columns agree with its own
// curves, shared by the build's tests and the refresh's.
#include "buildharness.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace evcolumns {

// Every type key whose chart draws the earned-value curves, the dashboards last.
inline const std::vector<std::string>& chartKeys()
{
    static const std::vector<std::string> keys = {
        "costaccountplan",   "costvariance1",         "currentvsexpectedcosts", "graphbelowschedule",
        "graphonschedule",   "performanceindicators", "performancereview",      "performancereview2",
        "cpispievfields",    "evcpispievfields",      "evplusremainingfunds",   "ev+remainingfunds",
        "dashboardchart6",   "dashboardchart7",       "dashboardchart8",        "dashboardchart9",
        "projectdashboard0", "earnedvaluedashboard",  "condensedearnedvalue",
    };
    return keys;
}

// Where a set's curve ends: its value at its latest period; none for a set without values.
inline std::optional<double> curveEnd(buildtest::Harness& h, const std::string& name)
{
    for (const auto& set : h.document().valueSets)
        if (common::iequals(set.name, name) && !set.values.empty()) return set.values.rbegin()->second;
    return std::nullopt;
}

// The chart's columns of the earned-value fields ("bcws", "bcwp", "acwp", "cv", "sv", "cpi",
// "spi"), by field. A column is known by its earned-value smart kind, else by its tag.
inline std::map<std::string, int> earnedValueColumns(buildtest::Harness& h)
{
    auto fieldOf = [](const platform::drayline::Column& column) {
        static const std::pair<const char*, const char*> smart[] = {
            {"ev-pv", "bcws"}, {"ev-ev", "bcwp"}, {"ev-ac", "acwp"}, {"ev-sv", "sv"},
            {"ev-cv", "cv"},   {"ev-spi", "spi"}, {"ev-cpi", "cpi"}};
        for (const auto& [kind, field] : smart)
            if (common::lcase(column.smart) == kind) return std::string(field);
        return common::lcase(common::replaceAll(column.tag, " ", ""));
    };
    const auto& doc = h.document();
    std::map<std::string, int> columnOf;
    for (int c = 1; c <= 20; ++c) {
        const std::string field = fieldOf(doc.columns[static_cast<size_t>(c - 1)]);
        if (field == "bcws" || field == "bcwp" || field == "acwp" || field == "cv" || field == "sv" ||
            field == "cpi" || field == "spi")
            columnOf[field] = c;
    }
    return columnOf;
}

// The top lines' EV, AC, CV and SV columns add up to where the curves end at the status date, PV
// is EV less SV, and (with `ratios`, for a plan of one summary line on top) CPI and SPI are the
// curves' ratios. Answers how many columns were compared.
inline int expectColumnsAgreeWithCurves(buildtest::Harness& h, bool ratios)
{
    const long lines = static_cast<long>(h.chart->getnumberoflines().toDouble());
    std::int32_t top = 99;
    for (long line = 1; line <= lines; ++line)
        top = std::min(top, h.chart->getoutlinelevel(line).toLong());
    const std::map<std::string, int> columnOf = earnedValueColumns(h);
    std::map<std::string, double> sums;
    for (const auto& [field, column] : columnOf)
        for (long line = 1; line <= lines; ++line)
            if (h.chart->getoutlinelevel(line).toLong() == top) {
                std::string text = h.cell(line, column);
                std::erase_if(text, [](char ch) { return ch == '$' || ch == ','; });
                sums[field] += common::val(text);
            }
    const auto ev = curveEnd(h, "EV"), ac = curveEnd(h, "AC"), cv = curveEnd(h, "CV"), sv = curveEnd(h, "SV");
    int compared = 0;
    auto check = [&](const char* field, std::optional<double> want, double tolerance) {
        if (!columnOf.count(field) || !want) return;
        EXPECT_NEAR(sums[field], *want, tolerance) << field;
        ++compared;
    };
    check("bcwp", ev, 0.5);
    check("acwp", ac, 0.5);
    check("cv", cv, 0.5);
    check("sv", sv, 0.5);
    if (ev && sv) check("bcws", *ev - *sv, 0.5);
    if (ratios) {
        if (ev && ac && *ac != 0) check("cpi", *ev / *ac, 0.005);
        if (ev && sv && *ev != *sv) check("spi", *ev / (*ev - *sv), 0.005);
    }
    return compared;
}

} // namespace evcolumns
