#include "fieldvalues/formatting.h"
#include "testprogram.h"

#include <gtest/gtest.h>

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
        {"1234.5", "Cost 2", "$1,234.50"},
        {"1234.5", "Cost 1", "1234.5"},
        {"1234567.891", "Baseline 10 Cost", "$1,234,567.89"},
        {"-12.5", "Cost Variance", "-$12.50"},
        {" 7", "Cost", "$7.00"},
        {"0", "Fixed Cost", "$0.00"},
        {"", "Cost Variance", "$0.00"},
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
    EXPECT_EQ(formatcurrencyvalue(t.p(), ""), "$0.00");
}

} // namespace
