// Symbols: numbering in append order, sorting and deletion with their bars and links.
#include "fixture.h"

#include "common/errors.h"

namespace drayline_test {
namespace {

using common::Variant;

class DraylineSymbolsTest : public DraylineEngineTest {
  protected:
    long count(long line) { return chart->getnumberofsymbolsinline(line).toLong(); }
    long barEnd(long line, int symbol, int slot = 1)
    {
        return chart->getsymbolproperty(line, symbol, "HorizontalConnection", Variant(slot)).toLong();
    }
    std::string tag(long line, int symbol)
    {
        return chart->getsymbolproperty(line, symbol, "SymbolTag").toText();
    }
};

TEST_F(DraylineSymbolsTest, TheNewSymbolIsTheLastOneWhateverArgumentsAreLeftOff)
{
    chart->AddSymbol(1, Variant("03/01/2025"), 7); // 3 arguments
    EXPECT_EQ(count(1), 1);
    chart->AddSymbol(1, Variant("02/01/2025"), 3, 2, 3); // 5 arguments
    EXPECT_EQ(count(1), 2);
    chart->AddSymbol(1, Variant("01/01/2025"), 4, 0, 0, 1, 0, 1, 8, 30, "text one"); // 11 arguments
    EXPECT_EQ(count(1), 3);
    chart->AddSymbol(1, Variant("04/01/2025"), 5, 0, 0, 0, 0, 0, 9, 0, "a", "b", "c", "t4"); // 14 arguments
    EXPECT_EQ(count(1), 4);
    EXPECT_EQ(chart->getsymbolproperty(1, 3, "SymbolText", Variant(1)).toText(), "text one");
    EXPECT_EQ(chart->getsymbolproperty(1, 3, "symbolhour", Variant("08")).toText(), "08");
    EXPECT_EQ(chart->getsymbolproperty(1, 3, "symbolminute", Variant("00")).toText(), "30");
    EXPECT_EQ(chart->getsymbolproperty(1, 4, "SymbolText", Variant(3)).toText(), "c");
    EXPECT_EQ(tag(1, 4), "t4");
    EXPECT_EQ(count(2), 0);
    EXPECT_EQ(chart->getnumberoflines().toLong(), 1);
}

TEST_F(DraylineSymbolsTest, SortingRenumbersByDateAndTimeAndBarsFollow)
{
    // A task row: start, finish, baseline start and finish; the baseline lies earliest.
    chart->AddSymbol(1, Variant("03/10/2025"), 3, 2, 2, 0, 0, 1, 8, 0, "", "", "", "start");
    chart->AddSymbol(1, Variant("03/20/2025"), 4, 5, 0, 1, 0, 1, 17, 0, "", "", "", "finish");
    chart->AddSymbol(1, Variant("03/05/2025"), 5, 3, 4, 0, 0, 0, 7, 0, "", "", "", "bstart");
    chart->AddSymbol(1, Variant("03/10/2025"), 6, 0, 0, 0, 0, 0, 7, 0, "", "", "", "bfinish");
    ASSERT_EQ(barEnd(1, 1), 2);
    ASSERT_EQ(barEnd(1, 3), 4);

    chart->sortsymbols(1);
    const char* order[] = {"bstart", "bfinish", "start", "finish"}; // 03/10 07:00 before 03/10 08:00
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tag(1, i + 1), order[i]) << "symbol " << i + 1;
    EXPECT_EQ(barEnd(1, 3), 4); // start -> finish
    EXPECT_EQ(barEnd(1, 1), 2); // baseline start -> baseline finish
    EXPECT_EQ(barEnd(1, 4), 0); // finish: connector 5 but no end
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "HorizontalConnectorType").toLong(), 3);
}

TEST_F(DraylineSymbolsTest, SortIsStableForEqualTimes)
{
    for (const char* t : {"a", "b", "c"})
        chart->AddSymbol(2, Variant("05/05/2025"), 3, 0, 0, 0, 0, 0, 8, 0, "", "", "", t);
    chart->AddSymbol(2, Variant("05/04/2025"), 3, 0, 0, 0, 0, 0, 8, 0, "", "", "", "first");
    chart->sortsymbols(2);
    const char* order[] = {"first", "a", "b", "c"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tag(2, i + 1), order[i]);
}

