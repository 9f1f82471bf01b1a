// Lines, cells, cell tags and pages, set and read back through the members as the callers do.
#include "fixture.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"

#include <functional>
#include <random>

namespace drayline_test {
namespace {

using common::Variant;

class DraylineCellsTest : public DraylineEngineTest {};

TEST_F(DraylineCellsTest, WritingALineBeyondTheLastMakesItExist)
{
    struct Case {
        long line;
        int column;
        long linesAfter;
    };
    const Case cases[] = {
        {3, 1, 3},                              // placeholder written below the chart
        {1, 20, 3},                             // an earlier line: the count stays
        {0, 1, 3},                              // line 0 is ignored
        {-4, 1, 3},                             // so is a negative line
        {7, 21, 3},                             // a column beyond 20 writes nothing, not even the line
        {7, 0, 3},           {40000, 1, 40000}, // more lines than 16 bits count: kept
        {2000000, 1, 40000},                    // past the line limit: refused
    };
    for (const auto& c : cases) {
        chart->putcell(c.line, c.column, Variant("last"));
        EXPECT_EQ(chart->getnumberoflines().toLong(), c.linesAfter)
            << "line " << c.line << " column " << c.column;
    }
    EXPECT_EQ(chart->getcelltext(3, 1).toText(), "last");
    EXPECT_EQ(chart->getcelltext(1, 20).toText(), "last");
    EXPECT_EQ(chart->getcelltext(2, 1).toText(), "");
    EXPECT_EQ(chart->getcelltext(0, 1).toText(), "");
    EXPECT_EQ(chart->getcelltext(99, 1).toText(), "");
    EXPECT_EQ(chart->getcelltext(3, 21).toText(), "");
}

TEST_F(DraylineCellsTest, TextsAndTagsComeBackUnchanged)
{
    const std::pair<Variant, std::string> cases[] = {
        {Variant("  "), "  "},
        {Variant(".."), ".."},
        {Variant(" Design  "), " Design  "},
        {Variant(""), ""},
        {Variant(1), "1"},
        {Variant(8.5), "8.5"},
        {Variant("Mixed Case"), "Mixed Case"},
    };
    long line = 1;
    for (const auto& [value, expected] : cases) {
        chart->putcell(line, 2, value);
        chart->putcelltag(line, 2, " tag," + std::to_string(line) + " ");
        EXPECT_EQ(chart->getcelltext(line, 2).toText(), expected);
        EXPECT_EQ(chart->getcelltag(line, 2).toText(), " tag," + std::to_string(line) + " ");
        ++line;
    }
    EXPECT_EQ(chart->getcelltag(1, 3).toText(), ""); // an unset tag is the empty text
}

TEST_F(DraylineCellsTest, LastUsedLineCountsTextsTagsAndSymbols)
{
    EXPECT_EQ(chart->getlastusedline().toLong(), 0);
    chart->putcell(2, 1, Variant("task"));
    EXPECT_EQ(chart->getlastusedline().toLong(), 2);
    chart->putcelltag(4, 3, "tagonly");
    EXPECT_EQ(chart->getlastusedline().toLong(), 4);
    chart->AddSymbol(6, Variant("03/01/2025"), 3);
    EXPECT_EQ(chart->getlastusedline().toLong(), 6);
    chart->setoutlinelevel(9, 2); // a line made by a setter but left empty
    EXPECT_EQ(chart->getnumberoflines().toLong(), 9);
    EXPECT_EQ(chart->getlastusedline().toLong(), 6);
}

// The last used line as a caller would find it, line by line through the members.
long lastUsedByLooking(platform::DraylineObject& chart)
{
    for (long line = chart.getnumberoflines().toLong(); line >= 1; --line) {
        if (chart.getnumberofsymbolsinline(line).toLong() > 0) return line;
        for (int column = 1; column <= 20; ++column)
            if (!chart.getcelltext(line, column).toText().empty() ||
                !chart.getcelltag(line, column).toText().empty())
                return line;
    }
    return 0;
}

TEST_F(DraylineCellsTest, LastUsedLineFollowsEveryEdit)
{
    // Each step as the builders and the refresh make them, with the answer worked out by hand.
    struct Step {
        const char* what;
        std::function<void(platform::DraylineObject&)> edit;
        long lastUsed;
    };
    const Step steps[] = {
        {"a blank cell far below, as the compact charts put one first",
         [](auto& c) { c.putcell(500, 1, Variant("")); }, 0},
        {"a task on line 1", [](auto& c) { c.putcell(1, 2, Variant("Design")); }, 1},
        {"a symbol on line 7", [](auto& c) { c.AddSymbol(7, Variant("03/01/2025"), 3); }, 7},
        {"a tag alone on line 9", [](auto& c) { c.putcelltag(9, 4, "uid 9"); }, 9},
        {"line 9's tag emptied", [](auto& c) { c.putcelltag(9, 4, ""); }, 7},
        {"line 7's symbol deleted", [](auto& c) { c.deletesymbol(7, 1); }, 1},
        {"line 1's text emptied", [](auto& c) { c.putcell(1, 2, Variant("")); }, 0},
        {"texts on lines 3, 6 and 12",
         [](auto& c) {
             for (long line : {3L, 6L, 12L})
                 c.putcell(line, 1, Variant("x"));
         },
         12},
        {"an earlier cell emptied", [](auto& c) { c.putcell(6, 1, Variant("")); }, 12},
        {"lines 4 to 5 deleted",
         [](auto& c) {
             c.deletetaskline(4);
             c.deletetaskline(4);
         },
         10},
        {"the last used line deleted", [](auto& c) { c.deletetaskline(10); }, 3},
        {"a line after it deleted", [](auto& c) { c.deletetaskline(100); }, 3},
        {"page 1 of 12 lines deleted", [](auto& c) { c.deletecurrentpage(); }, 0},
    };
    for (const auto& step : steps) {
        step.edit(*chart);
        EXPECT_EQ(chart->getlastusedline().toLong(), step.lastUsed) << step.what;
    }

    // And a long run of mixed edits, each answer held against the lines as they read.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<long>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 3000; ++round) {
        const long line = 1 + pick(60);
        switch (pick(8)) {
        case 0:
            chart->putcell(line, 1 + static_cast<int>(pick(20)), Variant("t"));
            break;
        case 1:
            chart->putcell(line, 1 + static_cast<int>(pick(3)), Variant(""));
            break;
        case 2:
            chart->putcelltag(line, 1 + static_cast<int>(pick(3)), pick(2) ? "tag" : "");
            break;
        case 3:
            chart->AddSymbol(line, Variant("03/01/2025"), 3);
            break;
        case 4:
            if (chart->getnumberofsymbolsinline(line).toLong() > 0) chart->deletesymbol(line, 1);
            break;
        case 5:
            chart->deletetaskline(line);
            break;
        case 6:
            chart->setoutlinelevel(line + 40, 2);
            break;
        default:
            chart->getlastusedline();
            break;
        }
        ASSERT_EQ(chart->getlastusedline().toLong(), lastUsedByLooking(*chart)) << "round " << round;
    }

