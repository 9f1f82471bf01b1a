/*
 * Checks the two heading lines and the format code that setcolumnproperties leaves in the
 * program's fields for a column name. The results are read back from that shared state, not from a
 * return value, so a call has to set all three even for a name without a heading. One test runs a
 * table of names on fresh programs, and the other makes two calls on the same program to show that
 * nothing is left over.
 */
#include "fieldvalues/columnproperties.h"
#include "testprogram.h"

#include <gtest/gtest.h>

using fieldvalues::setcolumnproperties;

namespace {

using fakeplan::TestProgram;

struct HeadingCase {
    const char* field;
    const char* line1;
    const char* line2;
    int code;
};

TEST(Setcolumnproperties, HeadingsAndFormatCodes)
{
    // Case and blanks in a name do not count, as the two spellings of Baseline 1 Cost show, but
    // the headings are compared letter for letter, down to the lower case "number" and the blank
    // that ends "Work ".
    const HeadingCase cases[] = {
        {"Baseline 1 Cost", "Baseline 1", "Cost", 3},
        {"BASELINE1COST", "Baseline 1", "Cost", 3},
        {"Baseline 10 Work", "Baseline 10", "Work", 2},
        {"Baseline Cost", "Baseline", "Cost", 3},
        {"% Complete", "%", "Complete", 5},
        {"Physical % Complete", "Physical", "% Complete", 5},
        {"Actual Overtime Work", "Actual", "OT Work", 2},
        {"Enterprise Text 12", "Enterprise", "Text 12", 2},
        {"Enterprise Date 15", "Enterprise", "", 2},
        {"Enterprise Project Cost 3", "Enterprise", "", 3},
        {"Enterprise Project Outline Code 7", "Ent. Proj.", "Out. Code 7", 2},
        {"Enterprise Number 30", "Enterprise", "Number 30", 6},
        {"Number 7", "number", "7", 6},
        {"Cost 4", "Cost 4", "", 3},
        {"Text 30", "Text 30", "", 2},
        {"Flag 20", "Flag 20", "", 2},
        {"Outline Code 3", "Outline", "Code 3", 2},
        {"Outline Number", "Outline", "number", 2},         // outline numbers are texts
        {"Fixed Cost Accrual", "Fixed Cost", "Accrual", 2}, // accrual words, not money
        {"Fixed Cost", "Fixed", "Cost", 3},
        {"CPI", "CPI", "", 7},
        {"SPI", "SPI", "", 6},
        {"TCPI", "TCPI", "", 6},
        {"CV", "CV", "", 3},
        {"EAC", "EAC", "", 3},
        {"ACWP", "ACWP", "", 3},
        {"SV", "SV", "", 3},
        {"VAC", "VAC", "", 3},
        {"SV%", "SV %", "", 5},
        {"CV Percent", "CV%", "", 5},
        {"Work Variance", "Work ", "Variance", 2},
        {"Remaining Overtime Cost", "Remaining", "OT Cost", 3},
        {"Resource Names", "resource", "names", 2},
        {"Name", "Task name", "", 2},
        {"Deadline", "Deadline", "", 2},
        {"none", "none", "", 2},
        {"smartcolumn", " ", "", 2},
        {"Duration 3 Estimated", "", "", 2},
        {"special", "", "", 2},
        {"", "", "", 2},
    };
    for (const auto& c : cases) {
        // A new program for each name keeps the result of one case from passing for that of the
        // next.
        TestProgram t;
        setcolumnproperties(t.p(), c.field);
        EXPECT_EQ(t.p().fields.columnheading1, c.line1) << c.field;
        EXPECT_EQ(t.p().fields.columnheading2, c.line2) << c.field;
        EXPECT_EQ(t.p().fields.columnformat, c.code) << c.field;
        EXPECT_EQ(t.p().startup.statustext, "finish");
    }
}

TEST(Setcolumnproperties, NothingCarriesOverFromTheCallBefore)
{
    TestProgram t;
    setcolumnproperties(t.p(), "Actual Cost");
    EXPECT_EQ(t.p().fields.columnheading1, "Actual");
    // This name has no heading of its own, so without a reset "Actual" would stay above the
    // column.
    setcolumnproperties(t.p(), "Duration 3 Estimated");
    EXPECT_EQ(t.p().fields.columnheading1, "");
    EXPECT_EQ(t.p().fields.columnheading2, "");
    EXPECT_EQ(t.p().fields.columnformat, 2);
}

} // namespace
