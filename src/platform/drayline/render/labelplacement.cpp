// Where a line's symbol texts and dates go, and the rules that keep them clear of the line's other
// symbols, of its bars and of the texts placed before them.
#include "platform/drayline/render/labelplacement.h"

#include "platform/drayline/render/layoutparts.h"

#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::drayline::render::detail {

// Where a text position code puts a text, as the hour of a clock round the symbol (12 over it, 3
// right of it, 6 under it, 9 left of it). The codes over the symbol read left to right as the
// clock's hours do (10, 11, 12, 1, 2); those under it read left to right too (4, 5, 6, 7, 8), so
// that a bigger code stands further right on both sides: 4 is under and to the left, 7 under and
// to the right. The charts count on that: a label near the time scale's start takes 7, near its
// end 4 or 9, to keep it inside the scale. Any other code is no clock position.
int clockHourOf(int code)
{
    return code >= 4 && code <= 8 ? 12 - code : code;
}

SymbolNumbers::SymbolNumbers(const Line& line)
{
    numbers_.reserve(line.symbols.size());
    for (size_t i = 0; i < line.symbols.size(); ++i)
        numbers_.emplace_back(line.symbols[i].id, static_cast<int>(i) + 1);
    std::sort(numbers_.begin(), numbers_.end());
}

int SymbolNumbers::of(std::uint32_t id) const
{
    if (id == 0) return 0;
    const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), std::make_pair(id, 0));
    return it != numbers_.end() && it->first == id ? it->second : 0;
}

namespace {

// Gaps are measured from the letters, which take less height than the text's line.
double gapBetween(const Box& text, const Box& b)
{
    const Box a{text.x, text.y + text.h * 0.2, text.w, text.h * 0.6};
    const double dx = std::max({0.0, a.x - b.right(), b.x - a.right()});
    const double dy = std::max({0.0, a.y - b.bottom(), b.y - a.bottom()});
    return std::hypot(dx, dy);
}

// A text line of blanks only spaces the block's texts away from the symbol (an upper or lower
// label's second row): it holds no letters, and stands over nothing.
bool blank(const std::string& t)
{
    return common::trim(t).empty();
}

// What a box's two edges, worked out two ways, may differ by: the lines' boxes are kept this much
// wider than they are.
constexpr double kEdge = 1e-9;
// Further than anything on a page, in inches.
constexpr double kFar = 1e9;

Box grown(const Box& b, double by)
{
    return Box{b.x - by, b.y - by, b.w + 2 * by, b.h + 2 * by};
}

// A grid over the time scale fine enough that a cell of a crowded line holds a few of its `boxes`,
// none finer than `finest`: a line of a few boxes has one cell, which is read as a list.
BoxIndex gridFor(const Box& schedule, size_t boxes, double finest)
{
    const auto most = [&](double length) {
        return static_cast<size_t>(std::clamp(std::floor(length / finest), 1.0, 4096.0));
    };
    return BoxIndex(schedule, std::clamp<size_t>(boxes / 8, 1, most(schedule.w)),
                    std::clamp<size_t>(boxes / 64, 1, most(schedule.h)));
}

} // namespace

std::vector<std::pair<double, double>> symbolGroups(std::vector<PlacedSymbol>& placed,
                                                    const std::vector<std::string>& keys, double baseSize)
{
    std::vector<std::pair<double, double>> groups(placed.size());
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].x < placed[b].x; });
    for (size_t from = 0; from < order.size();) {
        double lo = placed[order[from]].textLo, hi = placed[order[from]].textHi;
        size_t to = from + 1;
        while (to < order.size() && keyedAlike(keys, order[from], order[to]) &&
               placed[order[to]].textLo <= hi + baseSize) {
            lo = std::min(lo, placed[order[to]].textLo);
            hi = std::max(hi, placed[order[to]].textHi);
            ++to;
        }
        for (size_t k = from; k < to; ++k) {
            groups[order[k]] = {lo, hi};
            if (to - from > 1) {
                placed[order[k]].textLo = lo;
                placed[order[k]].textHi = hi;
            }
        }
        from = to;
    }
    return groups;
}