    // A chart read from a file answers for its own lines.
    const auto file = (temp / "read.dya").string();
    auto other = factory->create("drayline");
    other->putcell(4, 1, Variant("four"));
    other->putcell(30, 1, Variant(""));
    static_cast<platform::drayline::ChartEngine&>(*other).session().keepOpen = false;
    platform::drayline::saveDocument(static_cast<platform::drayline::ChartEngine&>(*other).document(), file);
    chart->loadfile(file);
    EXPECT_EQ(chart->getlastusedline().toLong(), 4);
}

TEST_F(DraylineCellsTest, PagesFollowLinesPerPage)
{
    struct Case {
        long lines;
        Variant linesPerPage;
        long perPageAfter;
        long pages;
    };
    const Case cases[] = {
        {0, Variant(12), 12, 0},  {1, Variant(12), 12, 1},     {12, Variant(12), 12, 1},
        {13, Variant(12), 12, 2}, {25, Variant("5"), 5, 5},    {25, Variant(0), 12, 3},
        {25, Variant(-3), 12, 3}, {200, Variant(200), 200, 1},
    };
    for (const auto& c : cases) {
        auto fresh = factory->create("drayline");
        if (c.lines > 0) fresh->putcell(c.lines, 1, Variant("x"));
        fresh->setlinesperpage(c.linesPerPage);
        EXPECT_EQ(fresh->getlinesperpage().toLong(), c.perPageAfter) << c.linesPerPage.toText();
        EXPECT_EQ(fresh->getnumberofpages().toLong(), c.pages) << c.lines << " lines";
    }
    chart->setlinesperpage(Variant(10));
    const std::pair<long, long> pageOfLine[] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}};
    for (const auto& [line, page] : pageOfLine)
        EXPECT_EQ(chart->getpageoftaskline(line).toLong(), page) << "line " << line;
    EXPECT_THROW(chart->setlinesperpage(Variant("many")), common::AppError);
    EXPECT_EQ(chart->getlinesperpage().toLong(), 10);
}