TEST_F(DraylineSymbolsTest, ASecondBarSetAfterwardsAndASelfReference)
{
    chart->AddSymbol(1, Variant("01/06/2025"), 11, 6, 3);
    chart->AddSymbol(1, Variant("01/09/2025"), 12);
    chart->AddSymbol(1, Variant("01/20/2025"), 16);
    const long m = count(1);
    chart->setsymbolproperty(1, static_cast<int>(m - 2), "HorizontalConnection", Variant(m), Variant(2));
    chart->setsymbolproperty(1, static_cast<int>(m - 2), "HorizontalConnectortype", Variant(7), Variant(2));
    EXPECT_EQ(barEnd(1, 1, 2), 3);
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "HorizontalConnectorType", Variant(2)).toLong(), 7);
    EXPECT_EQ(barEnd(1, 1, 1), 3);
    chart->setsymbolproperty(1, 2, "HorizontalConnection", Variant(2));
    EXPECT_LE(barEnd(1, 2), 0); // a bar to itself is no bar
}

// A bar whose end is given by number before that symbol exists binds to it once it comes, however
// many symbols the line gained since and wherever on the line the bar starts: the sort after it
// then carries the bar to its end symbol's new place. Symbols are added latest first, so that the
// sort reverses the line.
TEST_F(DraylineSymbolsTest, ABarWaitingAnywhereOnTheLineBindsWhenItsEndComes)
{
    struct Case {
        const char* what;
        int start;      // the symbol the bar starts at
        int end;        // the symbol it ends at, by number before the sort
        int setAfter;   // symbols on the line when the bar is set (0: by AddSymbol itself)
        int deleteLast; // symbols deleted from the line's end before the rest are added
    };
    const Case cases[] = {
        {"by AddSymbol, its end five symbols on", 3, 8, 0, 0},
        {"set on the first symbol of a long line, its end still to come", 1, 30, 20, 0},
        {"set on a middle symbol once many bars were bound", 12, 25, 20, 0},
        {"set on the first symbol, then the line loses its last symbols", 1, 26, 20, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long line = &c - cases + 1; // a line of its own
        const int total = 30;
        // Every other symbol starts a bar to its neighbour, bound at once.
        const auto add = [&](int n) {
            const std::string day = "03/" + std::to_string(31 - n) + "/2025";
            const bool barStart = n == c.start && c.setAfter == 0;
            if (barStart)
                chart->AddSymbol(line, Variant(day), 3, 2, c.end, 0, 0, 0, 8, 0, "", "", "",
                                 "s" + std::to_string(n));
            else if (n % 2 == 0 && n + 1 <= total && n != c.start && n + 1 != c.start)
                chart->AddSymbol(line, Variant(day), 3, 2, n + 1, 0, 0, 0, 8, 0, "", "", "",
                                 "s" + std::to_string(n));
            else
                chart->AddSymbol(line, Variant(day), 3, 0, 0, 0, 0, 0, 8, 0, "", "", "",
                                 "s" + std::to_string(n));
        };
        int n = 1;
        for (; n <= (c.setAfter ? c.setAfter : total); ++n)
            add(n);
        if (c.setAfter) {
            chart->setsymbolproperty(line, c.start, "HorizontalConnectortype", Variant(2));
            chart->setsymbolproperty(line, c.start, "HorizontalConnection", Variant(c.end));
            for (int k = 0; k < c.deleteLast; ++k)
                chart->deletesymbol(line, static_cast<int>(count(line)));
            n -= c.deleteLast;
            for (; n <= total - c.deleteLast; ++n)
                add(n);
        }
        const long symbols = count(line);
        ASSERT_GE(symbols, c.end);
        const std::string endTag = tag(line, c.end);
        chart->sortsymbols(line);
        const int startAt = static_cast<int>(symbols) + 1 - c.start;
        ASSERT_EQ(tag(line, startAt), "s" + std::to_string(c.start));
        const long endAt = barEnd(line, startAt);
        ASSERT_GT(endAt, 0);
        EXPECT_EQ(tag(line, static_cast<int>(endAt)), endTag);
    }
}

TEST_F(DraylineSymbolsTest, DeletingSymbolOneEmptiesTheLineAndDropsBarsToTheDeleted)
{
    chart->AddSymbol(1, Variant("03/10/2025"), 3, 2, 3, 0, 0, 0, 0, 0, "", "", "", "s1");
    chart->AddSymbol(1, Variant("03/11/2025"), 7, 0, 0, 0, 0, 0, 0, 0, "", "", "", "s2");
    chart->AddSymbol(1, Variant("03/12/2025"), 4, 0, 0, 0, 0, 0, 0, 0, "", "", "", "s3");
    chart->deletesymbol(1, 2);
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(tag(1, 2), "s3");
    EXPECT_EQ(barEnd(1, 1), 2); // the bar followed its end symbol down
    chart->deletesymbol(1, 2);
    EXPECT_LE(barEnd(1, 1), 0);
    chart->deletesymbol(1, 7); // out of range: ignored
    for (long n = count(1); n > 0; --n)
        chart->deletesymbol(1, 1);
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "SymbolTag").toText(), "");
}

