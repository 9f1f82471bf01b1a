// Data graphs on the page: bands under the task lines, lines and bars on the time scale, the
// scale and its labels, the key, and graphs plotted over the task-line area.
#include "chart.h"

#include "platform/drayline/render/textshaper.h"

#include "common/dates.h"

#include <algorithm>

namespace render_test {
namespace {

using common::makeDate;

class GraphTest : public ChartTest {
  protected:
    // A daily graph 1 of one inch with the named sets, values by day of March 2025.
    void graph(int number, const std::string& kind,
               const std::vector<std::pair<std::string, std::vector<int>>>& sets)
    {
        engine.setvaluesetdatealignment("daily");
        engine.setdatagraphproperty(number, "Height", Variant(1));
        engine.setdatagraphproperty(number, "linebar", Variant(kind));
        for (const auto& [name, values] : sets) {
            engine.Setvaluesetname(++slots, name);
            engine.setvaluesetproperty(Variant(slots), "LineColor", Variant(slots == 1 ? 0L : 16711680L));
            for (size_t day = 0; day < values.size(); ++day)
                if (values[day] != 0)
                    engine.SetglobalValueSetValue(name, Variant("03/" + std::to_string(day + 1) + "/2025"),
                                                  values[day]);
            engine.setdatagraphproperty(number, "IncludeValueSet", Variant(name));
        }
    }
    double dayMiddle(const ChartLayout& layout, int day) const
    {
        return (layout.xOf(makeDate(2025, 3, day)) + layout.xOf(makeDate(2025, 3, day + 1))) / 2;
    }
    std::vector<std::string> axisLabels(const PageList& page) const
    {
        std::vector<std::string> labels;
        for (const TextRun& run : shapes<TextRun>(page, Role::Graph))
            if (run.align == Align::Right) labels.push_back(run.text);
        return labels;
    }
    int slots = 0;
};

TEST_F(GraphTest, LineGraphStandsInItsBandUnderTheTaskLinesThroughItsPeriodsMiddles)
{
    smallChart();
    const double linesBefore = scheduleHeight(doc());
    graph(1, "line", {{"Cost", {100, 300, 200}}, {"Baseline Cost", {50, 50, 50, 50}}});
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    // The band takes its inch from the task lines.
    EXPECT_DOUBLE_EQ(layout.schedule().h, linesBefore - 1);
    const auto frames = shapes<RectShape>(page, Role::Graph);
    ASSERT_FALSE(frames.empty());
    EXPECT_DOUBLE_EQ(frames[0].box.y, layout.schedule().bottom());
    EXPECT_DOUBLE_EQ(frames[0].box.h, 1);

    std::vector<LineShape> lines;
    for (const LineShape& line : shapes<LineShape>(page, Role::Graph))
        if (line.points.size() > 2) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].points.size(), 3u);
    for (int day = 1; day <= 3; ++day)
        EXPECT_NEAR(lines[0].points[static_cast<size_t>(day - 1)].x, dayMiddle(layout, day), 1e-9);
    EXPECT_LT(lines[0].points[1].y, lines[0].points[2].y); // 300 stands above 200
    EXPECT_LT(lines[0].points[2].y, lines[0].points[0].y);
    EXPECT_EQ(lines[0].colour, (Colour{0, 0, 0}));
    EXPECT_EQ(lines[1].colour, (Colour{0, 0, 255}));
    // 0 to a rounded top in 4 to 6 steps, labelled left of the band; the key names the sets.
    EXPECT_EQ(axisLabels(page), (std::vector<std::string>{"0", "50", "100", "150", "200", "250", "300"}));
    const auto texts = this->texts(page, Role::Graph);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Baseline Cost"), texts.end());
}

