// The stoplight column of the step-by-step Gantt chart with its legend, and the letter and number
// cells of the stoplight chart types.
#include "buildharness.h"

#include "builder/indicators.h"

#include <gtest/gtest.h>

namespace {

using buildtest::Harness;
using common::Variant;

// Calls the rule functions on plain values, with no chart or plan, so a failure here points to a
// rule and not to the code that writes the cells.
TEST(StoplightCells, TheRulesGiveTheirLettersAndNumbers)
{
    // A positive variance means over cost: 0.01 is already R, exactly 0 is Y and -10 is G, so the
    // amount over does not matter, only the sign.
    struct CostCase {
        double cv;
        const char* letter;
    } costCases[] = {{0, "Y"}, {50, "R"}, {0.01, "R"}, {-10, "G"}};
    for (const auto& c : costCases)
        EXPECT_EQ(builder::costvarianceletter(c.cv), c.letter) << c.cv;

    // Completion is decided before status: 100 percent gives C even with status 2. Below 100,
    // status 2 gives L, whether it arrives as a number or as the text "2"; statuses 1 and 3 and an
    // empty status give O, and 99 percent is not yet complete.
    struct ProgressCase {
        double percent;
        Variant status;
        const char* letter;
    } progressCases[] = {{100, Variant(2), "C"},  {100, Variant(0), "C"}, {40, Variant(2), "L"},
                         {40, Variant("2"), "L"}, {40, Variant(1), "O"},  {0, Variant(3), "O"},
                         {99, Variant(), "O"}};
    for (const auto& c : progressCases)
        EXPECT_EQ(builder::progressletter(c.percent, c.status), c.letter)
            << c.percent << " " << c.status.toText();

    // Below 100 percent the number is 1 plus one for a positive variance and one for status 2, so
    // 50 with status 2 gives 3. A 2 alone does not tell which of the two applies.
    struct NumberCase {
        double cv;
        Variant status;
        double percent;
        const char* number;
    } numberCases[] = {
        {50, Variant(2), 100, "4"}, // complete, whatever the variances
        {50, Variant(2), 0, "3"},   // over cost and late
        {-10, Variant(1), 0, "1"},  // neither
        {0, Variant(3), 0, "1"},    // no variance counts as cost OK
        {50, Variant(1), 0, "2"},   // over cost only
        {-10, Variant(2), 60, "2"}, // late only
    };
    for (const auto& c : numberCases)
        EXPECT_EQ(builder::costandschedulenumber(c.cv, c.status, c.percent), c.number)
            << c.cv << " " << c.status.toText() << " " << c.percent;

    // Just 0 is remapped, to 4, so statuses 0 and 4 end up with the same cell value. The other
    // values tried, the unexpected 7 and the text "late" among them, come back unchanged.
    struct StatusCase {
        Variant status;
        Variant cell;
    } statusCases[] = {{Variant(0), Variant(4)},          {Variant(1), Variant(1)}, {Variant(2), Variant(2)},
                       {Variant(3), Variant(3)},          {Variant(4), Variant(4)}, {Variant(7), Variant(7)},
                       {Variant("late"), Variant("late")}};
    for (const auto& c : statusCases)
        EXPECT_EQ(builder::statusstoplightvalue(c.status), c.cell) << c.status.toText();

    // Text that holds no number, such as "NA", becomes 0 instead of raising an error, and
    // costvarianceletter turns a 0 into Y.
    EXPECT_EQ(builder::costvariancevalue(Variant("")), 0);
    EXPECT_EQ(builder::costvariancevalue(Variant("NA")), 0);
    EXPECT_EQ(builder::costvariancevalue(Variant(-12.5)), -12.5);
}

// Runs the cell writer over five tasks for each type and compares the column as one list, so a
// failure shows all five cells side by side. The last two types write nothing, although one of
// them has "stoplight" in its name.
TEST(StoplightCells, EachStoplightTypeWritesItsCellsOfThePlansTasks)
{
    // Status date 12 March: 1 complete (+50), 2 late (+50), 3 on time (-10), 4 not started (0),
    // 5 late (-20).
    struct Case {
        const char* type;
        // stoplightindicators has two rows because it fills two columns: the cost letter in 11 and
        // the progress letter in 13. Task 5, late but under cost, reads G in 11 and L in 13.
        int column;
        std::vector<std::string> cells; // tasks 1 to 5
    } cases[] = {
        {"stoplightindicators", 11, {"R", "R", "G", "Y", "G"}},
        {"stoplightindicators", 13, {"C", "L", "O", "O", "L"}},
        {"costandschedulestoplight", 11, {"4", "3", "1", "1", "2"}},
        {"statusstoplight", 11, {"4", "2", "1", "3", "2"}},
        {"basicgantt", 11, {"", "", "", "", ""}},
        {"stoplightvariety", 11, {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        // A fresh harness for each case keeps cells written for one type from passing as the
        // output of the next.
        Harness h;
        h.openplan("stoplight-tasks.xml");
        h.p.wizard.minortypestring = c.type;
        std::vector<std::string> cells;
        for (long uid = 1; uid <= 5; ++uid) {
            auto task = h.p.builder.objproject->tasks()->UniqueID(uid);
            h.p.builder.currentline = uid;
            long line = uid;
            builder::putoutspecialindicatorcolumns(h.p, *task, line);
            cells.push_back(h.cell(uid, c.column));
        }
        EXPECT_EQ(cells, c.cells) << c.type << " column " << c.column;
        // Column 13 must stay blank for the types that write no progress letter. The type is
        // wrapped in a std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (c.column == 11 && std::string(c.type) != "stoplightindicators") {
            for (long uid = 1; uid <= 5; ++uid)
                EXPECT_EQ(h.cell(uid, 13), "") << c.type;
        }
    }
}

// A task whose every field read fails.
class UnreadableTask : public platform::Task {
  public:
    Variant get(const std::string& name) override
    {
        // Counted before the throw, so a read whose exception is swallowed on the way up still
        // shows in the count.
        ++reads;
        throw common::AppError(common::err::unknownMember, "cannot read " + name, "task");
    }
    void set(const std::string&, const Variant&) override {}
    // The relations answer null and are not counted; reads covers calls to get alone.
    std::shared_ptr<platform::AssignmentList> assignments() override { return nullptr; }
    std::shared_ptr<platform::TaskList> outlinechildren() override { return nullptr; }
    std::shared_ptr<platform::TaskList> SuccessorTasks() override { return nullptr; }
    std::shared_ptr<platform::Project> Parent() override { return nullptr; }
    platform::TimeScaleValues TimeScaleData(const std::string&, const std::string&, long, int, int) override
    {
        return {};
    }
    int reads = 0;
};

// Checks both sides of the type test: the types without these cells must return before touching
// the task, and a stoplight type must let the read error through.
TEST(StoplightCells, OnlyTheStoplightTypesReadTheTask)
{
    for (const char* type : {"basicgantt", "ganttstepbystep", "costvariance", "stoplightvariety"}) {
        Harness h;
        h.p.wizard.minortypestring = type;
        UnreadableTask task;
        long line = 1;
        EXPECT_NO_THROW(builder::putoutspecialindicatorcolumns(h.p, task, line)) << type;
        EXPECT_EQ(task.reads, 0) << type;
    }
    // A stoplight type hands the failure to its caller, which reports it.
    Harness h;
    h.p.wizard.minortypestring = "statusstoplight";
    UnreadableTask task;
    long line = 1;
    EXPECT_THROW(builder::putoutspecialindicatorcolumns(h.p, task, line), common::AppError);
}

// A chart whose columns 1 to 20 are free except the ones named.
void useColumns(Harness& h, std::initializer_list<int> used)
{
    // Width, smart kind and tag are cleared on every column first, so nothing already in the
    // document can make a column look used.
    for (auto& column : h.document().columns) {
        column.width = 0;
        column.smart = "none";
        column.tag.clear();
    }
    for (int column : used) {
        // Chart columns are numbered from 1 but stored from index 0, so column 13 is at index 12.
        h.document().columns[static_cast<size_t>(column - 1)].width = 0.8;
        h.document().columns[static_cast<size_t>(column - 1)].tag = "number1";
    }
}

// Sets up the column for each kind and checks three things that have to fit together: the column
// chosen, the conditions that turn a number into a symbol, and the legend items that explain those
// symbols.
TEST(StoplightColumn, TheColumnAndItsLegendFollowTheKind)
{
    struct Legend {
        std::string text1, text2;
    };
    struct Case {
        // The kind is matched without regard to case, as the first two rows show. The date kind
        // lists "later than" first, while the number kinds start with "less than".
        std::string kind;
        std::vector<Legend> legend; // items 4, 5, 10
    } cases[] = {
        {"singlenumber", {{"Number1<", "0"}, {"Number1>", "0 and < 1"}, {"Number1>=", "1"}}},
        {"SingleNumber", {{"Number1<", "0"}, {"Number1>", "0 and < 1"}, {"Number1>=", "1"}}},
        {"comparetwonumbercolumns",
         {{"Number4<", "Number5"}, {"Number4=", "Number5"}, {"Number4>", "Number5"}}},
        {"comparetwodatecolumns", {{"Start>", "Finish"}, {"Start=", "Finish"}, {"Start<", "Finish"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Harness h;
        // With 11 and 12 taken, 13 is the first free column from 11 on, the same one nextcolumn is
        // set to below.
        useColumns(h, {1, 11, 12});
        auto& w = h.p.wizard;
        w.minortypestring = "ganttstepbystep";
        w.stoplighttype = c.kind;
        // All five fields are filled for every kind, so the legend also proves that each kind
        // picks its own: stoplight1 for a single number, 2 and 3 for dates, 4 and 5 for two
        // numbers.
        w.stoplight1 = "Number1";
        w.stoplight2 = "Start";
        w.stoplight3 = "Finish";
        w.stoplight4 = "Number4";
        w.stoplight5 = "Number5";
        w.ganttstoplighttitle = "Health";
        h.p.builder.nextcolumn = 13;
        builder::setupstoplightcolumn(h.p);

        EXPECT_EQ(h.p.builder.nextcolumn, 14);
        EXPECT_EQ(h.p.builder.stoplightcolumnnumber, 13);
        const auto& column = h.document().columns[12];
        EXPECT_DOUBLE_EQ(column.width, 1);
        EXPECT_EQ(column.smart, "Stoplight");
        EXPECT_EQ(column.heading1, "Health");
        EXPECT_FALSE(column.currency);
        const auto& calc = column.calculation;
        EXPECT_EQ(calc.get("IndicatorType").toText(), "2");
        // The column compares against itself: the number in its own cell selects the symbol.
        EXPECT_EQ(calc.get("ColumnToCompare").toText(), "13");
        EXPECT_EQ(calc.get("DisplaynumberAlso").toText(), "0");
        // Each range reaches 0.01 to either side of a whole number, so a cell holding 2 meets only
        // the second condition, 1.99 to 2.01.
        const char* bounds[][2] = {{"0.99", "1.01"}, {"1.99", "2.01"}, {"2.99", "3.01"}};
        for (int n = 1; n <= 3; ++n) {
            const std::string condition = "Condition" + std::to_string(n);
            EXPECT_EQ(calc.get(condition + "Symbol").toText(), std::to_string(18 + n));
            EXPECT_EQ(calc.get(condition + "LowValue").toText(), bounds[n - 1][0]);
            EXPECT_EQ(calc.get(condition + "HighValue").toText(), bounds[n - 1][1]);
            EXPECT_EQ(calc.get(condition + "Status").toText(), "1");
        }
        const int items[] = {4, 5, 10};
        for (int i = 0; i < 3; ++i) {
            const auto& item = h.document().legend[items[i]];
            EXPECT_EQ(item.text1, c.legend[static_cast<size_t>(i)].text1) << items[i];
            EXPECT_EQ(item.text2, c.legend[static_cast<size_t>(i)].text2) << items[i];
            // Items 4, 5 and 10 carry 19, 20 and 21, the same numbers as the symbols of conditions
            // 1 to 3. If one side changes without the other, the legend describes the wrong
            // symbol.
            EXPECT_EQ(item.a, 19 + i);
            EXPECT_EQ(item.b, 0);
        }
        EXPECT_DOUBLE_EQ(h.document().legendHeight, 1);
    }
}

TEST(StoplightColumn, WithoutAKindOrAFreeColumnNothingIsWritten)
{
    {
        SCOPED_TRACE("kind none: the next column still moves on");
        Harness h;
        useColumns(h, {1, 11, 12});
        h.p.wizard.minortypestring = "ganttstepbystep";
        h.p.wizard.stoplighttype = "none";
        h.p.builder.nextcolumn = 13;
        // Taken before the call, because the check is that the height stays as it was, whatever
        // the document started with.
        const double legendHeight = h.document().legendHeight;
        builder::setupstoplightcolumn(h.p);
        EXPECT_EQ(h.p.builder.nextcolumn, 14);
        EXPECT_EQ(h.document().columns[12].smart, "none");
        EXPECT_TRUE(h.document().legend.empty());
        EXPECT_DOUBLE_EQ(h.document().legendHeight, legendHeight);
    }
    {
        SCOPED_TRACE("every right-hand column in use");
        Harness h;
        useColumns(h, {1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
        h.p.wizard.minortypestring = "ganttstepbystep";
        h.p.wizard.stoplighttype = "singlenumber";
        builder::setupstoplightcolumn(h.p);
        // -1 marks that no column was found; code that uses the number as an index has to test for
        // it first.
        EXPECT_EQ(h.p.builder.stoplightcolumnnumber, -1);
        EXPECT_TRUE(h.document().legend.empty());
        for (const auto& column : h.document().columns)
            EXPECT_TRUE(column.calculation.empty());
    }
    {
        SCOPED_TRACE("the other step-by-step key keeps the next column");
        Harness h;
        useColumns(h, {1, 11});
        h.p.wizard.minortypestring = "stepbystep";
        h.p.wizard.stoplighttype = "singlenumber";
        h.p.builder.nextcolumn = 12;
        builder::setupstoplightcolumn(h.p);
        // Here the stoplight still gets column 12, but nextcolumn is not advanced past it as it is
        // for ganttstepbystep.
        EXPECT_EQ(h.p.builder.nextcolumn, 12);
        EXPECT_EQ(h.p.builder.stoplightcolumnnumber, 12);
    }
}

// The step-by-step Gantt with a stoplight column: each line's number shows the symbol whose
// legend item describes the task's value.
TEST(StoplightColumn, TheStepByStepGanttFillsItsStoplightColumn)
{
    // Goes through a whole build, so the number written on each line is checked together with the
    // legend set up for it.
    Harness h;
    h.openplan("status-cells.xml");
    h.chart->loadfileastemplate(buildtest::systemFolder() + "msp/ganttstepbystep.dya");
    auto& w = h.p.wizard;
    w.majortypestring = "gantt";
    w.minortypestring = "ganttstepbystep";
    w.columnleft1 = "name";
    w.stoplightcolumn = 1;
    w.stoplighttype = "singlenumber";
    w.stoplight1 = "Number1";
    w.ganttstoplighttitle = "Number1";
    ASSERT_TRUE(h.build());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;

    const int column = h.p.builder.stoplightcolumnnumber;
    // Stops the test here if no column was found, since column - 1 is used as an index next.
    ASSERT_GE(column, 11);
    EXPECT_EQ(h.document().columns[static_cast<size_t>(column - 1)].heading1, "Number1");
    // Number1 of the four tasks: -2, 0.5, 3 and none.
    EXPECT_EQ(h.cell(1, column), "1");
    // 0.5 lies between 0 and 1, which is the second condition; -2 falls below 0 and gives 1, and 3
    // is at least 1 and gives 3. The task without a value stays blank and is not treated as 0.
    EXPECT_EQ(h.cell(2, column), "2");
    EXPECT_EQ(h.cell(3, column), "3");
    EXPECT_EQ(h.cell(4, column), "");
    EXPECT_EQ(h.document().legend[4].text1 + " " + h.document().legend[4].text2, "Number1< 0");
    EXPECT_EQ(h.document().legend[10].text1 + " " + h.document().legend[10].text2, "Number1>= 1");
}

} // namespace
