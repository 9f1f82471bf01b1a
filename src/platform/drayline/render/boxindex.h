#pragma once
// Boxes of one line found by where they stand on the page. A coded chart's line holds a symbol
// for every task of its code, thousands on a large plan: a text looking for its place asks only
// the boxes near it, so that the line is laid out in time that grows with its symbols, not with
// their square. For the layout's own files only.
#include "platform/drayline/render/displaylist.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace platform::drayline::render::detail {

// Boxes, each with the number of what it stands for, kept in the cells of a grid over an area
// that their boxes reach. A question about a part of the page reads the cells that part reaches:
// it is shown every box that meets the part and maybe some more near it, in no set order and
// some more than once, so its answer must not hang on the order (a yes found, a least or a most).
class BoxIndex {
  public:
    // A box and, for the questions of least and most, the span across the page it stands for
    // (its own unless told).
    struct Entry {
        Box box;
        double lo, hi;
        std::uint32_t item;
    };

    // A grid of `columns` by `rows` cells over `area`; what lies beyond falls in the cells at its
    // edges.
    BoxIndex(const Box& area, size_t columns, size_t rows)
        : x_(area.x, area.right(), columns), y_(area.y, area.bottom(), rows), cells_(x_.count * y_.count)
    {
    }

    // A box, kept in every cell it reaches, or would reach grown by `margin` on every side (for
    // questions that reach further than the box itself).
    void add(const Box& box, std::uint32_t item, double margin = 0)
    {
        add(Entry{box, box.x, box.right(), item}, margin);
    }
    void add(const Entry& e, double margin = 0)
    {
        const auto [x0, x1] = x_.cellsOf(std::min(e.box.x, e.lo), std::max(e.box.right(), e.hi), margin);
        const auto [y0, y1] = y_.cellsOf(e.box.y, e.box.bottom(), margin);
        for (size_t row = y0; row <= y1; ++row)
            for (size_t column = x0; column <= x1; ++column)
                cells_[row * x_.count + column].push_back(e);
    }

    // How the entries of a cell stand: as added, or ordered for one of the questions of least and
    // most, which then read a cell only as far as it can still give a lesser (greater) answer.
    enum class Order { added, leastLoFirst, mostHiFirst };
    // Orders every cell, once the boxes are all added.
    void order(Order order)
    {
        order_ = order;
        for (auto& cell : cells_)
            if (order == Order::leastLoFirst)
                std::sort(cell.begin(), cell.end(),
                          [](const Entry& a, const Entry& b) { return a.lo < b.lo; });
            else if (order == Order::mostHiFirst)
                std::sort(cell.begin(), cell.end(),
                          [](const Entry& a, const Entry& b) { return a.hi > b.hi; });
    }

    // Whether `ask` says yes to any box that meets `part` (a part of no width or height too).
    template <class Ask> bool any(const Box& part, Ask ask) const
    {
        const auto [x0, x1] = x_.cellsOf(part.x, part.right(), 0);
        const auto [y0, y1] = y_.cellsOf(part.y, part.bottom(), 0);
        for (size_t row = y0; row <= y1; ++row)
            for (size_t column = x0; column <= x1; ++column)
                for (const Entry& e : cells_[row * x_.count + column])
                    if (ask(e)) return true;
        return false;
    }

    // The least `lo` of the entries whose `hi` passes `x`, whose boxes meet the height from `top`
    // to `bottom` and that `keep` takes; `none` when no entry does.
    template <class Keep>
    double leastLoPast(double x, double top, double bottom, double none, Keep keep) const
    {
        const auto [y0, y1] = y_.cellsOf(top, bottom, 0);
        double best = std::numeric_limits<double>::infinity();
        for (size_t column = x_.cellOf(x); column < x_.count; ++column) {
            for (size_t row = y0; row <= y1; ++row)
                for (const Entry& e : cells_[row * x_.count + column]) {
                    if (order_ == Order::leastLoFirst && e.lo >= best) break;
                    if (e.hi > x && e.lo < best && keep(e)) best = e.lo;
                }
            // An entry first kept in a later column starts at that column's start or later.
            if (column + 1 < x_.count && best <= x_.startOf(column + 1) - kSlack) break;
        }
        return best == std::numeric_limits<double>::infinity() ? none : best;
    }

    // The most `hi` of the entries whose `lo` is short of `x`, whose boxes meet the height from
    // `top` to `bottom` and that `keep` takes; `none` when no entry does.
    template <class Keep>
    double mostHiBefore(double x, double top, double bottom, double none, Keep keep) const
    {
        const auto [y0, y1] = y_.cellsOf(top, bottom, 0);
        double best = -std::numeric_limits<double>::infinity();
        for (size_t column = x_.cellOf(x) + 1; column-- > 0;) {
            for (size_t row = y0; row <= y1; ++row)
                for (const Entry& e : cells_[row * x_.count + column]) {
                    if (order_ == Order::mostHiFirst && e.hi <= best) break;
                    if (e.lo < x && e.hi > best && keep(e)) best = e.hi;
                }
            // An entry last kept in an earlier column ends before this column's start.
            if (column > 0 && best >= x_.startOf(column) + kSlack) break;
        }
        return best == -std::numeric_limits<double>::infinity() ? none : best;
    }

  private:
    // More than the rounding of a cell's bounds could move a coordinate, in inches.
    static constexpr double kSlack = 1e-7;

    // The cells along one direction.
    struct Axis {
        double from;
        size_t count;
        double width;

        Axis(double from, double to, size_t cells)
            : from(from), count(std::max<size_t>(1, cells)),
              width(to > from ? (to - from) / static_cast<double>(count) : 1.0)
        {
        }
        size_t cellOf(double at) const
        {
            const double cell = std::floor((at - from) / width);
            if (!(cell > 0)) return 0; // before the area, and a coordinate that is not a number
            if (cell >= static_cast<double>(count - 1)) return count - 1;
            return static_cast<size_t>(cell);
        }
        // The cells from `a` to `b` (either way round) grown by `margin`.
        std::pair<size_t, size_t> cellsOf(double a, double b, double margin) const
        {
            return {cellOf(std::min(a, b) - margin), cellOf(std::max(a, b) + margin)};
        }
        double startOf(size_t cell) const { return from + static_cast<double>(cell) * width; }
    };

    Axis x_, y_;
    std::vector<std::vector<Entry>> cells_;
    Order order_ = Order::added;
};

} // namespace platform::drayline::render::detail