TEST_F(GraphTest, BarsStandSideBySideAndCumulativeSetsShowTheirRunningTotal)
{
    smallChart();
    graph(1, "bar", {{"Work", {100, 100}}, {"Actual Work", {40, 40}}});
    engine.setvaluesetproperty(Variant(2), "Show", Variant("GraphCumulativeOn"));
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    std::vector<RectShape> bars;
    for (const RectShape& r : shapes<RectShape>(page, Role::Graph))
        if (r.fill && r.box.x >= layout.schedule().x) bars.push_back(r); // not the key's samples
    ASSERT_EQ(bars.size(), 4u);
    const RectShape& work1 = bars[0];
    const RectShape& work2 = bars[1];
    const RectShape& actual1 = bars[2];
    const RectShape& actual2 = bars[3];
    EXPECT_GE(work1.box.x, layout.xOf(makeDate(2025, 3, 1)));
    EXPECT_NEAR(actual1.box.x, work1.box.right(), 1e-9);
    EXPECT_LE(actual1.box.right(), layout.xOf(makeDate(2025, 3, 2)));
    EXPECT_DOUBLE_EQ(work1.box.h, work2.box.h);
    EXPECT_NEAR(actual2.box.h, 2 * actual1.box.h, 1e-9); // 40, then 80
    EXPECT_NEAR(work1.box.bottom(), actual1.box.bottom(), 1e-9);
}

// A plan of many periods (ninety years of days, a long plan's weeks) has every one drawn: the
// line runs to the last value, a point in each period's middle, none cut off after some count.
TEST_F(GraphTest, ALineRunsThroughEveryPeriodOfALongPlan)
{
    smallChart();
    engine.setstartandenddates(Variant("01/01/2000"), Variant("12/31/2089"));
    engine.setvaluesetdatealignment("daily");
    engine.setdatagraphproperty(1, "Height", Variant(1));
    engine.setdatagraphproperty(1, "linebar", Variant("line"));
    engine.Setvaluesetname(1, "Cost");
    const common::DateTime first = makeDate(2000, 1, 1), last = makeDate(2089, 12, 31);
    for (common::DateTime day = first; day <= last; day = common::addDays(day, 1000))
        engine.SetglobalValueSetValue("Cost", Variant(day), 100);
    engine.SetglobalValueSetValue("Cost", Variant(last), 300);
    engine.setdatagraphproperty(1, "IncludeValueSet", Variant("Cost"));
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    std::vector<LineShape> lines;
    for (const LineShape& line : shapes<LineShape>(page, Role::Graph))
        if (line.points.size() > 2) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    const auto& points = lines[0].points;
    EXPECT_EQ(static_cast<long>(points.size()), common::daysBetween(first, last) + 1);
    const double lastMiddle = (layout.xOf(last) + layout.xOf(common::addDays(last, 1))) / 2;
    EXPECT_NEAR(points.back().x, std::min(lastMiddle, layout.schedule().right()), 1e-6);
    EXPECT_LT(points.back().y, points.front().y); // 300 stands above 100
}

// A cumulative set whose values begin before the chart's window shows, in the window's first
// period, the running total of all that came before.
TEST_F(GraphTest, ACumulativeSetCarriesWhatCameBeforeTheWindowIntoIt)
{
    smallChart();
    engine.setdatagraphproperty(1, "Height", Variant(1));
    engine.setdatagraphproperty(1, "linebar", Variant("bar"));
    engine.setvaluesetdatealignment("monthly");
    engine.Setvaluesetname(1, "Spent");
    engine.setvaluesetproperty(Variant(1), "Show", Variant("GraphCumulativeOn"));
    engine.SetglobalValueSetValue("Spent", Variant("01/15/1990"), 1000);
    engine.SetglobalValueSetValue("Spent", Variant("02/10/2025"), 500);
    engine.SetglobalValueSetValue("Spent", Variant("03/10/2025"), 500);
    engine.setdatagraphproperty(1, "IncludeValueSet", Variant("Spent"));
    const ChartLayout layout(doc());
    std::vector<RectShape> bars;
    for (const RectShape& r : shapes<RectShape>(layout.page(1), Role::Graph))
        if (r.fill && r.box.x >= layout.schedule().x) bars.push_back(r);
    // February's sliver at the window's edge and March: 1,000 + 500, then 2,000 of a plot of 2,000.
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(axisLabels(layout.page(1)), (std::vector<std::string>{"0", "500", "1,000", "1,500", "2,000"}));
    const double plot = 1 - 0.04 * 3;
    EXPECT_NEAR(bars[1].box.h, plot, 1e-9);
    EXPECT_NEAR(bars[0].box.h, plot * 1500 / 2000, 1e-9);
}