LineLabels::LineLabels(const LabelScene& scene, PageList& labels)
    : scene_(scene), labels_(labels), left_(scene.schedule.x - 1e-9), right_(scene.schedule.right() + 1e-9),
      symbolsAt_(gridFor(scene.schedule, scene.placed.size(), scene.lineH / 2)),
      spansRight_(gridFor(scene.schedule, scene.placed.size(), scene.lineH / 2)),
      spansLeft_(gridFor(scene.schedule, scene.placed.size(), scene.lineH / 2)),
      barsAt_(gridFor(scene.schedule, scene.lineBars.size(), scene.lineH / 2)),
      takenAt_(gridFor(scene.schedule, labels.items.size() + 2 * scene.placed.size(), scene.lineH / 2)),
      shownTexts_(scene.line.symbols.size()), partners_(scene.line.symbols.size())
{
    const Line& line = scene_.line;
    const SymbolNumbers numbers(line);
    for (size_t i = 0; i < line.symbols.size(); ++i)
        for (const Bar& bar : line.symbols[i].bars) {
            const int to = bar.connector > 0 && bar.target != line.symbols[i].id ? numbers.of(bar.target) : 0;
            if (to == 0 || !sameTask(scene_.keys, i, static_cast<size_t>(to - 1))) continue;
            partners_[i].push_back(static_cast<size_t>(to - 1));
            partners_[static_cast<size_t>(to - 1)].push_back(i);
        }
    for (size_t k = 0; k < scene_.placed.size(); ++k) {
        const PlacedSymbol& q = scene_.placed[k];
        const Box box{q.x - q.size / 2, q.y - q.size / 2, q.size, q.size};
        symbolsAt_.add(box, static_cast<std::uint32_t>(k), kEdge);
        const BoxIndex::Entry span{box, q.lo, q.hi, static_cast<std::uint32_t>(k)};
        spansRight_.add(span, kEdge);
        spansLeft_.add(span, kEdge);
    }
    spansRight_.order(BoxIndex::Order::leastLoFirst);
    spansLeft_.order(BoxIndex::Order::mostHiFirst);
    for (size_t b = 0; b < scene_.lineBars.size(); ++b)
        barsAt_.add(scene_.lineBars[b].first, static_cast<std::uint32_t>(b));
    // A text goes where it stands over none of the symbol texts the page holds.
    for (const Item& item : labels_.items)
        if (const auto* run = std::get_if<TextRun>(&item.shape); run && item.role == Role::SymbolText)
            takenAt_.add(inkOf(*run), 0, kTextGap + kEdge);
}

// What the texts being placed go round: the whole bar for the symbol's texts, the bar it starts
// (or the symbol alone) for its date.
void LineLabels::around(double from, double to)
{
    lo_ = std::max(from, scene_.schedule.x);
    hi_ = std::min(to, scene_.schedule.right());
}

void LineLabels::label(size_t i)
{
    i_ = i;
    const Symbol& s = scene_.line.symbols[i_];
    const PlacedSymbol& p = scene_.placed[i_];
    const ToolboxSymbol& tb = *p.tb;
    // A symbol beyond the window still labels the part of its bar within it.
    if (p.textHi < left_ || p.textLo > right_) return;
    ownBox_ = [&] {
        Box box{p.x - p.size / 2, p.y - p.size / 2, p.size, p.size};
        if (p.bar) {
            const double x0 = std::min(box.x, p.bar->x), x1 = std::max(box.right(), p.bar->right());
            const double y0 = std::min(box.y, p.bar->y), y1 = std::max(box.bottom(), p.bar->bottom());
            box = Box{x0, y0, x1 - x0, y1 - y0};
        }
        // The group of the task's symbols side by side is its own, as its bar is.
        const double x0 = std::min(box.x, scene_.groups[i_].first),
                     x1 = std::max(box.right(), scene_.groups[i_].second);
        return Box{x0, box.y, x1 - x0, box.h};
    }();
    std::vector<std::string> texts;
    for (const auto& t : s.text)
        if (!t.empty()) texts.push_back(t);
    // Both ends of a task's own bar may carry its name: the bar shows it once.
    const bool shownByBar = std::any_of(partners_[i_].begin(), partners_[i_].end(),
                                        [&](size_t k) { return !texts.empty() && shownTexts_[k] == texts; });
    const Colour textColour = s.textColor ? colourOf(*s.textColor) : kBlack;
    around(p.textLo, p.textHi);
    if (!shownByBar && place(texts, clockHourOf(s.textPosition.value_or(tb.textPosition)), textColour))
        shownTexts_[i_] = texts;
    const int datePosition = clockHourOf(s.datePosition.value_or(tb.datePosition));
    around(p.lo, p.hi);
    if (datePosition >= 1 && datePosition <= 12 && hi_ >= lo_)
        place({shortDate(scene_.doc, s.when)}, datePosition, textColour);
}