// Lines per page is a page's most. A last page that would hold one line alone (the example's
// thirteen tasks at twelve a page) takes the last line of the page before, so both read as pages
// of the chart and the page before stays filled but for that line; the pages stay as many. Lines
// of their own heights do so where the two lines fit a page.
TEST(DraylinePageStarts, ALastPageHoldsNoLoneLineWhereThePageBeforeCanShare)
{
    using platform::drayline::ChartDocument;
    struct Case {
        const char* name;
        int lines, linesPerPage;
        double quarters; // every line's own height in quarters of the task lines' area; 0: none
        std::vector<int> perPage;
        double last = 0; // the last line's own height in quarters, where it differs
    };
    const Case cases[] = {
        {"thirteen at twelve", 13, 12, 0, {11, 2}},
        {"twenty-five at twelve", 25, 12, 0, {12, 11, 2}},
        {"two full pages", 24, 12, 0, {12, 12}},
        {"two over", 14, 12, 0, {12, 2}},
        {"three at two a page", 3, 2, 0, {2, 1}}, // the page before has nothing to share
        {"four at three a page", 4, 3, 0, {2, 2}},
        {"one a page", 3, 1, 0, {1, 1, 1}},
        {"own heights, four a page", 9, 12, 1, {4, 3, 2}},
        {"own heights, ten a page", 21, 12, 0.4, {10, 9, 2}},
        {"own heights, the last tall", 5, 12, 1, {4, 1}, 3.6},
    };
    for (const auto& c : cases) {
        ChartDocument doc;
        doc.linesPerPage = c.linesPerPage;
        doc.lines.resize(static_cast<size_t>(c.lines));
        const double area = platform::drayline::scheduleHeight(doc);
        if (c.quarters > 0) {
            for (auto& line : doc.lines)
                line.height = area / 4 * c.quarters;
            if (c.last > 0) doc.lines.back().height = area / 4 * c.last;
        }
        std::vector<int> perPage;
        for (int page = 1; page <= platform::drayline::pageCount(doc); ++page) {
            const auto [first, end] = platform::drayline::pageLines(doc, page);
            perPage.push_back(end - first);
            for (int line = first; line < end; ++line)
                EXPECT_EQ(platform::drayline::pageOfLine(doc, line), page) << c.name << ", line " << line;
        }
        EXPECT_EQ(perPage, c.perPage) << c.name;
    }
}