// A level of hundreds of millions is wider than the strip left of the band: it is set smaller or
// reads "###", never cut to a smaller amount ("$200,000,00").
TEST_F(GraphTest, LevelsTooWideForTheirStripAreNeverCut)
{
    smallChart();
    graph(1, "line", {{"Cost", {120000000, 200000000}}});
    engine.setvaluesetproperty(Variant(1), "Show", Variant("CurrencyOn"));
    const PageList page = ChartLayout(doc()).page(1);
    int levels = 0;
    for (const TextRun& run : shapes<TextRun>(page, Role::Graph)) {
        if (run.align != Align::Right) continue;
        ++levels;
        SCOPED_TRACE(run.text);
        EXPECT_TRUE(run.text == "###" ||
                    TextShaper::shared().width(run.text, run.points, false) <= run.box.w + 1e-9);
    }
    EXPECT_GE(levels, 4);
}

TEST_F(GraphTest, ScaleLabelsFollowTheGraphsOwnScaleAndCurrency)
{
    smallChart();
    graph(1, "line", {{"Cost", {1200, 2500}}});
    engine.setvaluesetproperty(Variant(1), "Show", Variant("CurrencyOn"));
    engine.setmiscproperty("CurrencySymbol", Variant("€"));
    EXPECT_EQ(axisLabels(ChartLayout(doc()).page(1)),
              (std::vector<std::string>{"€0", "€500", "€1,000", "€1,500", "€2,000", "€2,500"}));
    engine.setdatagraphproperty(1, "LowY", Variant(1000));
    engine.setdatagraphproperty(1, "IncY", Variant(1000));
    engine.setdatagraphproperty(1, "HighY", Variant(3000));
    EXPECT_EQ(axisLabels(ChartLayout(doc()).page(1)),
              (std::vector<std::string>{"€1,000", "€2,000", "€3,000"}));
}

// Money levels take the chart's currency where it stands and with its decimals.
TEST_F(GraphTest, MoneyLevelsTakeTheChartsCurrencyWhereItStands)
{
    smallChart();
    graph(1, "line", {{"Cost", {1200, 2500}}});
    engine.setvaluesetproperty(Variant(1), "Show", Variant("CurrencyOn"));
    engine.setmiscproperty("CurrencySymbol", Variant("€"));
    engine.setmiscproperty("CurrencySymbolPosition", Variant(3));
    engine.setdatagraphproperty(1, "LowY", Variant(1000));
    engine.setdatagraphproperty(1, "IncY", Variant(1000));
    engine.setdatagraphproperty(1, "HighY", Variant(3000));
    EXPECT_EQ(axisLabels(ChartLayout(doc()).page(1)),
              (std::vector<std::string>{"1,000 €", "2,000 €", "3,000 €"}));
}