// The line's other symbols: those within the window that neither end a bar of the symbol being
// labelled nor start a bar that ends there. A text stands over none of them, and nearer its own
// symbol than any of them but a baseline's or its own task's, so that it is read as its symbol's.
bool LineLabels::isOther(size_t k) const
{
    if (k == i_ || scene_.placed[k].x < left_ || scene_.placed[k].x > right_) return false;
    const Symbol& s = scene_.line.symbols[i_];
    const Symbol& o = scene_.line.symbols[k];
    return std::none_of(s.bars.begin(), s.bars.end(), [&](const Bar& b) { return b.target == o.id; }) &&
           std::none_of(o.bars.begin(), o.bars.end(), [&](const Bar& b) { return b.target == s.id; });
}

bool LineLabels::isNearOther(size_t k) const
{
    return isOther(k) && !isBaseline(*scene_.placed[k].tb) && !keyedAlike(scene_.keys, i_, k);
}

// Whether a block of texts would stand clear of the line's bars (but the symbol's own), of its
// other symbols and of the texts placed so far.
bool LineLabels::clearOf(const Box& block, const std::optional<Box>& own) const
{
    const auto ownPart = [&](const Box& b) {
        return own && std::abs(b.y - own->y) < 1e-9 && b.x >= own->x - 1e-9 &&
               b.right() <= own->right() + 1e-9;
    };
    using Entry = BoxIndex::Entry;
    if (barsAt_.any(block, [&](const Entry& e) { return !ownPart(e.box) && overlaps(block, e.box); }))
        return false;
    // Two texts on one level keep a blank's width apart, so that they read as two.
    if (takenAt_.any(block, [&](const Entry& e) {
            const Box& b = e.box;
            return overlaps(block, Box{b.x - kTextGap, b.y, b.w + 2 * kTextGap, b.h});
        }))
        return false;
    if (symbolsAt_.any(block, [&](const Entry& e) { return isOther(e.item) && overlaps(block, e.box); }))
        return false;
    const double mine = gapBetween(block, ownBox_);
    return !symbolsAt_.any(grown(block, mine + kTouch), [&](const Entry& e) {
        return isNearOther(e.item) && gapBetween(block, e.box) + kTouch < mine;
    });
}

// The top of a text block centred under a thin bar, or over it, where that room lies in the row
// and is clear.
std::optional<double> LineLabels::thinBarRoom(const Box& bar, double widest, double blockH) const
{
    const double x = bar.x + (bar.w - widest) / 2;
    for (const double top : {bar.bottom(), bar.y - blockH})
        if (top >= scene_.rowTop - kTouch && top + blockH <= scene_.rowTop + scene_.rowHeight + kTouch &&
            clearOf(Box{x, top, widest, blockH}, bar))
            return top;
    return std::nullopt;
}