// Every page holds as many lines as fit it while lines remain (a chart of twenty lines that fit
// nineteen to a page came out as two pages of ten, half empty), save the one line the page
// before the last gives a last page that would hold it alone. By lines per page and by lines'
// own heights, one height or several.
TEST(DraylinePageStarts, EveryPageHoldsTheLinesThatFitItWhileLinesRemain)
{
    using platform::drayline::ChartDocument;
    struct Case {
        const char* name;
        int linesPerPage;
        std::vector<double> heights; // inches, taken in turn line by line; none: lines per page
    };
    const Case cases[] = {
        {"twelve a page", 12, {}},
        {"five a page", 5, {}},
        {"three a page", 3, {}},
        {"lines of 0.3 in", 5, {0.3}},
        {"lines of 0.3 and 0.5 in", 5, {0.3, 0.5}},
        {"lines of 0.3 in and some without", 5, {0.3, 0.3, 0}},
    };
    for (const auto& c : cases) {
        for (int lines = 1; lines <= 60; ++lines) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lines) + " lines");
            ChartDocument doc;
            doc.linesPerPage = c.linesPerPage;
            doc.lines.resize(static_cast<size_t>(lines));
            for (size_t i = 0; i < doc.lines.size() && !c.heights.empty(); ++i)
                if (const double h = c.heights[i % c.heights.size()]; h > 0) doc.lines[i].height = h;
            const double area = platform::drayline::scheduleHeight(doc);
            const auto height = [&](int line) {
                const auto& own = doc.lines[static_cast<size_t>(line - 1)].height;
                return own && *own > 0 ? *own : area / c.linesPerPage;
            };
            const int pages = platform::drayline::pageCount(doc);
            for (int page = 1; page < pages; ++page) {
                const auto [first, end] = platform::drayline::pageLines(doc, page);
                const auto [lastFirst, lastEnd] = platform::drayline::pageLines(doc, pages);
                double used = 0;
                for (int line = first; line < end; ++line)
                    used += height(line);
                ASSERT_LE(used, area + 1e-9) << "page " << page;
                const bool full = used + height(end) > area + 1e-9;
                // The one line given: the last page would hold line `lines` alone without it.
                const bool gave = page == pages - 1 && lastEnd - lastFirst == 2 &&
                                  used + height(end) + height(end + 1) > area + 1e-9;
                EXPECT_TRUE(full || gave) << "page " << page << " holds " << end - first << " lines";
            }
            if (pages >= 2) {
                const auto [first, end] = platform::drayline::pageLines(doc, pages);
                const auto [beforeFirst, beforeEnd] = platform::drayline::pageLines(doc, pages - 1);
                if (beforeEnd - beforeFirst >= 3) {
                    EXPECT_GE(end - first, 2) << "the last page";
                }
            }
        }
    }
}

// The renderer works out every page's lines once; it must cut the pages as the questions asked
// of the chart page by page do, with lines of their own heights and rolled-up lines too.
TEST(DraylinePageStarts, CutThePagesAsEachPageIsAskedFor)
{
    using platform::drayline::ChartDocument;
    struct Case {
        const char* name;
        int lines, linesPerPage;
        std::vector<std::pair<int, double>> heights; // line (1-based) -> inches
        std::vector<int> rolledUp;
        std::vector<int> starts; // the first line of each page, worked out by hand
    };
    // The task lines' area of a page with no titles, headings or graphs: 8.5 in less 1.0 of
    // margins, 0.4 of column headings and 0.8 of legend = 6.3 in; a line of no height of its own
    // takes 6.3 / lines per page, a rolled-up line none.
    const Case cases[] = {
        {"no lines", 0, 12, {}, {}, {}},
        {"one line", 1, 12, {}, {}, {1}},
        {"a full page", 12, 12, {}, {}, {1}},
        // Line 13 alone on a page: it takes line 12 with it.
        {"one over", 13, 12, {}, {}, {1, 12}},
        {"five a page", 25, 5, {}, {}, {1, 6, 11, 16, 21}},
        // 0.525 a line: lines 1-8 fill 6.175 (line 2 takes 2.5), line 9 (0.2) is over; line 17
        // (6.0) does not go after 9-16 (3.875), line 18 (20.0) fills a page of its own.
        {"own heights", 30, 12, {{2, 2.5}, {9, 0.2}, {17, 6.0}, {18, 20.0}}, {}, {1, 9, 17, 18, 19}},
        // 1.575 a line: four fill a page; line 5 (1.0) starts one, 6-11 take nothing, so 12-14 join it.
        {"own heights, rolled up", 30, 4, {{5, 1.0}}, {6, 7, 8, 9, 10, 11}, {1, 5, 15, 19, 23, 27}},
    };
    for (const auto& c : cases) {
        ChartDocument doc;
        doc.linesPerPage = c.linesPerPage;
        doc.lines.resize(static_cast<size_t>(c.lines));
        for (const auto& [line, inches] : c.heights)
            doc.lines[static_cast<size_t>(line - 1)].height = inches;
        for (int line : c.rolledUp)
            doc.lines[static_cast<size_t>(line - 1)].rolledUp = true;
        const std::vector<int> starts = platform::drayline::pageStarts(doc);
        const int pages = platform::drayline::pageCount(doc);
        EXPECT_EQ(starts, c.starts) << c.name;
        EXPECT_EQ(static_cast<int>(starts.size()), pages) << c.name;
        const int count = static_cast<int>(c.starts.size());
        for (int page = 0; page <= count + 1; ++page) {
            // Page 0 and the pages past the last hold no lines.
            std::pair<int, int> expected{page < 1 ? 1 : c.lines + 1, page < 1 ? 1 : c.lines + 1};
            if (page >= 1 && page <= count)
                expected = {c.starts[static_cast<size_t>(page - 1)],
                            page < count ? c.starts[static_cast<size_t>(page)] : c.lines + 1};
            EXPECT_EQ(platform::drayline::pageLines(doc, page), expected) << c.name << ", page " << page;
            EXPECT_EQ(platform::drayline::pageLines(starts, c.lines, page), expected)
                << c.name << ", page " << page;
        }
    }
}