TEST_F(DraylineSymbolsTest, DependencyLinksFollowSortingAndLineDeletion)
{
    chart->putcell(1, 1, Variant("spacer"));
    chart->AddSymbol(2, Variant("04/01/2025"), 3);
    chart->AddSymbol(3, Variant("04/09/2025"), 4, 0, 0, 0, 0, 0, 0, 0, "", "", "", "late");
    chart->AddSymbol(3, Variant("04/02/2025"), 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", "early");
    chart->setsymbolproperty(2, 1, "VerticalConnectionLineIndex", Variant(3), Variant(1));
    chart->setsymbolproperty(2, 1, "VerticalConnectionSymbolIndex", Variant(1), Variant(1));
    chart->setsymbolproperty(2, 1, "VerticalConnectorType", Variant(2), Variant(1));
    chart->sortsymbols(3); // the linked symbol ("late") moves to number 2
    EXPECT_EQ(chart->getsymbolproperty(2, 1, "VerticalConnectionSymbolIndex", Variant(1)).toLong(), 2);
    EXPECT_EQ(chart->getsymbolproperty(2, 1, "VerticalConnectorType", Variant(1)).toLong(), 2);

    chart->deletetaskline(1); // lines 2 and 3 become 1 and 2
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(1)).toLong(), 2);
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "VerticalConnectionSymbolIndex", Variant(1)).toLong(), 2);
    chart->deletetaskline(2); // the target line goes: so does the link
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(1)).toLong(), 0);

    // A link to a symbol that is deleted goes with it; a link to another symbol stays.
    chart->AddSymbol(2, Variant("04/03/2025"), 3);
    chart->AddSymbol(2, Variant("04/04/2025"), 4);
    chart->setsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(2), Variant(1));
    chart->setsymbolproperty(1, 1, "VerticalConnectionSymbolIndex", Variant(1), Variant(1));
    chart->setsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(2), Variant(2));
    chart->setsymbolproperty(1, 1, "VerticalConnectionSymbolIndex", Variant(2), Variant(2));
    chart->deletesymbol(2, 1);
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(1)).toLong(), 0);
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(2)).toLong(), 2);
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "VerticalConnectionSymbolIndex", Variant(2)).toLong(), 1);
}