LineLabels::Arrangement LineLabels::arrange(const std::vector<std::string>& texts, int position,
                                            Colour colour, bool intoBar) const
{
    const PlacedSymbol& p = scene_.placed[i_];
    double dx = 1, dy = 0;
    if (position >= 1 && position <= 12) {
        const double angle = position * std::numbers::pi / 6;
        dx = std::sin(angle);
        dy = -std::cos(angle);
    }
    const double reach = p.size / 2 + kTextGap;
    const double ay = p.y + dy * reach;
    const double blockH = scene_.lineH * static_cast<double>(texts.size());
    double top = ay - blockH / 2;
    if (dy < -0.3)
        top = ay - blockH;
    else if (dy > 0.3)
        top = ay;
    double widest = 0;
    for (const double width : widthsOf(texts))
        widest = std::max(widest, width);
    // Beside the symbol a text has the room up to the nearest of the line's other
    // symbols (and their bars) and of the texts already placed; it never jumps past them,
    // where it would stand by someone else's symbol.
    double rightEnd = scene_.schedule.right(), leftEnd = scene_.schedule.x;
    if (std::abs(dy) <= 0.3) {
        // The blockers: the symbols (with the bars they start) and texts level with the block.
        using Entry = BoxIndex::Entry;
        const auto symbolBeside = [&](const Entry& e) {
            const PlacedSymbol& q = scene_.placed[e.item];
            return e.item != i_ && q.x >= left_ && q.x <= right_ && q.y + q.size / 2 > top &&
                   q.y - q.size / 2 < top + blockH;
        };
        const auto textBeside = [&](const Entry& e) {
            return e.box.bottom() > top + kTouch && e.box.y < top + blockH - kTouch;
        };
        constexpr double none = std::numeric_limits<double>::infinity();
        const double nextFrom = std::min(spansRight_.leastLoPast(hi_, top, top + blockH, none, symbolBeside),
                                         takenAt_.leastLoPast(hi_, top, top + blockH, none, textBeside));
        const double lastTo = std::max(spansLeft_.mostHiBefore(lo_, top, top + blockH, -none, symbolBeside),
                                       takenAt_.mostHiBefore(lo_, top, top + blockH, -none, textBeside));
        if (nextFrom != none) rightEnd = std::min(rightEnd, nextFrom - kTextGap);
        if (lastTo != -none) leftEnd = std::max(leftEnd, lastTo + kTextGap);
    }
    const Box nearRight{hi_ + kTextGap, 0, rightEnd - (hi_ + kTextGap), 0};
    const Box nearLeft{leftEnd, 0, lo_ - kTextGap - leftEnd, 0};
    Arrangement a{nearRight, top, Align::Left, colour, true};
    Box& box = a.box;
    Align& align = a.align;
    if (std::abs(dy) <= 0.3) {
        // Beside the bar, on its side when there is room before the next thing on the
        // line, else on the other side, else inside the bar where it fits, else on the
        // roomier side, shortened.
        const bool wantRight = dx > 0;
        const Box& own = wantRight ? nearRight : nearLeft;
        const Box& other = wantRight ? nearLeft : nearRight;
        bool onLeft = false;
        const auto take = [&](const Box& b) {
            box = b;
            onLeft = &b == &nearLeft;
        };
        if (widest <= own.w) {
            take(own);
        } else if (widest <= other.w) {
            take(other);
        } else if (intoBar && p.bar && widest <= p.bar->w - 2 * kTextGap && p.bar->h < scene_.points / 72 &&
                   thinBarRoom(*p.bar, widest, blockH)) {
            // A bar too thin to hold the text: the text goes under it, centred, or over
            // it where the room below is not free.
            a.top = *thinBarRoom(*p.bar, widest, blockH);
            box = Box{p.bar->x + kTextGap, 0, p.bar->w - 2 * kTextGap, 0};
            align = Align::Centre;
        } else if (intoBar && p.bar &&
                   (widest <= p.bar->right() - p.split - 2 * kTextGap ||
                    widest <= p.split - p.bar->x - 2 * kTextGap)) {
            // Inside: within the part after the status or the part before it where
            // it fits, so that one colour stands behind it, in the colour that reads;
            // across both, one part would hide the letters on it.
            const double from = p.bar->x, to = p.bar->right();
            if (widest <= to - p.split - 2 * kTextGap) {
                box = Box{p.split + kTextGap, 0, to - p.split - 2 * kTextGap, 0};
                a.colour = contrastOn(p.afterColour);
            } else {
                box = Box{from + kTextGap, 0, p.split - from - 2 * kTextGap, 0};
                a.colour = contrastOn(*p.barColour);
            }
            a.insideBar = true;
            align = Align::Centre;
        } else {
            take(own.w >= other.w ? own : other);
            a.whole = false;
        }
        if (onLeft) align = Align::Right;
    } else if (std::abs(dx) <= 0.3) {
        // Above or below: centred on the bar, kept within the window.
        const double w = std::min(widest, scene_.schedule.w);
        const double x = std::clamp((lo_ + hi_) / 2 - w / 2, scene_.schedule.x, scene_.schedule.right() - w);
        box = Box{x, 0, w + 1e-6, 0};
        align = Align::Centre;
        a.whole = widest <= scene_.schedule.w;
    } else if (dx > 0) {
        const double ax = p.x + dx * reach;
        box = Box{ax, 0, scene_.schedule.right() - ax, 0};
        a.whole = widest <= box.w;
    } else {
        const double ax = p.x + dx * reach;
        box = Box{scene_.schedule.x, 0, ax - scene_.schedule.x, 0};
        align = Align::Right;
        a.whole = widest <= box.w;
    }
    return a;
}

// The texts of a symbol are measured once for all the places tried for them.
const std::vector<double>& LineLabels::widthsOf(const std::vector<std::string>& texts) const
{
    if (measured_ != texts) {
        measured_ = texts;
        widths_.clear();
        for (const auto& t : texts)
            widths_.push_back(inchesOf(t, scene_.points));
    }
    return widths_;
}