// The engine keeps its pages between questions and cuts them again where lines changed: after
// every kind of change it must answer as the chart's pages cut afresh do.
TEST_F(DraylineCellsTest, KeptPagesAnswerAsPagesCutAfresh)
{
    std::mt19937 random(47);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto& engineRef = static_cast<const platform::drayline::ChartEngine&>(engine());
    const double heights[] = {0, 0, 0.1, 0.3, 0.6, 2.5, 9.0};
    for (int step = 0; step < 600; ++step) {
        const long lines = chart->getnumberoflines().toLong();
        const int what = pick(step < 40 ? 3 : 12); // lines first, then every kind of change
        std::string done;
        if (what <= 2) {
            const long line = lines + 1 + pick(3);
            chart->putcell(line, 1, Variant("x"));
            if (what == 1) chart->setoutlinelevel(line, 1 + pick(4));
            done = "line added";
        } else if (what <= 6 && lines > 0) {
            chart->settasklineheight(1 + pick(static_cast<int>(lines)), heights[pick(7)]);
            done = "height set";
        } else if (what == 7) {
            chart->setlinesperpage(Variant(1 + pick(15)));
            done = "lines per page";
        } else if (what == 8) {
            chart->settitle2(pick(2) ? "Title" : "");
            chart->SetLegendHeight(Variant(0.2 * pick(5)));
            done = "titles and legend";
        } else if (what == 9) {
            chart->RollUpTaskLines(pick(3));
            done = "roll-up";
        } else if (what == 10 && lines > 0) {
            chart->deletetaskline(1 + pick(static_cast<int>(lines)));
            done = "line deleted";
        } else if (what == 11 && lines > 30) {
            chart->setcurrentpage(1 + pick(static_cast<int>(chart->getnumberofpages().toLong())));
            chart->deletecurrentpage();
            done = "page deleted";
        }
        const auto& afresh = engineRef.document();
        const int pages = platform::drayline::pageCount(afresh);
        ASSERT_EQ(chart->getnumberofpages().toLong(), pages) << "step " << step << ", " << done;
        for (long line = 0; line <= static_cast<long>(afresh.lines.size()) + 1; ++line)
            ASSERT_EQ(chart->getpageoftaskline(line).toLong(),
                      platform::drayline::pageOfLine(afresh, static_cast<int>(line)))
                << "step " << step << ", " << done << ", line " << line;
        // The lines of a page, through deleting the current page of a copy of the chart.
        const int page = 1 + pick(std::max(1, pages));
        const auto [first, end] = platform::drayline::pageLines(afresh, page);
        chart->setcurrentpage(page);
        if (step % 50 == 49 && end > first) {
            const long before = chart->getnumberoflines().toLong();
            chart->deletecurrentpage();
            ASSERT_EQ(chart->getnumberoflines().toLong(), before - (end - first)) << "step " << step;
        }
    }
}

