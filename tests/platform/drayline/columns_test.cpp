// Column properties: every spelling the callers use, and the forms the callers read back.
#include "fixture.h"

#include "common/errors.h"

namespace drayline_test {
namespace {

using common::Variant;

// Values go in through the chart's setters and come back through its getters, often under another
// spelling of the same name. Where a getter would hide the stored field, the tests look in
// doc().columns, whose index is one less than the column number.
class DraylineColumnsTest : public DraylineEngineTest {};

TEST_F(DraylineColumnsTest, GetAfterSetInTheCallersForm)
{
    struct Case {
        const char* setName;
        Variant value;
        const char* getName;
        Variant expected;
    };
    // Each row gives a name to set, a value, the name to read it by and the value expected back.
    // Some rows expect a converted value: "Yes" and "no" read back as 1 and 0, and the text "2"
    // for decimals reads back as the number 2.
    const Case cases[] = {
        {"ColumnTag", Variant("baseline1cost"), "columntag", Variant("baseline1cost")},
        {"Columntag", Variant("leave"), "ColumnTag", Variant("leave")},
        {"ColumnHeadingLine1", Variant("Budget$"), "HeadingLine1", Variant("Budget$")},
        {"columnheadingline2", Variant("To Date"), "HeadingLine2", Variant("To Date")},
        {"Width", Variant(1), "width", Variant(1)},
        {"width", Variant(0.75), "Width", Variant(0.75)},
        {"Hidden", Variant("Yes"), "hidden", Variant(1)},
        {"hidden", Variant("no"), "Hidden", Variant(0)},
        {"Hidden", Variant("yes"), "Hidden", Variant(1)},
        {"SmartColumn", Variant("Calculation"), "smartcolumn", Variant("Calculation")},
        {"Smartcolumn", Variant("EV-SPI"), "SmartColumn", Variant("EV-SPI")},
        {"Indent", Variant(0.15), "indent", Variant(0.15)},
        {"TextAlign", Variant(2), "textalign", Variant(2)},
        {"Fontsize", Variant(9), "fontsize", Variant(9)},
        {"fontstyle", Variant(-1), "fontstyle", Variant(-1)},
        {"NumberDecimals", Variant("2"), "numberDecimals", Variant(2)},
        {"DisplayColumnAsCurrency", Variant(1), "DisplayColumnAsCurrency", Variant(1)},
        {"ColumnBackgroundColor", Variant(16777215), "columnbackgroundcolor", Variant(16777215)},
        {"Heading Background Color", Variant(8388608), "headingbackgroundcolor", Variant(8388608)},
    };
    // All rows share column 4 and run in order, so each is read back before a later row with the
    // same property replaces it.
    for (const auto& c : cases) {
        chart->setcolumnproperty(4, c.setName, c.value);
        EXPECT_EQ(chart->getcolumnproperty(4, c.getName), c.expected) << c.setName << " -> " << c.getName;
    }
    // This depends on the last Hidden row, which stores "yes". A new row setting it to "no"
    // further down would break this check.
    EXPECT_EQ(chart->getcolumnproperty(4, "Hidden").toShort(), 1);
}

TEST_F(DraylineColumnsTest, UnsetColumnsReadAsTheCallersExpect)
{
    // Nothing was set on column 7, so these are defaults: SmartColumn reads as the word "none",
    // while an unset tag and an unknown name both read as empty text.
    EXPECT_EQ(chart->getcolumnproperty(7, "SmartColumn").toText(), "none");
    EXPECT_EQ(chart->getcolumnproperty(7, "columntag").toText(), "");
    EXPECT_EQ(chart->getcolumnproperty(7, "never set at all").toText(), "");
    EXPECT_EQ(chart->getcolumnproperty(7, "Hidden").toShort(), 0);
    // Out of range: ignored on set, empty on get.
    chart->setcolumnproperty(21, "ColumnTag", Variant("name"));
    // 0 and 21 lie just past the two ends of the column range.
    chart->setcolumnproperty(0, "Width", Variant(3));
    EXPECT_EQ(chart->getcolumnproperty(21, "ColumnTag").toText(), "");
    EXPECT_EQ(chart->getcolumnproperty(0, "Width").toText(), "");
}

TEST_F(DraylineColumnsTest, TheTagOfAColumnReadsAsItsColumnTagProperty)
{
    // Tags written in each spelling and kind of value a chart holds, some columns left unset, some
    // set and set again; every column, in range or not, reads the same both ways.
    const std::pair<const char*, Variant> tags[] = {
        {"ColumnTag", Variant("name")},   {"columntag", Variant("baseline1cost")},
        {"Columntag", Variant("leave")},  {"ColumnTag", Variant(17)},
        {"ColumnTag", Variant(2.5)},      {"COLUMNTAG", Variant("special")},
        {"ColumnTag", Variant("")},       {"ColumnTag", Variant("prénom du responsable")},
        {"ColumnTag", Variant("text30")}, {"ColumnTag", Variant("a tag longer than any text in place")},
    };
    // Steps of two put the ten tags in columns 1, 3, 5 and so on up to 19, leaving the even
    // columns unset.
    int column = 1;
    for (const auto& [name, value] : tags) {
        chart->setcolumnproperty(column, name, value);
        column += 2;
    }
    // Column 3 already holds "baseline1cost" from the second tag, so this is the column that is
    // set twice.
    chart->setcolumnproperty(3, "ColumnTag", Variant("finish"));
    chart->setcolumnproperty(21, "ColumnTag", Variant("name"));
    // Starting at -1 and ending at 22 takes in columns beyond both ends, where the two getters
    // must also agree.
    for (int c = -1; c <= 22; ++c)
        EXPECT_EQ(chart->getcolumntag(c), chart->getcolumnproperty(c, "ColumnTag").toText()) << c;
    EXPECT_EQ(chart->getcolumntag(3), "finish");
    // Column 7 got the fourth tag, the number 17, which reads back as text.
    EXPECT_EQ(chart->getcolumntag(7), "17");
}

TEST_F(DraylineColumnsTest, ColumnWidthIsOneFieldWithWidth)
{
    chart->setcolumnwidth(14, 0.14);
    EXPECT_DOUBLE_EQ(chart->getcolumnproperty(14, "Width").toDouble(), 0.14);
    chart->setcolumnproperty(14, "Width", Variant(2.3));
    // Column 14 is at index 13. Reading the field itself shows that the property and
    // setcolumnwidth share one stored width.
    EXPECT_DOUBLE_EQ(doc().columns[13].width, 2.3);
    chart->setcolumnwidth(14, 0);
    EXPECT_DOUBLE_EQ(chart->getcolumnproperty(14, "width").toDouble(), 0);
    // A text that is no number throws, and the next check shows that the width of 0 set before it
    // is kept.
    EXPECT_THROW(chart->setcolumnproperty(14, "Width", Variant("wide")), common::AppError);
    EXPECT_DOUBLE_EQ(chart->getcolumnproperty(14, "width").toDouble(), 0);
}

TEST_F(DraylineColumnsTest, ColumnHasDataWhenACellHoldsText)
{
    // A cell of blanks does not count as data. The check excludes "Yes" without fixing which other
    // answer is given.
    chart->putcell(3, 5, Variant("  "));
    EXPECT_NE(chart->getcolumnproperty(5, "doescolumnhavedata").toText(), "Yes");
    chart->putcell(4, 5, Variant("12"));
    EXPECT_EQ(chart->getcolumnproperty(5, "doescolumnhavedata").toText(), "Yes");
}

TEST_F(DraylineColumnsTest, CalculationPropertiesAreKeptByName)
{
    // The same property is written twice with different capitals, 1 and then 0. Reading 0 below
    // shows that the second write replaced the first instead of adding another entry.
    chart->setcalculationcolumnproperties(13, "DisplaynumberAlso", Variant(1));
    chart->setcalculationcolumnproperties(13, "Condition1LowValue", Variant(0.99));
    chart->setcalculationcolumnproperties(13, "DisplayNumberAlso", Variant(0));
    const auto& calc = doc().columns[12].calculation;
    EXPECT_EQ(calc.get("displaynumberalso"), Variant(0));
    EXPECT_EQ(calc.get("CONDITION1LOWVALUE"), Variant(0.99));
}

} // namespace
} // namespace drayline_test
