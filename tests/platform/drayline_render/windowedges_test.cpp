// What stands at the window's ends and between the lines: symbols on the first and last day
// drawn whole, symbols beyond the window cut with a mark, links clear of the symbols' texts.
#include "chart.h"

#include "platform/drayline/render/textshaper.h"

#include "common/dates.h"

#include <string>

namespace render_test {
namespace {

using common::makeDate;

// Tells whether the piece from a to b enters the box. It compares the rectangle spanned by the two
// ends, which is exact for a level or upright piece; a slanting one could be reported without
// touching the box.
bool overlaps(Point a, Point b, const Box& box)
{
    // A piece that runs along an edge, or goes in by less than this, does not count: with a box
    // from x 10 to 20, an upright piece at x 10 is clear and one at 10.1 overlaps.
    constexpr double touch = 1e-6;
    return std::max(a.x, b.x) > box.x + touch && std::min(a.x, b.x) < box.right() - touch &&
           std::max(a.y, b.y) > box.y + touch && std::min(a.y, b.y) < box.bottom() - touch;
}

// The box a text's letters take within its run.
Box inkOf(const TextRun& run)
{
    // A text measured wider than its run's box counts as filling the box, never more.
    const double w = std::min(run.box.w, TextShaper::shared().width(run.text, run.points, run.bold));
    // With a box at x 100, 50 wide, and letters 20 wide, the ink starts at 100 when left aligned,
    // 130 when right aligned and 115 when centred.
    const double x = run.align == Align::Left    ? run.box.x
                     : run.align == Align::Right ? run.box.right() - w
                                                 : run.box.x + (run.box.w - w) / 2;
    return Box{x, run.box.y, w, run.box.h};
}

// The square around a symbol's centre: centre (10, 20) and size 6 give x 7 to 13 and y 17 to 23.
Box boxOf(const GlyphShape& glyph)
{
    return Box{glyph.centre.x - glyph.size / 2, glyph.centre.y - glyph.size / 2, glyph.size, glyph.size};
}

TEST_F(ChartTest, ASymbolOnTheWindowsFirstOrLastDayIsWholeOneBeyondIsCutWithAMark)
{
    struct Case {
        const char* what;
        int day, month, hour, minute; // 2025
        double symbolSize;            // the chart's
        double ownSize;               // the symbol's factor
        bool inside;
    };
    // Day comes before month here, so 28, 2 is 28 February, the day just before the window, and 1,
    // 4 is 1 April, the day just after it.
    const Case cases[] = {
        {"first day, midnight", 1, 3, 0, 0, 1, 1, true},
        {"first day, morning", 1, 3, 8, 0, 1, 1, true},
        {"last day, evening", 31, 3, 17, 0, 1, 1, true},
        {"last day, last minute", 31, 3, 23, 59, 1, 1, true},
        {"first day, large symbols", 1, 3, 0, 0, 1.5, 1.5, true},
        {"last day, large symbols", 31, 3, 20, 0, 1.5, 1.5, true},
        {"the evening before the window", 28, 2, 17, 0, 1, 1, false},
        {"the morning after the window", 1, 4, 8, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the fixture's engine, so each starts from a cleared chart and keeps no
        // symbol of the case before.
        clearChart();
        smallChart();
        engine.setglobalsymbolsize(c.symbolSize);
        engine.AddSymbol(1, Variant(common::formatDate(makeDate(2025, c.month, c.day), "mm/dd/yyyy")), 7, 0,
                         0, 0, 0, 0, c.hour, c.minute, "Milestone", "", "", "");
        engine.setsymbolproperty(1, 1, "SymbolSize", Variant(c.ownSize), Variant());
        const ChartLayout layout(doc());
        const PageList page = layout.page(1);
        const Box& schedule = layout.schedule();
        // A whole symbol and a cut mark share the role and line; only the kind of shape, glyph or
        // polygon, tells them apart.
        const auto glyphs = shapes<GlyphShape>(page, Role::Symbol, 1);
        const auto marks = shapes<PolygonShape>(page, Role::Symbol, 1);
        if (c.inside) {
            ASSERT_EQ(glyphs.size(), 1u);
            EXPECT_TRUE(marks.empty());
            const Box box = boxOf(glyphs[0]);
            EXPECT_GE(box.x, schedule.x - 1e-9);
            EXPECT_LE(box.right(), schedule.right() + 1e-9);
            // ... and so clear of the columns either side.
            EXPECT_GE(box.x, layout.columnBox(2)->right() - 1e-9);
            EXPECT_LE(box.right(), layout.columnBox(11)->x + 1e-9);
        } else {
            EXPECT_TRUE(glyphs.empty());
            ASSERT_EQ(marks.size(), 1u);
            // February is the one month in the cases that lies before the window, so the other
            // outside case belongs at the right edge.
            const bool before = c.month == 2;
            // Only the polygon's first point is checked, so the mark must list the point that
            // touches the window's edge first.
            EXPECT_NEAR(marks[0].points[0].x, before ? schedule.x : schedule.right(), 1e-9);
        }
    }
}

// Each case draws its tasks and one link, then checks three things in turn: where the link starts,
// where it ends, and that no piece between crosses another symbol or any symbol's text.
TEST_F(ChartTest, ALinkRunsClearOfTheSymbolsAndTheirTextsAndEntersItsTarget)
{
    struct Task {
        int line;
        const char* start;
        const char* finish; // none: a milestone
        const char* text;
    };
    struct Case {
        const char* what;
        std::vector<Task> tasks;
        // Symbols count from 1 within their line in the order they are added: 1 is a task's start
        // or a milestone, 2 is a finish.
        int fromLine, fromSymbol, toLine, toSymbol;
    };
    const Case cases[] = {
        {"finish to start on the next line",
         {{1, "03/03/2025", "03/06/2025", "Design"}, {2, "03/10/2025", "03/14/2025", "Build"}},
         1,
         2,
         2,
         1},
        {"past a text on a line between",
         {{1, "03/03/2025", "03/08/2025", "Plan"},
          {2, "03/06/2025", nullptr, "A long text after a milestone"},
          {3, "03/12/2025", "03/14/2025", "Do"}},
         1,
         2,
         3,
         1},
        {"into a target whose text stands left of it",
         {{1, "03/03/2025", "03/08/2025", "Plan"}, {2, "03/29/2025", "03/31/2025", "Unpack and set up"}},
         1,
         2,
         2,
         1},
        {"turning back to an earlier start",
         {{1, "03/15/2025", "03/20/2025", "Review"}, {2, "03/05/2025", "03/09/2025", "Rework"}},
         1,
         2,
         2,
         1},
        {"turning back to the window's first day",
         {{1, "03/10/2025", "03/12/2025", "Late"}, {2, "03/01/2025", "03/04/2025", "First"}},
         1,
         2,
         2,
         1},
        {"upwards",
         {{1, "03/10/2025", "03/12/2025", "Later"}, {3, "03/03/2025", "03/06/2025", "Early"}},
         3,
         2,
         1,
         1},
        {"finish to finish",
         {{1, "03/03/2025", "03/08/2025", "Plan"}, {2, "03/05/2025", "03/12/2025", "Build"}},
         1,
         2,
         2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart(6);
        engine.SetShowLinks("on");
        for (const Task& t : c.tasks) {
            if (t.finish) {
                // The text goes with the start symbol and the finish gets an empty one, so a task
                // has a single text to steer clear of.
                engine.AddSymbol(t.line, Variant(t.start), 3, 2, 2, 0, 0, 0, 0, 0, t.text, "", "", "");
                engine.AddSymbol(t.line, Variant(t.finish), 4, 0, 0, 0, 0, 0, 0, 0, "", "", "", "");
            } else {
                engine.AddSymbol(t.line, Variant(t.start), 7, 0, 0, 0, 0, 0, 0, 0, t.text, "", "", "");
            }
        }
        // The link is two properties of the symbol it leaves: the target's line here, and the
        // target's symbol on that line next.
        engine.setsymbolproperty(c.fromLine, c.fromSymbol, "VerticalConnectionLineIndex", Variant(c.toLine),
                                 Variant(1));
        engine.setsymbolproperty(c.fromLine, c.fromSymbol, "VerticalConnectionSymbolIndex",
                                 Variant(c.toSymbol), Variant(1));
        const ChartLayout layout(doc());
        const PageList page = layout.page(1);
        const auto links = shapes<LineShape>(page, Role::Link);
        ASSERT_EQ(links.size(), 1u);
        const std::vector<Point>& path = links[0].points;
        ASSERT_GE(path.size(), 2u);

        // The link's ends: the glyphs at its symbols' dates on its lines.
        const auto glyphAt = [&](int line, int symbol) {
            // Finds the drawn glyph by its date's x position, as glyphs carry no symbol number.
            // Symbol 2 may be asked only of a task with a finish, since a milestone's is null.
            const Task* task = nullptr;
            for (const Task& t : c.tasks)
                if (t.line == line) task = &t;
            const double x = layout.xOf(common::parseDate(symbol == 1 ? task->start : task->finish).value());
            for (const GlyphShape& g : shapes<GlyphShape>(page, Role::Symbol, line))
                if (std::abs(g.centre.x - x) < 1e-6) return g;
            ADD_FAILURE() << "no symbol on line " << line << " at its date";
            return GlyphShape{};
        };
        const GlyphShape from = glyphAt(c.fromLine, c.fromSymbol), to = glyphAt(c.toLine, c.toSymbol);
        EXPECT_NEAR(path.front().x, from.centre.x, 1e-9);
        // The link leaves from the middle of the top or bottom edge; the unsigned distance admits
        // both, as a link may run up or down.
        EXPECT_NEAR(std::abs(path.front().y - from.centre.y), from.size / 2, 1e-9);
        const Point tip = path.back();
        const bool fromLeft =
            std::abs(tip.x - (to.centre.x - to.size / 2)) < 1e-9 && std::abs(tip.y - to.centre.y) < 1e-9;
        // The tip may also meet the middle of the target's top or bottom edge, the distance again
        // being unsigned.
        const bool fromAbove = std::abs(tip.x - to.centre.x) < 1e-9 &&
                               std::abs(std::abs(tip.y - to.centre.y) - to.size / 2) < 1e-9;
        EXPECT_TRUE(fromLeft || fromAbove) << "tip at " << tip.x << ", " << tip.y;

        // Texts count by their letters, not their whole run, so a link may pass through the blank
        // part of a run. The texts of the linked symbols are obstacles too.
        std::vector<Box> obstacles;
        for (const TextRun& run : shapes<TextRun>(page, Role::SymbolText))
            obstacles.push_back(inkOf(run));
        // The two linked glyphs are left out because the link has to touch them. Exact comparison
        // works, as their centres were copied from this same page.
        for (const Item& item : page.items)
            if (const auto* g = std::get_if<GlyphShape>(&item.shape); g && item.role == Role::Symbol)
                if (!(g->centre.x == from.centre.x && g->centre.y == from.centre.y) &&
                    !(g->centre.x == to.centre.x && g->centre.y == to.centre.y))
                    obstacles.push_back(boxOf(*g));
        // Without obstacles the loop below would pass having checked nothing.
        ASSERT_FALSE(obstacles.empty());
        for (size_t i = 1; i < path.size(); ++i) {
            // Exact equality is meant: each piece is level or upright, which the overlap test also
            // relies on.
            EXPECT_TRUE(path[i].x == path[i - 1].x || path[i].y == path[i - 1].y) << "a slanting piece";
            EXPECT_GE(std::min(path[i].x, path[i - 1].x), layout.schedule().x - 1e-9);
            EXPECT_LE(std::max(path[i].x, path[i - 1].x), layout.schedule().right() + 1e-9);
            for (const Box& box : obstacles)
                EXPECT_FALSE(overlaps(path[i - 1], path[i], box))
                    << "piece " << i << " runs through the box at " << box.x << ", " << box.y;
        }
    }
}

} // namespace
} // namespace render_test