// A builder writes a chart's last line first, then goes down it setting heights and turning the
// page, so the pages are cut only as far as the page turned to and the plain lines below are
// counted: each page turned must be kept within the pages cut afresh, and every later question
// answered as they answer, whatever heights, roll-up and lines per page came before.
TEST_F(DraylineCellsTest, PagesTurnedDownAChartStayWithinItsPagesCutAfresh)
{
    struct Case {
        const char* name;
        int linesPerPage;
        double height; // of the lines written down the chart
        long lines;    // the chart's last line, written first
        int rollUp;    // RollUpTaskLines before the walk, 0 for none
        double legend; // inches
    };
    const Case cases[] = {
        {"lines taller than a page's share", 33, 0.2, 900, 0, 0},
        {"lines shorter than a page's share", 12, 0.1, 700, 0, 0},
        {"one line a page", 1, 0.3, 60, 0, 0},
        {"a share that fits a page exactly", 28, 0.2, 500, 0, 0},
        {"rolled-up lines among them", 10, 0.25, 400, 1, 0.4},
        {"lines taller than the page", 5, 9.0, 80, 0, 1.0},
    };
    for (const auto& c : cases) {
        chart = factory->create("drayline");
        const auto& engineRef = static_cast<const platform::drayline::ChartEngine&>(engine());
        chart->setlinesperpage(Variant(c.linesPerPage));
        chart->SetLegendHeight(Variant(c.legend));
        chart->putcell(c.lines, 1, Variant(std::string()));
        for (long line = 1; line <= c.lines; ++line)
            chart->setoutlinelevel(line, 1 + static_cast<int>(line % 3));
        if (c.rollUp) chart->RollUpTaskLines(c.rollUp);
        std::mt19937 random(static_cast<unsigned>(c.lines));
        for (long line = 1; line <= c.lines; ++line) {
            if (random() % 4 != 0) chart->settasklineheight(line, c.height);
            if (line % 7 != 0 && line != c.lines) continue;
            // Turned to a page near the line, beyond the chart, or back to the first.
            const long pick = random() % 4;
            const long page = pick == 0 ? 1 : pick == 1 ? line / 12 + 1 : pick == 2 ? line : 3 * c.lines;
            chart->setcurrentpage(static_cast<int>(page));
            const int pages = platform::drayline::pageCount(engineRef.document());
            ASSERT_EQ(chart->getcurrentpage().toLong(), std::clamp<long>(page, 1, std::max(1, pages)))
                << c.name << ", line " << line << ", page " << page;
            if (line % 49 != 0 && line != c.lines) continue;
            ASSERT_EQ(chart->getnumberofpages().toLong(), pages) << c.name << ", line " << line;
            for (long at = 1; at <= c.lines; at += 1 + at / 50)
                ASSERT_EQ(chart->getpageoftaskline(at).toLong(),
                          platform::drayline::pageOfLine(engineRef.document(), static_cast<int>(at)))
                    << c.name << ", line " << line << ", asked of line " << at;
        }
    }
}

TEST_F(DraylineCellsTest, CurrentPageClampsAndDeletingItMovesLaterLinesUp)
{
    chart->setlinesperpage(Variant(3));
    for (long line = 1; line <= 8; ++line)
        chart->putcell(line, 1, Variant("line " + std::to_string(line)));
    ASSERT_EQ(chart->getnumberofpages().toLong(), 3);
    chart->setcurrentpage(9);
    EXPECT_EQ(chart->getcurrentpage().toLong(), 3);
    chart->setcurrentpage(0);
    EXPECT_EQ(chart->getcurrentpage().toLong(), 1);

    chart->setcurrentpage(2);
    chart->deletecurrentpage();
    EXPECT_EQ(chart->getnumberoflines().toLong(), 5);
    EXPECT_EQ(chart->getcelltext(3, 1).toText(), "line 3");
    EXPECT_EQ(chart->getcelltext(4, 1).toText(), "line 7");
    EXPECT_EQ(chart->getnumberofpages().toLong(), 2);

    // Clearing a chart page by page from the last leaves no lines and page 1 current.
    for (long page = chart->getnumberofpages().toLong(); page >= 1; --page) {
        chart->setcurrentpage(static_cast<int>(page));
        chart->deletecurrentpage();
    }
    EXPECT_EQ(chart->getnumberoflines().toLong(), 0);
    EXPECT_EQ(chart->getnumberofpages().toLong(), 0);
    EXPECT_EQ(chart->getcurrentpage().toLong(), 1);
    chart->deletecurrentpage(); // nothing left to delete: no harm
    EXPECT_EQ(chart->getlinesperpage().toLong(), 3);
}

