#include "fieldvalues/formatting.h"
#include "fieldvalues/regional.h"
#include "platform/planfile/factory.h"
#include "testprogram.h"

#include <gtest/gtest.h>

#include <filesystem>

using fieldvalues::formatcolumnvalue;
using fieldvalues::formatcurrencyvalue;

namespace {

using fakeplan::TestProgram;

TEST(Formatcolumnvalue, FormatsByTheFieldKey)
{
    struct Case {
        const char* value;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"50", "none", ""},
        {"50", "N o n e", ""},
        {"50", "% Complete", "50%"},
        {"50%", "% Complete", "50%"},
        {" 49", "Physical % Complete", " 49%"},
        {"", "Percent Complete", ""}, // nothing to show: no lone "%"
        // A fraction prints in whole percent, as the percent column shows it.
        {"-60.4382212989152", "SV%", "-60%"},
        {"12.5", "SVPercent", " 12%"},
        {"-0.3", "SV%", " 0%"},
        {"7.61", "CV%", " 8%"},
        {"1234.5", "Cost 2", "$1,234.50"},
        {"1234.5", "Cost 1", "1234.5"},
        {"1234567.891", "Baseline 10 Cost", "$1,234,567.89"},
        // Over budget is shown as over budget, never as $0.00.
        {"-12.5", "Cost Variance", "-$12.50"},
        {" 7", "Cost", "$7.00"},
        {"0", "Fixed Cost", "$0.00"},
        {"", "Cost Variance", "$0.00"},
        // A field an assignment line does not have says so, without a message box per line.
        {"NA", "Cost", "NA"},
        {"12.5", "CV", "12.5"},
        {"Open", "Text 1", "Open"},
    };
    for (const auto& c : cases) {
        TestProgram t;
        std::string field = c.field;
        EXPECT_EQ(formatcolumnvalue(t.p(), c.value, field), c.expected) << c.value << " / " << c.field;
        EXPECT_TRUE(t.desktop.messages.empty()) << c.value << " / " << c.field;
    }
}

TEST(Formatcolumnvalue, LeavesTheCallersFieldNameInKeyForm)
{
    TestProgram t;
    std::string field = "Text 1";
    formatcolumnvalue(t.p(), "x", field);
    EXPECT_EQ(field, "text1");
}

TEST(Formatcurrencyvalue, FollowsTheProgramsRegionalSetting)
{
    TestProgram t;
    EXPECT_EQ(formatcurrencyvalue(t.p(), "1234.5"), "$1,234.50");
    t.p().fields.regional = {"£", ",", "."};
    EXPECT_EQ(formatcurrencyvalue(t.p(), "1234.5"), "£1.234,50");
    EXPECT_EQ(formatcurrencyvalue(t.p(), "-0.004"), "£0,00");
    EXPECT_EQ(formatcurrencyvalue(t.p(), ""), "£0,00");
}

// Money as the plan writes it: its symbol, before or after the amount, with or without a blank,
// and its number of decimals.
TEST(Formatcurrencyvalue, WritesMoneyAsThePlanDoes)
{
    const struct {
        const char* symbol;
        int position, digits;
        const char* value;
        const char* expected;
    } cases[] = {
        {"£", 0, 2, "2510.96", "£2,510.96"},   {"£", 0, 2, "-2.37", "-£2.37"},
        {"€", 1, 2, "1234.5", "1,234.50€"},    {"kr", 2, 2, "1234.5", "kr 1,234.50"},
        {"€", 3, 2, "-1234.5", "-1,234.50 €"}, {"¥", 0, 0, "1234.56", "¥1,235"},
        {"$", 0, 3, "0.5", "$0.500"},          {"¥", 0, 0, "-0.4", "¥0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.value);
        TestProgram t;
        t.p().fields.regional.currencySymbol = c.symbol;
        t.p().fields.regional.currencyPosition = c.position;
        t.p().fields.regional.currencyDigits = c.digits;
        EXPECT_EQ(formatcurrencyvalue(t.p(), c.value), c.expected);
    }
}

// The plan's currency is taken from the plan, and a plan that says nothing of it keeps the
// program's own form, whatever an earlier plan said.
TEST(Formatcurrencyvalue, TakesThePlansCurrency)
{
    const std::string pounds = std::string(PRW_SHARED_PLANS) + "/mspdiassignmentfields.xml";
    if (!std::filesystem::exists(pounds)) GTEST_SKIP() << "no shared plans";
    platform::planfile::PlanFileFactory factory;
    fieldvalues::RegionalSettings regional;
    fieldvalues::takeplancurrency(regional, *factory.bindDocument(pounds));
    EXPECT_EQ(regional.currencySymbol, "£");
    EXPECT_EQ(fieldvalues::currencyText(regional, 2510.96), "£2,510.96");
    fieldvalues::takeplancurrency(
        regional, *factory.bindDocument(std::string(PRW_TEST_DATA) + "/planfile/office-move.xml"));
    EXPECT_EQ(fieldvalues::currencyText(regional, -2.37), "-$2.37");
}

} // namespace