// A link to a symbol number its line does not have yet waits, and binds at the next sort once the
// symbol is there, whatever else was linked, sorted or deleted in between.
TEST_F(DraylineSymbolsTest, AWaitingLinkBindsOnceItsSymbolExists)
{
    auto link = [&](long line, int slot, int toLine, int symbol) {
        chart->setsymbolproperty(line, 1, "VerticalConnectionLineIndex", Variant(toLine), Variant(slot));
        chart->setsymbolproperty(line, 1, "VerticalConnectionSymbolIndex", Variant(symbol), Variant(slot));
    };
    auto linkedSymbol = [&](long line, int slot) {
        return chart->getsymbolproperty(line, 1, "VerticalConnectionSymbolIndex", Variant(slot)).toLong();
    };
    chart->AddSymbol(1, Variant("04/01/2025"), 3);
    chart->AddSymbol(2, Variant("04/02/2025"), 3);
    chart->AddSymbol(3, Variant("04/09/2025"), 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", "late");
    link(1, 1, 3, 2); // line 3 has one symbol: the link waits
    link(1, 2, 2, 1); // bound at once
    chart->sortsymbols(2);
    EXPECT_EQ(linkedSymbol(1, 1), 2);

    chart->AddSymbol(3, Variant("04/03/2025"), 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", "early");
    chart->sortsymbols(3); // binds to "early" first, which the sort then makes number 1
    EXPECT_EQ(linkedSymbol(1, 1), 1);
    EXPECT_EQ(chart->getsymbolproperty(3, 1, "SymbolTag").toText(), "early");
    EXPECT_EQ(linkedSymbol(1, 2), 1);

    // A waiting link whose line moves up still binds.
    chart->AddSymbol(5, Variant("04/05/2025"), 3);
    link(5, 1, 6, 2);
    chart->deletetaskline(4); // lines 5 and 6 become 4 and 5
    chart->AddSymbol(5, Variant("04/08/2025"), 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", "later");
    chart->AddSymbol(5, Variant("04/07/2025"), 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", "linked");
    chart->sortsymbols(5); // symbol 2 ("linked") binds, then sorts to number 1
    EXPECT_EQ(chart->getsymbolproperty(4, 1, "VerticalConnectionLineIndex", Variant(1)).toLong(), 5);
    EXPECT_EQ(linkedSymbol(4, 1), 1);
    EXPECT_EQ(chart->getsymbolproperty(5, 1, "SymbolTag").toText(), "linked");
}

TEST_F(DraylineSymbolsTest, PropertiesReadBackAsSet)
{
    chart->AddSymbol(1, Variant("03/01/2025"), 3, 0, 0, 0, 0, 0, 8, 0);
    struct Case {
        const char* setName;
        Variant value;
        Variant slot;
        const char* getName;
        Variant getSlot;
        Variant expected;
    };
    const Case cases[] = {
        {"SymbolTag", Variant("Task12,Start,Name"), {}, "symboltag", {}, Variant("Task12,Start,Name")},
        {"symboltag", Variant("MiXeD Tag "), {}, "SymbolTag", {}, Variant("MiXeD Tag ")},
        {"SymbolText", Variant("second"), Variant(2), "SymbolText", Variant(2), Variant("second")},
        {"Symboltype", Variant("15"), {}, "symboltype", {}, Variant(15)},
        {"SymbolType", Variant(4), {}, "SymbolType", {}, Variant(4)},
        {"date", Variant("03/04/2025"), {}, "date", {}, Variant("03/04/2025")},
        {"SymbolHour", Variant("9"), {}, "symbolhour", Variant("08"), Variant("09")},
        {"SymbolMinute", Variant("5"), {}, "symbolminute", Variant("00"), Variant("05")},
        {"highlight", Variant(1), {}, "Highlight", {}, Variant(1)},
        {"verticallevel", Variant(2), {}, "VerticalLevel", {}, Variant(2)},
        {"SymbolColor", Variant(255), {}, "symbolcolor", {}, Variant(255)},
        {"SymbolNotes", Variant("notes\nline 2"), {}, "symbolnotes", {}, Variant("notes\nline 2")},
        {"SymbolHyperlink", Variant(""), {}, "SymbolHyperlink", {}, Variant("")},
        {"Symbol Shadow Depth", Variant(3), {}, "symbolshadowdepth", {}, Variant(3)},
        // A name is its key whatever its letters' case and blanks, a property of the symbol's own
        // or one it only keeps; a name of another alphabet is a property kept.
        {"Symbol Tag", Variant("spaced"), {}, "SYMBOLTAG", {}, Variant("spaced")},
        {" symbol text ", Variant("first"), {}, "SymbolText", Variant(1), Variant("first")},
        {"Vertical Level", Variant(3), {}, "verticalLEVEL", {}, Variant(3)},
        {"Connector 2 Color", Variant(65280), {}, "connector2color", {}, Variant(65280)},
        {"connector1color", Variant(16711680), {}, "Connector1Color", {}, Variant(16711680)},
        {"DATE", Variant("03/05/2025"), {}, "Date", {}, Variant("03/05/2025")},
        {"RefreshOwnType", Variant(7), {}, "Refresh Own Type", {}, Variant(7)},
        {"R\xc3\xa9"
         "f\xc3\xa9rence",
         Variant("kept"),
         {},
         "R\xc3\x89"
         "F\xc3\x89RENCE",
         {},
         Variant("kept")},
        {"SymbolTagX", Variant("other"), {}, "symboltagx", {}, Variant("other")},
        {"SymbolTag", Variant("own"), {}, "Symbol Tag", {}, Variant("own")},
    };
    for (const auto& c : cases) {
        chart->setsymbolproperty(1, 1, c.setName, c.value, c.slot);
        EXPECT_EQ(chart->getsymbolproperty(1, 1, c.getName, c.getSlot), c.expected) << c.setName;
    }
    // The symbol's date as a date: its day, hour and minute as the texts above set them.
    EXPECT_EQ(chart->getsymboldate(1, 1), common::makeDate(2025, 3, 5, 9, 5));
    EXPECT_EQ(chart->getsymboldate(1, 2), std::nullopt);
    EXPECT_EQ(chart->getsymboldate(0, 1), std::nullopt);
    // Out of range symbols: ignored on set, empty on get.
    chart->setsymbolproperty(1, 2, "SymbolTag", Variant("x"));
    chart->setsymbolproperty(0, 1, "SymbolTag", Variant("x"));
    EXPECT_EQ(chart->getsymbolproperty(1, 2, "SymbolTag").toText(), "");
    EXPECT_EQ(chart->getsymbolproperty(5, 1, "SymbolTag").toText(), "");
    EXPECT_EQ(chart->getnumberoflines().toLong(), 1);
}

// A symbol's summary reads as its properties do: its tag, its toolbox symbol, its text position
// (its own, else its toolbox symbol's, else the default of a toolbox symbol the chart lacks), and
// whether it keeps a property of another name.
TEST_F(DraylineSymbolsTest, ASymbolsSummaryReadsAsItsProperties)
{
    chart->settoolboxsymbolproperty(3, "TextPosition", Variant(7));
    chart->AddSymbol(1, Variant("03/01/2025"), 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", "12,Finish,Name");
    chart->AddSymbol(1, Variant("03/02/2025"), 3);
    chart->setsymbolproperty(1, 2, "SymbolTextPosition", Variant(11));
    chart->AddSymbol(1, Variant("03/03/2025"), 33, 0, 0, 0, 0, 0, 0, 0, "", "", "", " spaced tag ");
    chart->setsymbolproperty(1, 3, "RefreshOwnType", Variant(""));
    chart->AddSymbol(1, Variant("03/04/2025"), 2);
    chart->setsymbolproperty(1, 4, "Highlight", Variant(1));
    const bool keeps[] = {false, false, true, false};
    platform::SymbolSummary summary;
    for (int symbol = 1; symbol <= 4; ++symbol) {
        ASSERT_TRUE(chart->getsymbolsummary(1, symbol, summary)) << symbol;
        EXPECT_EQ(summary.tag, tag(1, symbol)) << symbol;
        EXPECT_EQ(summary.toolbox, chart->getsymbolproperty(1, symbol, "SymbolType").toLong()) << symbol;
        EXPECT_EQ(summary.textPosition, chart->getsymbolproperty(1, symbol, "SymbolTextPosition").toLong())
            << symbol;
        EXPECT_EQ(summary.keepsOthers, keeps[symbol - 1]) << symbol;
    }
    EXPECT_EQ(summary.textPosition, 13); // toolbox symbol 2 as the chart's template sets it, or the default
    chart->getsymbolsummary(1, 2, summary);
    EXPECT_EQ(summary.textPosition, 11);
    chart->getsymbolsummary(1, 1, summary);
    EXPECT_EQ(summary.textPosition, 7);
    // No such symbol: false, and what was read stays.
    EXPECT_FALSE(chart->getsymbolsummary(1, 5, summary));
    EXPECT_FALSE(chart->getsymbolsummary(2, 1, summary));
    EXPECT_EQ(summary.tag, "12,Finish,Name");
}

TEST_F(DraylineSymbolsTest, DatesTheChartCannotReadFailAndChangeNothing)
{
    const Variant good[] = {Variant("03/01/2025"), Variant("1/1/1980"),
                            Variant(common::makeDate(2025, 3, 1, 14, 0)), Variant("2025/03/01")};
    for (const auto& date : good)
        EXPECT_NO_THROW(chart->AddSymbol(1, date, 3)) << date.toText();
    EXPECT_EQ(count(1), 4);
    EXPECT_EQ(chart->getsymbolproperty(1, 3, "date").toText(), "03/01/2025");

    const Variant bad[] = {Variant("NA"), Variant(""), Variant("13/45/2025"), Variant(12),
                           Variant("tomorrow")};
    for (const auto& date : bad) {
        try {
            chart->AddSymbol(2, date, 3);
            ADD_FAILURE() << "accepted " << date.toText();
        } catch (const common::AppError& e) {
            EXPECT_EQ(e.number, common::err::typeMismatch);
        }
        EXPECT_THROW(chart->setsymbolproperty(1, 1, "date", date), common::AppError);
    }
    EXPECT_EQ(chart->getnumberoflines().toLong(), 1);
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "date").toText(), "03/01/2025");
}

// A symbol's links and other properties are its own: a copied chart's change apart from the
// chart's, and a symbol never linked reads its slots unused without taking any.
TEST_F(DraylineSymbolsTest, LinksAndPropertiesAreEachSymbolsOwn)
{
    chart->AddSymbol(1, Variant("04/01/2025"), 3);
    chart->AddSymbol(2, Variant("04/02/2025"), 3);
    chart->setsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(2), Variant(3));
    chart->setsymbolproperty(1, 1, "VerticalConnectionSymbolIndex", Variant(1), Variant(3));
    chart->setsymbolproperty(1, 1, "Shading Style", Variant("dots"));

    platform::drayline::ChartDocument copy = doc();
    copy.lines[0].symbols[0].links[2].line = 7;
    copy.lines[1].symbols[0].links[0].line = 1;
    copy.lines[0].symbols[0].extra.set("shadingstyle", Variant("lines"));
    copy.lines[1].symbols[0].extra.set("shadingstyle", Variant("waves"));
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "shadingstyle").toText(), "dots");
    EXPECT_EQ(chart->getsymbolproperty(2, 1, "shadingstyle").toText(), "");
    EXPECT_EQ(copy.lines[0].symbols[0].extra.get("Shading Style").toText(), "lines");
    EXPECT_EQ(chart->getsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(3)).toLong(), 2);
    EXPECT_EQ(chart->getsymbolproperty(2, 1, "VerticalConnectionLineIndex", Variant(1)).toLong(), 0);
    EXPECT_EQ(copy.lines[0].symbols[0].links[2].line, 7);

    // Read through the engine, an unlinked symbol stays without slots; every slot reads unused.
    EXPECT_EQ(chart->getsymbolproperty(2, 1, "VerticalConnectionSymbolIndex", Variant(4)).toLong(), 0);
    const platform::drayline::Symbol& unlinked = doc().lines[1].symbols[0];
    EXPECT_TRUE(engine().document().lines[1].symbols[0].links.written().empty());
    for (const platform::drayline::Link& link : unlinked.links)
        EXPECT_EQ(link.line, 0);
    EXPECT_EQ(engine().document().lines[0].symbols[0].links.written().size(), platform::drayline::kLinkSlots);
}

TEST_F(DraylineSymbolsTest, GlobalSymbolSizeIsMiscSymbolSize)
{
    chart->setglobalsymbolsize(Variant(0.65));
    EXPECT_DOUBLE_EQ(chart->getmiscproperty("symbolsize").toDouble(), 0.65);
    chart->setmiscproperty("SymbolSize", Variant(1.2));
    EXPECT_DOUBLE_EQ(doc().globalSymbolSize, 1.2);
}

} // namespace
} // namespace drayline_test
