// The tags a chart carries for a later refresh: schedule tag, cell tags, column tags, tag values.
#include "buildharness.h"

#include "builder/charttags.h"
#include "common/text.h"

#include <gtest/gtest.h>

namespace {

using buildtest::Harness;

// The first separator is a bare comma, the later ones a comma and a space. Each field is trimmed,
// so " name " becomes "name", but an empty one keeps its place: readers find the fields by
// position.
TEST(ScheduleTag, JoinsElevenTrimmedFieldsWithTheirSeparators)
{
    struct Case {
        std::vector<std::string> fields;
        std::string tag;
    } cases[] = {
        {{"Refreshable", "name", "none", "gantt", "basicgantt", "11", "", "", "", "", ""},
         "Refreshable,name, none, gantt, basicgantt, 11, , , , , "},
        {{"non-Refreshable", " name ", "finish ", "custom", " dynamicrollup", "9", "a", "", "code", "second",
          " x "},
         "non-Refreshable,name, finish, custom, dynamicrollup, 9, a, , code, second, x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(builder::scheduletagtext(c.fields), c.tag);
}

TEST(ScheduleTag, WriteRecordsTheBuildAndReadTakesWhatATemplateHolds)
{
    Harness h;
    auto& w = h.p.wizard;
    auto& b = h.p.builder;
    w.starttextfield = "name";
    w.finishtextfield = "none";
    w.majortypestring = "gantt";
    w.minortypestring = "basicgantt";
    b.msprojectversion = 11;
    builder::writescheduletag(h.p);
    EXPECT_EQ(h.document().scheduleTag, "Refreshable,name, none, gantt, basicgantt, 11, , , , , ");
    EXPECT_EQ(h.document().expandedScheduleTag, h.document().scheduleTag);

    // Only the first field depends on this switch, so the beginning of the tag is enough to check.
    b.chartrefreshable = false;
    builder::writescheduletag(h.p);
    EXPECT_EQ(h.document().scheduleTag.rfind("non-Refreshable,", 0), 0u);

    // What a custom template's tag gives the build: pieces as they stand, only those present.
    struct Case {
        // Counting the pieces between commas from 0, the reader takes 1 as start field, 2 as
        // finish field, 4 as type, 5 as version and 8 as field8. In the second tag piece 8 is "
        // code", after two empty pieces. Texts keep their leading space, while " 10" is read as
        // the number 10. The fourth tag has only pieces 0 to 3, so its type, version and field8
        // stay as they were.
        std::string tag;
        std::string start, finish, type;
        long version;
        std::string field8;
    } cases[] = {
        {"Refreshable,name, finish, custom, mytype, 10", "name", " finish", " mytype", 10, "old8"},
        {"Refreshable,text1, text2, custom, spacesaver, 11, , , code, f9, ", "text1", " text2", " spacesaver",
         11, " code"},
        {"Refreshable,wbs", "wbs", "keep-finish", "keep-type", 7, "old8"},
        {"Refreshable,wbs, duration, gantt", "wbs", " duration", "keep-type", 7, "old8"},
        {"no commas at all", "keep-start", "keep-finish", "keep-type", 7, "old8"},
        {"", "keep-start", "keep-finish", "keep-type", 7, "old8"},
    };
    for (const auto& c : cases) {
        // All five are set again for each tag, because the reader leaves a field alone when its
        // piece is absent; otherwise a value from the case before would show through.
        w.starttextfield = "keep-start";
        w.finishtextfield = "keep-finish";
        w.minortypestring = "keep-type";
        b.chartversion = 7;
        b.scheduletagfield8 = "old8";
        h.chart->setscheduletag(c.tag);
        builder::readscheduletag(h.p);
        EXPECT_EQ(w.starttextfield, c.start) << c.tag;
        EXPECT_EQ(w.finishtextfield, c.finish) << c.tag;
        EXPECT_EQ(w.minortypestring, c.type) << c.tag;
        EXPECT_EQ(b.chartversion, c.version) << c.tag;
        EXPECT_EQ(b.scheduletagfield8, c.field8) << c.tag;
    }
}

// The percent sign has to be written as %25 as well as the comma as %2c. In "a,b,%2c" the last
// part is literal text; left as it stands, it would read back as a comma, whereas %252c returns as
// %2c.
TEST(TagValue, CommaAndPercentAreWrittenSoThatTheTagSplitsAndReadsBack)
{
    struct Case {
        std::string value;
        std::string tag;
    } cases[] = {
        {"12", "12"}, {"", ""}, {"Lead, A.", "Lead%2c A."}, {"50%", "50%25"}, {"a,b,%2c", "a%2cb%2c%252c"},
    };
    for (const auto& c : cases) {
        const std::string tag = builder::tagvaluetext(c.value);
        EXPECT_EQ(tag, c.tag) << c.value;
        EXPECT_EQ(builder::tagvaluefromtag(tag), c.value) << c.value;
        // The start tag of a symbol is normalised as a whole; the value still reads back.
        const std::string symboltag = common::keyOf(tag + ",Start,name");
        const auto pieces = common::split(symboltag, ",");
        // Exactly three pieces show that no comma of the value got through: "a,b,%2c" unescaped
        // would give five. What reads back is the key form of the value, not the value as typed,
        // since the whole tag was normalised.
        ASSERT_EQ(pieces.size(), 3u) << c.value;
        EXPECT_EQ(builder::tagvaluefromtag(pieces[0]), common::keyOf(c.value)) << c.value;
    }
}

TEST(CellTags, EveryCellOfTheLineCarriesTheTaskTagValue)
{
    Harness h;
    h.openplan("driver-tasks.xml");
    auto design = h.p.builder.objproject->tasks()->UniqueID(11);

    // refreshwith names the task field whose value becomes the tag. The comma in text1 arrives
    // escaped, and an empty field gives an empty tag while the line is still made.
    struct Case {
        std::string field;
        std::string tag;
    } cases[] = {{"uniqueid", "11"}, {"text1", "Lead%2c A."}, {"text2", ""}};
    long line = 0;
    for (const auto& c : cases) {
        h.p.builder.refreshwith = c.field;
        ++line;
        builder::putouttaskcelltags(h.p, line, *design);
        for (int column = 1; column <= 20; ++column)
            EXPECT_EQ(h.celltag(line, column), c.tag) << c.field << " column " << column;
        // The line exists without a stray text in its first column.
        EXPECT_EQ(h.cell(line, 1), "") << c.field;
    }
    EXPECT_EQ(h.lines(), 3);

    // A line that already exists keeps its first column.
    h.chart->putcell(3, 1, common::Variant("Design"));
    h.p.builder.refreshwith = "uniqueid";
    long existing = 3;
    builder::putouttaskcelltags(h.p, existing, *design);
    EXPECT_EQ(h.cell(3, 1), "Design");
    EXPECT_EQ(h.celltag(3, 20), "11");
}

TEST(ColumnTags, TheWizardColumnsAreTaggedInKeyFormAndNoneKeepsTheTemplateTag)
{
    Harness h;
    auto& w = h.p.wizard;
    // Columns 2 and 12 get a tag beforehand because their wizard fields are "none" below: the tag
    // must survive. Left field n belongs to column n and right field n to column 10 + n, so
    // columnright2 is column 12.
    h.chart->setcolumnproperty(2, "columntag", common::Variant("leave"));
    h.chart->setcolumnproperty(12, "columntag", common::Variant("cost"));
    w.columnleft1 = "Name";
    w.columnleft2 = "none";
    w.columnleft3 = "Baseline 1 Cost";
    w.columnright1 = "percent complete";
    w.columnright2 = "none";
    builder::setcolumntags(h.p);
    auto tag = [&](int column) { return h.chart->getcolumnproperty(column, "columntag").toText(); };
    EXPECT_EQ(tag(1), "name");
    EXPECT_EQ(tag(2), "leave");
    EXPECT_EQ(tag(3), "baseline1cost");
    EXPECT_EQ(tag(11), "percentcomplete");
    EXPECT_EQ(tag(12), "cost");
}

} // namespace