// A chart whose window cuts its first and last month still draws those months: with monthly
// values for March, April and May and a window from 20 March to 10 May, the line has three points,
// each in the part of its month that shows. Weekly periods likewise.
TEST_F(GraphTest, PeriodsTheWindowCutsKeepTheirPoints)
{
    const struct {
        const char* alignment;
        std::vector<const char*> dates;
        common::DateTime lastFrom, lastTo; // the last period, as far as it can show
    } cases[] = {
        {"monthly", {"03/31/2025", "04/30/2025", "05/31/2025"}, makeDate(2025, 5, 1), makeDate(2025, 5, 11)},
        {"weekly",
         {"03/22/2025", "03/29/2025", "04/05/2025", "05/09/2025"},
         makeDate(2025, 5, 3),
         makeDate(2025, 5, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        clearChart();
        slots = 0;
        smallChart();
        engine.setstartandenddates(Variant("03/20/2025"), Variant("05/10/2025"));
        engine.setvaluesetdatealignment(c.alignment);
        engine.setdatagraphproperty(1, "Height", Variant(1));
        engine.setdatagraphproperty(1, "linebar", Variant("line"));
        engine.Setvaluesetname(1, "Cost");
        for (const char* date : c.dates)
            engine.SetglobalValueSetValue("Cost", Variant(date), 100);
        engine.setdatagraphproperty(1, "IncludeValueSet", Variant("Cost"));
        const ChartLayout layout(doc());
        std::vector<LineShape> lines;
        for (const LineShape& line : shapes<LineShape>(layout.page(1), Role::Graph))
            if (line.points.size() >= 3) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u);
        const auto& points = lines[0].points;
        EXPECT_GE(points.size(), c.dates.size());
        EXPECT_GE(points.front().x, layout.schedule().x);
        EXPECT_LE(points.back().x, layout.schedule().right());
        // The last period's point lies in the days of it that show, up to 10 May.
        EXPECT_GT(points.back().x, layout.xOf(c.lastFrom) - 1e-9);
        EXPECT_LT(points.back().x, layout.xOf(c.lastTo));
    }
}

TEST_F(GraphTest, LevelsOfWorkNameTheirUnitAndSetsOfTwoUnitsNameNone)
{
    smallChart();
    graph(1, "bar", {{"Work", {40, 80}}, {"Actual Work", {20}}});
    engine.setvaluesetproperty(Variant(1), "Unit", Variant("h"));
    engine.setvaluesetproperty(Variant(2), "Unit", Variant("h"));
    EXPECT_EQ(axisLabels(ChartLayout(doc()).page(1)),
              (std::vector<std::string>{"0 h", "20 h", "40 h", "60 h", "80 h"}));
    engine.setvaluesetproperty(Variant(2), "Unit", Variant("d"));
    EXPECT_EQ(axisLabels(ChartLayout(doc()).page(1)),
              (std::vector<std::string>{"0", "20", "40", "60", "80"}));
}

TEST_F(GraphTest, IgnoredZeroesBreakTheLineAndNumericSetsPrintTheirValues)
{
    smallChart();
    graph(1, "line", {{"Cost", {10, 20, 0, 30, 40}}});
    auto lines = [&] {
        std::vector<size_t> sizes;
        for (const LineShape& line : shapes<LineShape>(ChartLayout(doc()).page(1), Role::Graph))
            if (line.points.size() > 2 || (line.points.size() == 2 && line.points[0].y != line.points[1].y))
                sizes.push_back(line.points.size());
        return sizes;
    };
    EXPECT_EQ(lines(), std::vector<size_t>{5}); // through the 0 of day 3
    engine.setvaluesetproperty(Variant(1), "Show", Variant("IgnoreZeroesOn"));
    EXPECT_EQ(lines(), (std::vector<size_t>{2, 2}));

    engine.setvaluesetproperty(Variant(1), "Show", Variant("NumericOn"));
    const auto texts = this->texts(ChartLayout(doc()).page(1), Role::Graph);
    for (const char* value : {"10", "20", "30", "40"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), value), texts.end()) << value;
}

TEST_F(GraphTest, GraphOverTheScheduleTakesNoBandAndLiesBehindTheBars)
{
    smallChart();
    engine.AddSymbol(1, Variant("03/05/2025"), 3);
    engine.AddSymbol(1, Variant("03/10/2025"), 4);
    const double linesBefore = scheduleHeight(doc());
    graph(1, "line", {{"Cost", {100, 300, 200}}});
    engine.setdatagraphproperty(1, "PlotInScheduleArea", Variant("on"));
    engine.setdatagraphproperty(1, "Height", Variant(0.4));
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    EXPECT_DOUBLE_EQ(layout.schedule().h, linesBefore);
    size_t firstGraph = page.items.size(), firstBar = page.items.size();
    for (size_t i = 0; i < page.items.size(); ++i) {
        if (page.items[i].role == Role::Graph) firstGraph = std::min(firstGraph, i);
        if (page.items[i].role == Role::Bar) firstBar = std::min(firstBar, i);
    }
    EXPECT_LT(firstGraph, firstBar);
    // One curve; the other lines are the axis, its ticks and the key's sample.
    std::vector<LineShape> curves;
    for (const LineShape& line : shapes<LineShape>(page, Role::Graph))
        if (line.points.size() > 2) curves.push_back(line);
    ASSERT_EQ(curves.size(), 1u);
    // The lower 40 % of the task-line area holds the graph's scale.
    const Box& s = layout.schedule();
    for (const Point& point : curves[0].points) {
        EXPECT_GE(point.y, s.bottom() - 0.4 * s.h);
        EXPECT_LE(point.y, s.bottom());
    }
}