// The boxes the texts' letters take in an arrangement, one per text.
std::vector<Box> LineLabels::inkBoxes(const std::vector<std::string>& texts, const Arrangement& a) const
{
    std::vector<Box> boxes;
    const std::vector<double>& widths = widthsOf(texts);
    for (size_t t = 0; t < texts.size(); ++t) {
        const Box line{a.box.x, a.top + scene_.lineH * static_cast<double>(t), a.box.w, scene_.lineH};
        const double w = std::min(line.w, widths[t]);
        boxes.push_back(Box{a.align == Align::Left    ? line.x
                            : a.align == Align::Right ? line.right() - w
                                                      : line.x + (line.w - w) / 2,
                            line.y, w, line.h});
    }
    return boxes;
}

// Free: the texts fit whole, within the task lines' area, each with its middle within
// its row (a text that hangs into the next line stands by that line's symbols), its
// letters wholly within it where the row or a neighbour is framed or shaded (the frame
// would strike them through) or where the row is asked to hold them (inRow), over no
// text placed before.
bool LineLabels::isFree(const std::vector<std::string>& texts, const Arrangement& a, bool inRow) const
{
    const PlacedSymbol& p = scene_.placed[i_];
    if (!a.whole || a.box.w <= 0) return false;
    const std::vector<Box> inks = inkBoxes(texts, a);
    for (size_t t = 0; t < texts.size(); ++t) {
        if (blank(texts[t])) continue;
        const Box& ink = inks[t];
        if (ink.y < scene_.schedule.y - kTouch || ink.bottom() > scene_.schedule.bottom() + kTouch)
            return false;
        const double middle = ink.y + ink.h / 2, half = scene_.framed ? ink.h * 0.3
                                                        : inRow       ? ink.h * 0.15
                                                                      : 0;
        if (middle - half < scene_.rowTop || middle + half > scene_.rowTop + scene_.rowHeight) return false;
        if (!clearOf(ink, p.bar)) return false;
    }
    return true;
}

// A text asked to stand beside its symbol (no clock position) goes over or under it
// only where it reaches over no other task's symbol there: stretched over a
// neighbour it would be read as the neighbour's, and is better shortened beside.
bool LineLabels::overNeighbour(const std::vector<std::string>& texts, const Arrangement& a, bool clock) const
{
    if (clock) return false;
    const std::vector<Box> inks = inkBoxes(texts, a);
    for (size_t t = 0; t < texts.size(); ++t) {
        if (blank(texts[t])) continue;
        const Box& ink = inks[t];
        // Over a symbol at any height of the line.
        if (symbolsAt_.any(Box{ink.x, -kFar, ink.w, 2 * kFar}, [&](const BoxIndex::Entry& e) {
                const size_t k = e.item;
                if (k == i_ || keyedAlike(scene_.keys, i_, k)) return false;
                const double from = scene_.placed[k].x - scene_.placed[k].size / 2,
                             to = scene_.placed[k].x + scene_.placed[k].size / 2;
                return ink.x < to && from < ink.right();
            }))
            return true;
    }
    return false;
}

bool LineLabels::byOtherTask(const Box& ink) const
{
    using Entry = BoxIndex::Entry;
    const auto otherTask = [&](size_t k) { return isOther(k) && !sameTask(scene_.keys, i_, k); };
    if (barsAt_.any(ink, [&](const Entry& e) {
            return !sameTask(scene_.keys, i_, scene_.lineBars[e.item].second) && overlaps(ink, e.box);
        }))
        return true;
    if (symbolsAt_.any(ink, [&](const Entry& e) { return otherTask(e.item) && overlaps(ink, e.box); }))
        return true;
    const double mine = gapBetween(ink, ownBox_);
    return symbolsAt_.any(grown(ink, mine + kTouch), [&](const Entry& e) {
        return otherTask(e.item) && !isBaseline(*scene_.placed[e.item].tb) &&
               gapBetween(ink, e.box) + kTouch < mine;
    });
}