TEST_F(DraylineCellsTest, PageSizeReadsBackAsTextAndTheScheduleTakesWhatIsLeft)
{
    chart->setpagesize(Variant("17"), Variant(11.5));
    EXPECT_EQ(chart->getpagewidth().toText(), "17");
    EXPECT_EQ(chart->getpageheight().toText(), "11.5");
    EXPECT_THROW(chart->setpagesize(Variant("wide"), Variant(8.5)), common::AppError);
    chart->setpagesize(Variant(0), Variant(-2)); // no page of no size
    EXPECT_EQ(chart->getpagewidth().toText(), "17");
    EXPECT_EQ(chart->getpageheight().toText(), "11.5");

    const double full = chart->getscheduleheight().toDouble();
    EXPECT_GT(full, 0);
    EXPECT_LT(full, 11.5);
    chart->SetLegendHeight(Variant(1));
    chart->settitle1("Title");
    const double smaller = chart->getscheduleheight().toDouble();
    EXPECT_LT(smaller, full);
    chart->SetLegendHeight(Variant(50)); // more than the page: still a positive height to divide
    EXPECT_GT(chart->getscheduleheight().toDouble(), 0);
}

TEST_F(DraylineCellsTest, DeletingALineRenumbersTheLinesBelow)
{
    for (long line = 1; line <= 3; ++line)
        chart->putcell(line, 1, Variant("line " + std::to_string(line)));
    chart->deletetaskline(1);
    EXPECT_EQ(chart->getnumberoflines().toLong(), 2);
    EXPECT_EQ(chart->getcelltext(1, 1).toText(), "line 2");
    chart->deletetaskline(5); // out of range: ignored
    EXPECT_EQ(chart->getnumberoflines().toLong(), 2);
}

TEST_F(DraylineCellsTest, LinePropertiesReadBack)
{
    const std::pair<Variant, double> percents[] = {{Variant(50), 50},
                                                   {Variant(0.001), 0.001},
                                                   {Variant("75"), 75},
                                                   {Variant("40%"), 40},
                                                   {Variant(0.5), 0.5}};
    long line = 1;
    for (const auto& [value, expected] : percents) {
        chart->setpercentcomplete(line, value);
        EXPECT_DOUBLE_EQ(chart->getpercentcomplete(line).toDouble(), expected) << value.toText();
        ++line;
    }
    EXPECT_DOUBLE_EQ(chart->getpercentcomplete(42).toDouble(), 0);
    chart->setoutlinelevel(2, 3);
    EXPECT_EQ(chart->getoutlinelevel(2).toLong(), 3);
    EXPECT_EQ(chart->getoutlinelevel(1).toLong(), 1);
    EXPECT_EQ(chart->getoutlinelevel(0).toLong(), 0);
    chart->SetTasklineHyperlink(2, "http://example.org/a");
    chart->settasklineheight(2, 0.25);
    chart->settasklineshade(2, 1, 255);
    chart->settasklinegrid(2, 0, 8, 1);
    EXPECT_EQ(doc().lines[1].hyperlink, "http://example.org/a");
    EXPECT_DOUBLE_EQ(*doc().lines[1].height, 0.25);
    EXPECT_EQ(*doc().lines[1].elements.at(1).shade, 255);
    EXPECT_EQ(doc().lines[1].elements.at(0).gridStyle, 1);
}

TEST_F(DraylineCellsTest, TaskUsingDurationGivesStartAndEndDates)
{
    chart->addtaskusingduration(2, Variant("03/03/2025"), 3, 2, 0, 4, 5, "Day");
    EXPECT_EQ(chart->getnumberofsymbolsinline(2).toLong(), 2);
    EXPECT_EQ(chart->gettaskstartdate(2).toText(), "03/03/2025");
    EXPECT_EQ(chart->gettaskenddate(2).toText(), "03/08/2025");
    EXPECT_EQ(chart->getsymbolproperty(2, 1, "HorizontalConnection", Variant(1)).toLong(), 2);
    EXPECT_LT(chart->gettaskstartdate(1).toText().size(), 3u); // a line without a bar: no date
    EXPECT_THROW(chart->addtaskusingduration(3, Variant("soon"), 3, 2, 0, 4, 5, "Day"), common::AppError);
    EXPECT_EQ(chart->getnumberoflines().toLong(), 2);
}

} // namespace
} // namespace drayline_test
