// Value sets and data graphs: names, periods, inclusion and its failure.
#include "fixture.h"

#include "common/errors.h"

namespace drayline_test {
namespace {

using common::Variant;

// Puts amounts into named value sets by date, shows the sets in data graphs, and checks both
// through the getters and the stored document. Most of it starts by naming the slots, because
// values and graphs reach a set by its name; the alignment in force then decides which period a
// date belongs to. Slots and graphs are numbered from 1 but stored from 0, so slot 5 is
// valueSets[4] and graph 1 is graphs[0].
class DraylineValueSetsTest : public DraylineEngineTest {
  protected:
    void nameEarnedValueSlots()
    {
        const char* names[] = {"PV", "EV", "Baseline Cost", "AC", "Cost", "CV", "SV", "SPI", "CPI"};
        // Each slot is cleared before it is named. The tests count on this order: EV is slot 2,
        // Cost slot 5, CPI slot 9.
        for (int slot = 1; slot <= 9; ++slot) {
            chart->clearvalueset(slot);
            chart->Setvaluesetname(slot, names[slot - 1]);
        }
    }
};

TEST_F(DraylineValueSetsTest, IncludingNeedsASetOfThatNameInAnyCase)
{
    nameEarnedValueSlots();
    chart->setdatagraphproperty(1, "IncludeValueSet", Variant("PV"));
    chart->setdatagraphproperty(1, "includevalueset", Variant("baseline cost"));
    chart->setdatagraphproperty(2, "IncludeValueSet", Variant("SPI"));
    // The graph lists its sets in the order they were included and under their own spelling, not
    // the "baseline cost" that was asked for.
    EXPECT_EQ(doc().graphs[0].sets, (std::vector<std::string>{"PV", "Baseline Cost"}));
    // Caught by hand because the message must name the missing set, which EXPECT_THROW does not
    // check.
    try {
        chart->setdatagraphproperty(1, "IncludeValueSet", Variant("Remaining Funds"));
        FAIL() << "an unknown value set was included";
    } catch (const common::AppError& e) {
        EXPECT_NE(e.description.find("Remaining Funds"), std::string::npos);
    }
    EXPECT_EQ(doc().graphs[0].sets.size(), 2u);
    // Clearing slot 1 takes the name PV away, so even a graph that already included it is refused.
    chart->clearvaluesetbynumber(1);
    EXPECT_THROW(chart->setdatagraphproperty(1, "IncludeValueSet", Variant("PV")), common::AppError);
    chart->setdatagraphproperty(1, "ClearValueSets", Variant(0));
    EXPECT_TRUE(doc().graphs[0].sets.empty());
}

// The sets are listed as they stand: slots in number order with the graph that shows each, a
// cleared slot left out, a named set beyond the slots after them.
TEST_F(DraylineValueSetsTest, TheSetsAreListedWithTheirSlotsAndGraphs)
{
    nameEarnedValueSlots();
    chart->clearvaluesetbynumber(5);
    chart->setdatagraphproperty(1, "IncludeValueSet", Variant("ev"));
    chart->setdatagraphproperty(2, "IncludeValueSet", Variant("CPI"));
    // Put straight into the document behind the nine slots, so it is listed with slot 0. With the
    // eight slots left after the clearing it makes nine sets.
    engine().document().valueSets.push_back([] {
        platform::drayline::ValueSet funds;
        funds.name = "Remaining Funds";
        return funds;
    }());
    const auto sets = chart->getvaluesets();
    ASSERT_EQ(sets.size(), 9u);
    EXPECT_EQ(sets[0].slot, 1);
    EXPECT_EQ(sets[0].name, "PV");
    // Graph 0 means that no graph shows the set.
    EXPECT_EQ(sets[0].graph, 0);
    EXPECT_EQ(sets[1].graph, 1);
    EXPECT_EQ(sets[4].slot, 6); // slot 5 was cleared
    EXPECT_EQ(sets[7].name, "CPI");
    EXPECT_EQ(sets[7].graph, 2);
    EXPECT_EQ(sets[8].slot, 0);
    EXPECT_EQ(sets[8].name, "Remaining Funds");
}

TEST_F(DraylineValueSetsTest, AValueIsHeldForThePeriodThatContainsItsDate)
{
    nameEarnedValueSlots();
    struct Case {
        const char* alignment;
        const char* stored;
        const char* sameperiod;
        const char* otherPeriod;
    };
    // Each row has a date, one in the same period and one in a neighbouring period. For quarterly,
    // 5/15 and 4/1 both lie in April to June and 7/1 starts the next quarter; for weekly, the week
    // runs from Sunday 3/2 to Saturday 3/8.
    const Case cases[] = {
        {"monthly", "3/31/2025", "3/1/2025", "4/1/2025"}, {"quarterly", "5/15/2025", "4/1/2025", "7/1/2025"},
        {"weekly", "3/5/2025", "3/2/2025", "3/9/2025"}, // weeks from Sunday
        {"daily", "3/5/2025", "3/5/2025", "3/4/2025"},    {"yearly", "6/30/2025", "1/1/2025", "1/1/2026"},
    };
    for (const auto& c : cases) {
        chart->setvaluesetdatealignment(c.alignment);
        // One set serves every alignment, so it is emptied before each row.
        chart->resetvaluesetdatesandvalues("cost");
        chart->SetglobalValueSetValue("Cost", Variant(c.stored), 1250.5);
        EXPECT_DOUBLE_EQ(chart->getglobalvaluesetvalue("COST", Variant(c.stored)).toDouble(), 1250.5)
            << c.alignment;
        EXPECT_DOUBLE_EQ(chart->getglobalvaluesetvalue("cost", Variant(c.sameperiod)).toDouble(), 1250.5)
            << c.alignment;
        EXPECT_DOUBLE_EQ(chart->getglobalvaluesetvalue("Cost", Variant(c.otherPeriod)).toDouble(), 0)
            << c.alignment;
        // A later value of the same period replaces the earlier one.
        chart->SetglobalValueSetValue("cost", Variant(c.sameperiod), 7);
        EXPECT_DOUBLE_EQ(chart->getglobalvaluesetvalue("Cost", Variant(c.stored)).toDouble(), 7)
            << c.alignment;
    }
    chart->resetvaluesetdatesandvalues("cost");
    // The alignment is still yearly from the last row, so this asks for the very period that held
    // 7.
    EXPECT_DOUBLE_EQ(chart->getglobalvaluesetvalue("Cost", Variant("1/1/2025")).toDouble(), 0);
    EXPECT_THROW(chart->SetglobalValueSetValue("Cost", Variant("not a date"), 1), common::AppError);
}

TEST_F(DraylineValueSetsTest, ValueSetDatesAreInTheSystemFormWhateverTheChartFormat)
{
    nameEarnedValueSlots();
    engine().document().dateFormat = 1; // dd/mm/yyyy charts
    chart->setvaluesetdatealignment("daily");
    // Read as dd/mm this would be 3 April, but the key must be 4 March. Daily alignment makes the
    // key the date itself.
    chart->SetglobalValueSetValue("EV", Variant("03/04/2025"), 3);
    EXPECT_EQ(doc().valueSets[1].values.begin()->first, common::makeDate(2025, 3, 4));
}

TEST_F(DraylineValueSetsTest, FirstWeeklyDateIsTheWeekStartBeforeTheChartStart)
{
    chart->setstartandenddates(Variant("03/05/2025"), Variant("06/30/2025")); // a Wednesday
    // Weeks start on Sunday until told otherwise, so Wednesday the 5th goes back to the 2nd. With
    // WeekStartDay 2 they start on Monday, the 3rd.
    EXPECT_EQ(chart->getfirstweeklyvaluesetdate().toText(), "03/02/2025");
    chart->setmiscproperty("WeekStartDay", Variant(2));
    EXPECT_EQ(chart->getfirstweeklyvaluesetdate().toText(), "03/03/2025");
    // A start that is itself the first day of a week is returned as it is, not a week earlier.
    chart->setstartdate(Variant("03/03/2025"));
    EXPECT_EQ(chart->getfirstweeklyvaluesetdate().toText(), "03/03/2025");
}

TEST_F(DraylineValueSetsTest, PropertiesBySlotOrByName)
{
    nameEarnedValueSlots();
    // A number picks the slot and a text the name, so both ways reach slot 5 here. Show carries
    // the flag and its state in one word, and setting one flag leaves the other alone.
    chart->setvaluesetproperty(Variant(5), "Show", Variant("GraphCumulativeOn"));
    chart->setvaluesetproperty(Variant(5), "Show", Variant("numericOff"));
    chart->setvaluesetproperty(Variant("COST"), "Type", Variant(3));
    chart->setvaluesetproperty(Variant("Cost"), "LineColor", Variant(255));
    chart->setvaluesetproperty(Variant("Cost"), "Type3Column", Variant(5));
    chart->setvaluesetproperty(Variant("No Such Set"), "Type", Variant(3)); // nothing to set: ignored
    const auto& cost = doc().valueSets[4];
    EXPECT_EQ(cost.name, "Cost");
    EXPECT_TRUE(cost.show.at("graphcumulative"));
    // A missing key makes at throw, so a flag turned off must be stored as false, not left out.
    EXPECT_FALSE(cost.show.at("numeric"));
    EXPECT_EQ(cost.type, 3);
    EXPECT_EQ(cost.lineColor, 255);
    EXPECT_EQ(cost.type3Column, 5);
}

TEST_F(DraylineValueSetsTest, DataGraphPropertiesReadBack)
{
    // A graph is visible until switched off, and showgraph and Visible are two names for that
    // switch.
    EXPECT_EQ(chart->getdatagraphproperty(1, "Visible").toShort(), 1);
    chart->setdatagraphproperty(1, "showgraph", Variant("off"));
    EXPECT_EQ(chart->getdatagraphproperty(1, "Visible").toShort(), 0);
    chart->setdatagraphproperty(1, "Showgraph", Variant("on"));
    EXPECT_EQ(chart->getdatagraphproperty(1, "visible").toShort(), 1);
    chart->setdatagraphproperty(2, "Height", Variant(0.4));
    chart->setdatagraphproperty(2, "LineBar", Variant("Bar"));
    chart->setdatagraphproperty(2, "PlotInScheduleArea", Variant("on"));
    chart->setdatagraphproperty(2, "lowy", Variant(0));
    EXPECT_DOUBLE_EQ(chart->getdatagraphproperty(2, "height").toDouble(), 0.4);
    EXPECT_EQ(chart->getdatagraphproperty(2, "linebar").toText(), "bar");
    EXPECT_TRUE(doc().graphs[1].inSchedule);
    chart->setdatagraphproperty(4, "Height", Variant(1)); // no graph 4: ignored
    EXPECT_EQ(chart->getdatagraphproperty(4, "Visible").toText(), "");
}

} // namespace
} // namespace drayline_test