// Texts at their position: 13 is right of the symbol for texts and "not shown" for the
// date; 1..12, as clock hours (clockHourOf), go round the symbol. A symbol that starts a bar
// places them round the whole bar. Where the position is taken by other texts they go to
// the mirrored positions round the symbol, else beside it, else beside it on its side,
// shortened to the room there when no place is free, or left out when that room shows
// no more than a few letters.
bool LineLabels::place(const std::vector<std::string>& texts, int position, Colour colour)
{
    const ToolboxSymbol& tb = *scene_.placed[i_].tb;
    if (texts.empty()) return false;
    const bool clock = position >= 1 && position <= 12;
    std::vector<int> candidates{position};
    if (clock && position != 3 && position != 9) {
        for (const int other : {(24 - position) % 12, (18 - position) % 12, (position + 6) % 12}) {
            const int code = other == 0 ? 12 : other;
            if (std::find(candidates.begin(), candidates.end(), code) == candidates.end())
                candidates.push_back(code);
        }
        const bool rightFirst = position <= 6 || position == 12;
        candidates.push_back(rightFirst ? 3 : 9);
        candidates.push_back(rightFirst ? 9 : 3);
    }
    // Then a text row of its own over or under the symbol, where the line's height has
    // room for one: on a crowded line the room beside is taken by the neighbours. A text
    // beside its symbol by position 13 takes it too, rather than be cut short.
    for (const int code : {12, 6})
        if (std::find(candidates.begin(), candidates.end(), code) == candidates.end())
            candidates.push_back(code);
    // A place whose letters stay within the row comes first: a text that reaches into
    // the line above or below is read with that line. Only a row with no such place (a
    // crowded coded row) lets a text hang half out of it.
    std::optional<Arrangement> chosen;
    for (const bool inRow : {true, false}) {
        for (const int code : candidates) {
            Arrangement a = arrange(texts, code, colour, true);
            if (code != position && overNeighbour(texts, a, clock)) continue;
            if (isFree(texts, a, inRow)) {
                chosen = a;
                break;
            }
        }
        if (chosen) break;
    }
    // A tall row crowded over and under the symbol (several labels of symbols days apart)
    // still has room further up or down: the text stands a row or more away, centred on
    // its symbol, rather than be left out.
    for (int rows = 1; !chosen && rows <= 8; ++rows)
        for (const int code : {12, 6}) {
            Arrangement a = arrange(texts, code, colour, true);
            a.top += (code == 12 ? -1 : 1) * scene_.lineH * rows;
            if (!overNeighbour(texts, a, clock) && isFree(texts, a, true)) {
                chosen = a;
                break;
            }
        }
    if (!chosen) {
        const bool rightSide = !clock || position <= 6 || position == 12;
        chosen = arrange(texts, rightSide ? 3 : 9, colour, false);
    }
    const Arrangement& a = *chosen;
    // Where no place is free, a text may stand over its own task's bars, never over
    // another task's symbols or bars: it would be read as theirs.
    const std::vector<Box> inks = inkBoxes(texts, a);
    for (size_t t = 0; t < texts.size(); ++t) {
        if (blank(texts[t])) continue;
        if (byOtherTask(inks[t])) return false;
    }
    if (!a.whole) {
        // A text cut to its first letter or two says nothing of whose symbol it is. A short text
        // (a date) is judged as it will be drawn: in room a hair narrower than itself it would
        // show as the ellipsis alone.
        const auto shows = [&](const std::string& t) {
            const std::string head = common::leftChars(t, 3);
            if (head.size() >= t.size())
                return fitText(t, a.box.w, scene_.points, false, Fit::Name).text == t;
            return inchesOf(head + "\u2026", scene_.points) <= a.box.w;
        };
        if (!std::all_of(texts.begin(), texts.end(), shows)) return false;
    }
    // A text background that is not transparent is a colour (white unless one is given).
    std::optional<Colour> back;
    if (!common::iequals(tb.textBack, "transparent") && !tb.textBack.empty()) {
        back = kWhite;
        // A colour name is no number: asked first, so that each text placed is not an error
        // thrown and caught.
        if (common::isNumeric(tb.textBack)) {
            try {
                back = colourOf(static_cast<std::int64_t>(common::val(tb.textBack)));
            } catch (const std::exception&) {
            }
        }
    }
    for (size_t t = 0; t < texts.size(); ++t) {
        const Box line{a.box.x, a.top + scene_.lineH * static_cast<double>(t), a.box.w, scene_.lineH};
        if (blank(texts[t])) continue;
        // A text on its own bar takes the bar as its ground: a box would cut the bar and
        // hide a text coloured to read on the bar (white on a dark one).
        if (back && !a.insideBar)
            add(labels_, Role::SymbolText, scene_.rowNumber, RectShape{inks[t], back, std::nullopt});
        takenAt_.add(inks[t], 0, kTextGap + kEdge);
        fitted(labels_, Role::SymbolText, scene_.rowNumber, texts[t], line, scene_.points, a.align, false,
               a.colour, Fit::Name);
    }
    return true;
}

} // namespace platform::drayline::render::detail
