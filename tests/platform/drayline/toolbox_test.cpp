// The toolbox, titles, legend, fonts, misc switches and tags, read back as the callers read them.
#include "fixture.h"

#include "common/errors.h"

namespace drayline_test {
namespace {

using common::Variant;

// Sets chart properties through the engine's members and reads them back, through the matching
// getters or straight from the stored document that doc() returns. The tests with name tables
// write a property under one spelling and read it under another, so they hold the matching of
// names as well as the values. Calls within a test work on the same chart, so later checks lean on
// what earlier calls left there.
class DraylineToolboxTest : public DraylineEngineTest {};

TEST_F(DraylineToolboxTest, SymbolPropertiesReadBackUnderTheirOtherNames)
{
    struct Case {
        const char* setName;
        Variant value;
        const char* getName;
        Variant expected;
    };
    // Type and shape name one property, as do Special and usage. Values can change form on the
    // way: the text "48" comes back as the number 48 and "Baseline" as "baseline", while "Opaque"
    // keeps its capital. The last row's name is found again without its blanks and capitals.
    const Case cases[] = {
        {"Type", Variant(41), "shape", Variant(41)},
        {"type", Variant("48"), "Shape", Variant(48)},
        {"Special", Variant("Baseline"), "usage", Variant("baseline")},
        {"Special", Variant("Comment"), "Usage", Variant("comment")},
        {"Special", Variant("Normal"), "usage", Variant("normal")},
        {"FillColor", Variant(255), "fillcolor", Variant(255)},
        {"outlinecolor", Variant(0), "OutlineColor", Variant(0)},
        {"FillColorAfterStatus", Variant(16711680), "fillcolorafterstatus", Variant(16711680)},
        {"TextPosition", Variant(7), "textposition", Variant(7)},
        {"DatePosition", Variant(13), "dateposition", Variant(13)},
        {"VerticalLevel", Variant(2), "verticallevel", Variant(2)},
        {"TextBack", Variant("Opaque"), "textback", Variant("Opaque")},
        {"Highlight", Variant("0"), "highlight", Variant(0)},
        {"ShowShadow", Variant(1), "showshadow", Variant(1)},
        {"ShadowColor", Variant(14408667), "shadowcolor", Variant(14408667)},
        {"Some Future Name", Variant("kept"), "somefuturename", Variant("kept")},
    };
    for (const auto& c : cases) {
        // Every row writes to symbol 3, so each must be read before the next is set: Type is 41,
        // then 48.
        chart->settoolboxsymbolproperty(3, c.setName, c.value);
        EXPECT_EQ(chart->gettoolboxsymbolproperty(3, c.getName, Variant(3)), c.expected) << c.setName;
    }
    EXPECT_EQ(chart->gettoolboxsymbolproperty(30, "usage").toText(), "normal"); // never set
    chart->settoolboxsymbolproperty(500, "Type", Variant(3));                   // no such item: ignored
    // count looks without adding an entry, so it shows that the ignored call made none.
    EXPECT_EQ(doc().toolboxSymbols.count(500), 0u);
    // A colour that is no number is refused and the old value stays: 255 is from the table's
    // FillColor row.
    EXPECT_THROW(chart->settoolboxsymbolproperty(3, "FillColor", Variant("red")), common::AppError);
    EXPECT_EQ(chart->gettoolboxsymbolproperty(3, "FillColor").toLong(), 255);
}

TEST_F(DraylineToolboxTest, ConnectorsAndSummarySymbols)
{
    chart->settoolboxHorizontalConnectorProperty(7, "Type", Variant(21));
    chart->settoolboxHorizontalConnectorProperty(7, "Fillcolor", Variant(255));
    chart->settoolboxHorizontalConnectorProperty(7, "AfterStatusFillcolor", Variant(255));
    chart->settoolboxHorizontalConnectorProperty(7, "linePattern", Variant(3));
    chart->SetToolboxVerticalConnectorProperty(1, "Roundedcorners", Variant("on"));
    chart->SetToolboxVerticalConnectorProperty(1, "color", Variant(0));
    chart->settoolboxproperty("Combo", Variant(7));
    chart->setsummarysymbols(1, 1, 2);
    chart->setbaselinesummarysymbols(11, 6, 12);
    // Horizontal connectors are filed in toolboxConnectors under their item number, vertical ones
    // in toolboxLinks. A missing entry makes at throw, which fails the test.
    const auto& c = doc().toolboxConnectors.at(7);
    EXPECT_EQ(c.type, 21);
    EXPECT_EQ(c.fill, 255);
    EXPECT_EQ(c.fillAfterStatus, 255);
    EXPECT_EQ(c.linePattern, 3);
    EXPECT_TRUE(doc().toolboxLinks.at(1).roundedCorners);
    EXPECT_EQ(doc().toolboxProps.get("combo"), Variant(7));
    EXPECT_EQ(doc().baselineSummarySymbols[1], 6);
}

TEST_F(DraylineToolboxTest, TitlesLegendAndFonts)
{
    // Titles are kept as given: the blank at the end stays, an empty title is allowed and the date
    // is not rewritten.
    chart->settitle1("Office Move ");
    chart->settitle2("");
    chart->settitle3("Status: 03/01/2025");
    EXPECT_EQ(chart->gettitle1().toText(), "Office Move ");
    EXPECT_EQ(chart->gettitle2().toText(), "");
    EXPECT_EQ(chart->gettitle3().toText(), "Status: 03/01/2025");

    const std::pair<Variant, double> heights[] = {{Variant(0.4), 0.4}, {Variant(1), 1}, {Variant(0.0), 0}};
    for (const auto& [set, expected] : heights) {
        chart->SetLegendHeight(set);
        EXPECT_DOUBLE_EQ(chart->getlegendproperty(0, "height").toDouble(), expected);
    }
    chart->setlegendtext(4, "Start", "Finish");
    chart->setlegendsymbology(4, 3, 2, 4);
    EXPECT_EQ(doc().legend.at(4).text2, "Finish");
    EXPECT_EQ(doc().legend.at(4).c, 4);

    EXPECT_EQ(chart->getfontsize(1).toShort(), 10);
    chart->setfontsize(1, Variant(12));
    EXPECT_EQ(chart->getfontsize(1).toShort(), 12);
    chart->setfontstyle(22, 0, 14);
    // setfontstyle carries the size as its last argument, so it feeds the same getter as
    // setfontsize.
    EXPECT_EQ(chart->getfontsize(22).toShort(), 14);
}

TEST_F(DraylineToolboxTest, MiscSwitchesAndTags)
{
    struct Case {
        const char* setName;
        Variant value;
        const char* getName;
        Variant expected;
    };
    // Blanks count for nothing on either side: "minute detail" is found as "minutedetail", and
    // "hourlydetail" as "hourly detail".
    const Case cases[] = {
        {"worksaturday", Variant(1), "WorkSaturday", Variant(1)},
        {"worksunday", Variant(0), "WorkSunday", Variant(0)},
        {"WeekStartDay", Variant(2), "Weekstartday", Variant(2)},
        {"minute detail", Variant(1), "minutedetail", Variant(1)},
        {"hourlydetail", Variant(1), "hourly detail", Variant(1)},
        {"ShowCurrentDateLine", Variant(1), "Showcurrentdateline", Variant(1)},
        {"HighlightMarkedSymbols", Variant(0), "highlightmarkedsymbols", Variant(0)},
    };
    for (const auto& c : cases) {
        chart->setmiscproperty(c.setName, c.value);
        EXPECT_EQ(chart->getmiscproperty(c.getName), c.expected) << c.setName;
    }
    // A name never set gives empty text and no error.
    EXPECT_EQ(chart->getmiscproperty("NeverSet").toText(), "");

    // The doubled blanks, the empty entry between commas and the mixed case must all come back
    // unchanged.
    const std::string tag = "refreshable,  Name ,Finish,gantt,ganttstepbystep,12,,x";
    chart->setscheduletag("first");
    chart->setscheduletag(tag);
    chart->setexpandedscheduletag(tag);
    EXPECT_EQ(chart->getscheduletag().toText(), tag);
    EXPECT_EQ(chart->GetNumberofFreeTextBlocksUsed().toLong(), 0);
    EXPECT_EQ(chart->getfreetextproperty(1, "TagInfo").toText(), "");
}

} // namespace
} // namespace drayline_test