TEST_F(GraphTest, GraphOverTheScheduleLabelsItsLevelsBesideTheScheduleAndNamesItsSetsInTheFoot)
{
    smallChart();
    engine.AddSymbol(1, Variant("03/05/2025"), 3);
    const double widthBefore = ChartLayout(doc()).schedule().w;
    graph(1, "line", {{"Cost", {1, 2, 3}}, {"Baseline Cost", {2, 2}}});
    engine.setvaluesetproperty(Variant(1), "Show", Variant("CurrencyOn"));
    engine.setdatagraphproperty(1, "PlotInScheduleArea", Variant("on"));
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    const Box& s = layout.schedule();
    // The time scale gives up a strip for the levels; the columns move right, not over it.
    EXPECT_LT(s.w, widthBefore);
    std::vector<std::string> levels, key;
    for (const TextRun& run : shapes<TextRun>(page, Role::Graph)) {
        EXPECT_FALSE(run.box.x < s.right() && run.box.bottom() > s.y && run.box.y < s.bottom())
            << '"' << run.text << "\" stands in the schedule";
        (run.box.y >= doc().pageHeight - kMargin ? key : levels).push_back(run.text);
    }
    // Money levels at whole units, never "$0.5".
    EXPECT_EQ(levels, (std::vector<std::string>{"$0", "$1", "$2", "$3"}));
    EXPECT_EQ(key, (std::vector<std::string>{"Cost", "Baseline Cost"}));
}

TEST_F(GraphTest, GraphOverTheScheduleOfNothingButZeroesDrawsNoAxisNoKeyAndTakesNoStrip)
{
    smallChart();
    const double widthBefore = ChartLayout(doc()).schedule().w;
    graph(1, "line", {{"PV", {}}, {"EV", {}}});
    engine.setvaluesetproperty(Variant(1), "Show", Variant("CurrencyOn"));
    engine.setdatagraphproperty(1, "PlotInScheduleArea", Variant("on"));
    const ChartLayout layout(doc());
    EXPECT_DOUBLE_EQ(layout.schedule().w, widthBefore);
    EXPECT_TRUE(this->texts(layout.page(1), Role::Graph).empty());
    EXPECT_TRUE(shapes<LineShape>(layout.page(1), Role::Graph).empty());
}

TEST_F(GraphTest, EmptyGraphKeepsFrameBaseLineAndKeyAndThreeGraphsStackInNumberOrder)
{
    smallChart();
    graph(1, "line", {{"PV", {}}});
    graph(2, "bar", {{"Work", {480}}});
    graph(3, "line", {{"Cost", {5}}});
    engine.setdatagraphproperty(2, "Height", Variant(0.5));
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    std::vector<double> bandTops;
    for (const RectShape& r : shapes<RectShape>(page, Role::Graph))
        if (!r.fill && r.stroke) bandTops.push_back(r.box.y);
    const double top = layout.schedule().bottom();
    EXPECT_EQ(bandTops, (std::vector<double>{top, top + 1, top + 1.5}));
    // The empty graph labels no levels of a scale it does not have; the others label theirs.
    const auto labels = axisLabels(page);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "0");
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "0.2"), 0);
    const auto texts = this->texts(page, Role::Graph);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PV"), texts.end());
}

} // namespace
} // namespace render_test
