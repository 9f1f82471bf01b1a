// A chart's lines are nearly all of its file: read here from the text a value at a time, into the
// model, with no JSON tree and no text copied but the model's own. Each value is held to what the
// JSON reader would hold it to; whatever is not plainly so is left to it.
#include "platform/drayline/linetext.h"

#include "common/utf8.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::drayline::linetext {

namespace {

// The days of a month of the calendar the dates are written in.
unsigned daysIn(int year, int month)
{
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year's divisions only for February: asked of every date a chart is read with.
    if (month != 2) return days[month - 1];
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28;
}

// Whether the 16 bytes at `p` are digits but for the '-', '-', 'T' and ':' of a date as the writer
// writes it, in their places: asked of every symbol of every line sketched, so of all 16 at once.
bool writtenShape(const char* p)
{
    static constexpr char shape[] = "0000-00-00T00:00";
#if defined(__SSE2__)
    // Each byte less its place's shape: 0 to 9 for a digit, 0 for a separator, as bytes without sign.
    const __m128i most = _mm_setr_epi8(9, 9, 9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9);
    const __m128i less = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(shape)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(less, most), most)) == 0xFFFF;
#else
    for (int i = 0; i < 16; ++i) {
        const unsigned less = static_cast<unsigned char>(p[i] - shape[i]);
        if (less > (shape[i] == '0' ? 9U : 0U)) return false;
    }
    return true;
#endif
}

// A date as the writer writes it ("2025-03-03T08:00") read straight; nothing for any other text,
// and for one the reader would read otherwise (a field out of range, a day its month lacks).
std::optional<DateTime> fastDate(std::string_view text)
{
    if (text.size() == 16 && writtenShape(text.data())) {
        const auto digit = [&](size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(text[at])) - '0';
        };
        const unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3), m0 = digit(5),
                       m1 = digit(6), d0 = digit(8), d1 = digit(9), h0 = digit(11), h1 = digit(12),
                       n0 = digit(14), n1 = digit(15);
        const int y = static_cast<int>(y0 * 1000 + y1 * 100 + y2 * 10 + y3);
        const int m = static_cast<int>(m0 * 10 + m1), day = static_cast<int>(d0 * 10 + d1);
        const int h = static_cast<int>(h0 * 10 + h1), mi = static_cast<int>(n0 * 10 + n1);
        if (y >= 100 && m >= 1 && m <= 12 && day >= 1 && static_cast<unsigned>(day) <= daysIn(y, m) &&
            h <= 24 && mi <= 59)
            return common::makeDate(y, static_cast<unsigned>(m), static_cast<unsigned>(day), h, mi);
    }
    return std::nullopt;
}

// A date of the chart's text: the writer's form read straight, any other text as the reader reads it.
std::optional<DateTime> writtenDate(std::string_view text)
{
    // The symbols of a line mostly have the date of the symbol before (a start and its baseline's
    // start): the last date read the fast way is kept with its text, and taken again for it.
    thread_local char keptText[16];
    thread_local std::optional<DateTime> kept;
    if (text.size() == 16 && kept && std::memcmp(text.data(), keptText, 16) == 0) return kept;
    if (const std::optional<DateTime> read = fastDate(text)) {
        std::memcpy(keptText, text.data(), 16);
        kept = read;
        return kept;
    }
    return common::parseDate(text, common::DateOrder::YearMonthDay);
}

// A date `text` that differs from `before` (taken the fast way, as `start`) in its day alone, as
// `start` moved by the days between: the periods of a value set follow one another so within a
// month, and most of them are read this way. Nothing otherwise.
std::optional<DateTime> laterInMonth(std::string_view before, DateTime start, std::string_view text)
{
    if (text.size() != 16 || before.size() != 16 || std::memcmp(text.data(), before.data(), 8) != 0 ||
        std::memcmp(text.data() + 10, before.data() + 10, 6) != 0)
        return std::nullopt;
    const auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; };
    const unsigned d0 = digit(text[8]), d1 = digit(text[9]);
    if (d0 > 9 || d1 > 9) return std::nullopt;
    const int day = static_cast<int>(d0 * 10 + d1);
    const int year = static_cast<int>(digit(before[0]) * 1000 + digit(before[1]) * 100 +
                                      digit(before[2]) * 10 + digit(before[3]));
    const int month = static_cast<int>(digit(before[5]) * 10 + digit(before[6]));
    if (day < 1 || static_cast<unsigned>(day) > daysIn(year, month)) return std::nullopt;
    const int dayBefore = static_cast<int>(digit(before[8]) * 10 + digit(before[9]));
    return start + std::chrono::days{day - dayBefore};
}

// Whether a member's name is `word`, compared in line: a sketch asks it of every member it passes.
template <size_t N> bool named(std::string_view name, const char (&word)[N])
{
    // Of a size known here, the comparison is a load or two and a test.
    return name.size() == N - 1 && std::memcmp(name.data(), word, N - 1) == 0;
}

// Reads the values of one line's text. Every step returns false when it cannot go on: `short_`
// tells whether the text ran out, else the value is not one read here.
class Reader {
  public:
    Reader(const char* at, const char* end) : at_(at), end_(end) {}

    Scan line(Line& line, const char*& at)
    {
        if (!lineObject(line)) return short_ ? Scan::Short : Scan::Left;
        at = at_;
        return Scan::Done;
    }
    Scan sketch(LineSketch& line, std::vector<SymbolSketch>& symbols, const char*& at)
    {
        if (!lineSketch(line, symbols)) return short_ ? Scan::Short : Scan::Left;
        at = at_;
        return Scan::Done;
    }

  private:
    // The next character after blanks, there when the text goes on.
    bool next()
    {
        at_ = blanks(at_, end_);
        if (at_ < end_) return true;
        short_ = true;
        return false;
    }
    bool take(char c)
    {
        if (!next() || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool word(std::string_view w)
    {
        if (static_cast<size_t>(end_ - at_) < w.size()) {
            short_ = true;
            return false;
        }
        if (std::string_view(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }
    bool isNull()
    {
        if (!next() || *at_ != 'n') return false;
        return word("null");
    }

    enum class Text { Plain, Escaped, No };
    // A string as a view of the text when it has no escapes; Escaped leaves `at_` at its quote.
    Text textView(std::string_view& out)
    {
        if (!take('"')) return Text::No;
        const char* from = at_;
        const char* p = at_;
        bool multibyte = false;
        for (;;) {
            p = stringStop(p, end_);
            if (p >= end_) {
                short_ = true;
                return Text::No;
            }
            if (*p == '"') break;
            if (*p == '\\') {
                --at_;
                return Text::Escaped;
            }
            if (static_cast<unsigned char>(*p) < 0x80) return Text::No; // a control character
            multibyte = true;
            ++p;
        }
        out = std::string_view(from, static_cast<size_t>(p - from));
        // A quote is never part of a multi-byte character: the string ends here in any case.
        if (multibyte && !common::isUtf8(out)) return Text::No;
        at_ = p + 1;
        return Text::Plain;
    }
    bool plainText(std::string_view& out) { return textView(out) == Text::Plain; }
#if defined(__SSE2__)
    // A string of 16 bytes that a string's reader passes over (stringStop), as the writer writes a
    // date, read at once: what plainText reads. False, with nothing read, for any other.
    bool writtenDateText(std::string_view& out)
    {
        if (!next() || end_ - at_ < 18 || *at_ != '"' || at_[17] != '"' || stringStops16(at_ + 1) != 0)
            return false;
        out = std::string_view(at_ + 1, 16);
        at_ += 18;
        return true;
    }
#else
    bool writtenDateText(std::string_view&)
    {
        return false;
    }
#endif
    // A string; one with escapes is decoded by the JSON reader, the string alone.
    template <typename Out> bool text(Out& out)
    {
        std::string_view view;
        switch (textView(view)) {
        case Text::Plain:
            out = view;
            return true;
        case Text::No:
            return false;
        case Text::Escaped:
            break;
        }
        const char* p = at_;
        if (skipValue(p, end_) == Scan::Short) return ended();
        auto value = nlohmann::json::parse(at_, p, nullptr, false);
        if (value.is_discarded())
            if (const auto mended =
                    withLoneSurrogatesMended(std::string_view(at_, static_cast<size_t>(p - at_))))
                value = nlohmann::json::parse(*mended, nullptr, false);
        if (!value.is_string()) return false;
        out = value.get<std::string>();
        at_ = p;
        return true;
    }

    // A whole number as the JSON reader has it for a field of type T: no fraction, no exponent,
    // within T. Longer than 18 digits or out of range: left to the reader, which names it.
    template <typename T> bool whole(T& out)
    {
        if (!next()) return false;
        bool negative = false;
        if (*at_ == '-') {
            negative = true;
            if (++at_ == end_) return ended();
        }
        std::int64_t n = 0;
        if (*at_ == '0') {
            ++at_;
        } else if (*at_ >= '1' && *at_ <= '9') {
            int digits = 0;
            while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
                if (++digits > 18) return false;
                n = n * 10 + (*at_++ - '0');
            }
        } else {
            return false;
        }
        if (at_ == end_) return ended();
        if (*at_ == '.' || *at_ == 'e' || *at_ == 'E' || (*at_ >= '0' && *at_ <= '9')) return false;
        if (negative) n = -n;
        if (!std::in_range<T>(n)) return false;
        out = static_cast<T>(n);
        return true;
    }
    bool ended()
    {
        short_ = true;
        return false;
    }
    // A number for a floating field: a whole number as the reader converts it, else the nearest
    // double to the text (as the reader's), finite.
    bool real(double& out)
    {
        if (!next()) return false;
        const char* from = at_;
        const char* p = at_;
        const auto digits = [&] {
            const char* start = p;
            while (p < end_ && *p >= '0' && *p <= '9')
                ++p;
            return p - start;
        };
        if (*p == '-') ++p;
        if (p == end_) return ended();
        if (*p == '0')
            ++p;
        else if (digits() == 0)
            return false;
        bool fraction = false;
        if (p < end_ && *p == '.') {
            ++p;
            if (digits() == 0) return p == end_ ? ended() : false;
            fraction = true;
        }
        bool exponent = false;
        if (p < end_ && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end_ && (*p == '+' || *p == '-')) ++p;
            if (digits() == 0) return p == end_ ? ended() : false;
            fraction = exponent = true;
        }
        if (p == end_) return ended();
        if (!fraction) {
            std::int64_t n = 0;
            if (!whole(n)) return false;
            out = static_cast<double>(n);
            return true;
        }
        if (!exponent && shortDecimal(from, p, out)) {
            at_ = p;
            return true;
        }
        double value = 0;
        const auto [stop, error] = std::from_chars(from, p, value);
        if (error != std::errc() || stop != p || !std::isfinite(value)) return false;
        out = value;
        at_ = p;
        return true;
    }
    // A number of a point and at most 15 digits, [from, to) (checked as JSON): its digits a whole
    // number below 2^53 and its power of ten one a double holds exactly, their quotient is the
    // nearest double to the text, as from_chars finds it, at a fraction of the cost. False for any
    // longer number.
    static bool shortDecimal(const char* from, const char* to, double& out)
    {
        static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = *from == '-';
        if (to - from > (negative ? 17 : 16)) return false; // more than 15 digits and the point
        std::uint64_t digits = 0;
        int count = 0, after = -1;
        for (const char* q = negative ? from + 1 : from; q < to; ++q) {
            if (*q == '.') {
                after = 0;
                continue;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
            ++count;
            if (after >= 0) ++after;
        }
        if (count > 15 || after < 0) return false;
        const double value = static_cast<double>(digits) / kTens[after];
        out = negative ? -value : value;
        return true;
    }
    bool flag(bool& out)
    {
        if (!next()) return false;
        if (*at_ == 't' && word("true")) {
            out = true;
            return true;
        }
        if (*at_ == 'f' && word("false")) {
            out = false;
            return true;
        }
        return false;
    }
    template <typename T> bool optionalWhole(std::optional<T>& out)
    {
        if (isNull()) return true;
        if (short_) return false;
        T value{};
        if (!whole(value)) return false;
        out = value;
        return true;
    }
    // A floating member read as optional and held to `high` (a drawing size), when given.
    bool optionalReal(std::optional<double>& out, std::optional<double> high = std::nullopt)
    {
        if (isNull()) return true;
        if (short_) return false;
        double value = 0;
        if (!real(value) || (high && value > *high)) return false;
        out = value;
        return true;
    }
    bool emptyObject()
    {
        return take('{') && take('}');
    }
    // Steps over a value a sketch does not keep.
    bool skip()
    {
        if (!next()) return false;
        const char* p = at_;
        if (skipValue(p, end_) == Scan::Short) return ended();
        at_ = p;
        return true;
    }

    // The items between `open` and `close`, separated by commas, each read by `item` with its index.
    template <typename F> bool items(char open, char close, F&& item)
    {
        if (!take(open) || !next()) return false;
        if (*at_ == close) {
            ++at_;
            return true;
        }
        for (size_t i = 0;; ++i) {
            if (!item(i) || !next()) return false;
            if (*at_ == close) {
                ++at_;
                return true;
            }
            if (*at_++ != ',') return false;
        }
    }
    // The members of an object, each handed to `member` by its name once its colon is read.
    template <typename F> bool members(F&& member)
    {
        return items('{', '}', [&](size_t) {
            std::string_view name;
            return (shortName(name) || (plainText(name) && take(':'))) && member(name);
        });
    }
    // A member's name as the writer writes it, read at once: its quotes where the reader is, within
    // 32 bytes (a value set's dates are names of 16), nothing a string's reader stops at between
    // them (stringStop), its colon right after it. False, with nothing read, for any other;
    // plainText and take then read it.
    bool shortName(std::string_view& name)
    {
        if (end_ - at_ < 34 || *at_ != '"') return false;
        const char* from = at_ + 1;
#if defined(__SSE2__)
        const unsigned stops = stringStops16(from);
        const char* q = stops != 0 ? from + std::countr_zero(stops) : stringStop(from + 16, from + 32);
#else
        const char* q = stringStop(from, from + 32);
#endif
        if (q == from + 32 || *q != '"' || q[1] != ':') return false;
        name = std::string_view(from, static_cast<size_t>(q - from));
        at_ = q + 2;
        return true;
    }
    // The elements of a list of at most `most`, each handed to `one` with its index.
    template <typename F> bool list(size_t most, F&& one)
    {
        return items('[', ']', [&](size_t i) { return i < most && one(i); });
    }
    // A member seen a second time is left to the reader (the last one counts there).
    static bool once(std::uint32_t& seen, int member)
    {
        const std::uint32_t bit = 1u << member;
        if (seen & bit) return false;
        seen |= bit;
        return true;
    }

    bool cell(Cell& c)
    {
        std::uint32_t seen = 0;
        return members([&](std::string_view name) {
            if (name == "text") return once(seen, 0) && text(c.text);
            if (name == "tag") return once(seen, 1) && text(c.tag);
            return false;
        });
    }

    bool bar(Bar& b)
    {
        std::uint32_t seen = 0;
        return members([&](std::string_view name) {
            if (name == "connector") return once(seen, 0) && whole(b.connector);
            if (name == "target") return once(seen, 1) && whole(b.target);
            if (name == "pendingIndex") return once(seen, 2) && whole(b.pendingIndex);
            if (name == "color") return once(seen, 3) && optionalWhole(b.color);
            return false;
        });
    }

    bool link(Link& l)
    {
        std::uint32_t seen = 0;
        return members([&](std::string_view name) {
            if (name == "line") return once(seen, 0) && whole(l.line);
            if (name == "target") return once(seen, 1) && whole(l.target);
            if (name == "pendingIndex") return once(seen, 2) && whole(l.pendingIndex);
            if (name == "type") return once(seen, 3) && whole(l.type);
            return false;
        });
    }

    // An element's number as the reader takes it from its key, for keys that cannot name the same
    // element as another ("1" and "01" do).
    static bool elementNumber(std::string_view name, int& n)
    {
        if (name.empty() || name.size() > 9 || (name[0] == '0' && name.size() > 1)) return false;
        n = 0;
        for (const char c : name) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        return true;
    }

    bool elements(std::map<int, LineElement>& out)
    {
        return members([&](std::string_view name) {
            int n = 0;
            if (!elementNumber(name, n) || out.count(n)) return false;
            LineElement& e = out[n];
            std::uint32_t seen = 0;
            return members([&](std::string_view member) {
                if (member == "shade") return once(seen, 0) && optionalWhole(e.shade);
                if (member == "effectShade") return once(seen, 1) && optionalWhole(e.effectShade);
                if (member == "effect") return once(seen, 2) && whole(e.effect);
                if (member == "gridColour") return once(seen, 3) && optionalWhole(e.gridColour);
                if (member == "gridStyle") return once(seen, 4) && whole(e.gridStyle);
                return false;
            });
        });
    }

    bool symbol(Symbol& s)
    {
        std::uint32_t seen = 0;
        const bool read = members([&](std::string_view name) {
            switch (name.empty() ? '\0' : name[0]) {
            case 'b':
                if (name == "bars")
                    return once(seen, 0) && list(s.bars.size(), [&](size_t i) { return bar(s.bars[i]); });
                break;
            case 'c':
                if (name == "codes")
                    return once(seen, 1) && list(s.codes.size(), [&](size_t i) { return whole(s.codes[i]); });
                if (name == "color") return once(seen, 2) && optionalWhole(s.color);
                if (name == "constraint") return once(seen, 3) && text(s.constraint);
                if (name == "constraintType") return once(seen, 4) && whole(s.constraintType);
                break;
            case 'd':
                if (name == "datePosition") return once(seen, 5) && optionalWhole(s.datePosition);
                break;
            case 'e':
                if (name == "extra") return once(seen, 6) && emptyObject();
                break;
            case 'h':
                if (name == "highlight") return once(seen, 7) && flag(s.highlight);
                if (name == "hyperlink") return once(seen, 8) && text(s.hyperlink);
                break;
            case 'i':
                if (name == "id") return once(seen, 9) && whole(s.id);
                break;
            case 'l':
                if (name == "links")
                    return once(seen, 10) && list(s.links.size(), [&](size_t i) { return link(s.links[i]); });
                break;
            case 'n':
                if (name == "notes") return once(seen, 11) && text(s.notes);
                break;
            case 'r':
                if (name == "rollUp") return once(seen, 12) && flag(s.rollUp);
                break;
            case 's':
                if (name == "size") return once(seen, 13) && optionalReal(s.size, kLargestFactor);
                break;
            case 't':
                if (name == "tag") return once(seen, 14) && text(s.tag);
                if (name == "text")
                    return once(seen, 15) && list(s.text.size(), [&](size_t i) { return text(s.text[i]); });
                if (name == "textColor") return once(seen, 16) && optionalWhole(s.textColor);
                if (name == "textPosition") return once(seen, 17) && optionalWhole(s.textPosition);
                if (name == "toolbox") return once(seen, 18) && whole(s.toolbox);
                break;
            case 'v':
                if (name == "verticalLevel") return once(seen, 19) && optionalWhole(s.verticalLevel);
                break;
            case 'w':
                if (name == "when") return once(seen, 20) && date(s.when);
                break;
            }
            return false;
        });
        return read && (seen & (1u << 20)); // a symbol without its date is refused by the reader
    }

    // A task of the plan as the line keeps it: all four members, its dates as a symbol's.
    bool planTask(PlanTask& task)
    {
        std::uint32_t seen = 0;
        const bool read = members([&](std::string_view name) {
            if (name == "duration") return once(seen, 0) && real(task.duration);
            if (name == "finish") return once(seen, 1) && date(task.finish);
            if (name == "start") return once(seen, 2) && date(task.start);
            if (name == "work") return once(seen, 3) && real(task.work);
            return false;
        });
        return read && seen == 0xFu;
    }

    // A symbol's date, as the writer writes it or as the reader reads it.
    bool date(DateTime& out)
    {
        std::string_view when;
        if (!writtenDateText(when) && !plainText(when)) return false;
        const auto read = writtenDate(when);
        if (!read) return false;
        out = *read;
        return true;
    }

    // What a sketch keeps of a symbol, each member read as symbol() reads it; the rest stepped over.
    bool symbolSketch(SymbolSketch& s)
    {
        std::uint32_t seen = 0;
        const bool read = members([&](std::string_view name) {
            if (named(name, "when")) return once(seen, 0) && date(s.when);
            if (named(name, "toolbox")) return once(seen, 1) && whole(s.toolbox);
            if (named(name, "size")) return once(seen, 2) && optionalReal(s.size, kLargestFactor);
            return skip();
        });
        return read && (seen & 1u); // a symbol without its date is refused by the reader
    }

    // What a sketch keeps of a line, each member read as lineObject() reads it; the rest stepped over.
    bool lineSketch(LineSketch& line, std::vector<SymbolSketch>& symbols)
    {
        std::uint32_t seen = 0;
        return members([&](std::string_view name) {
            if (named(name, "symbols"))
                return once(seen, 0) &&
                       list(SIZE_MAX, [&](size_t) { return symbolSketch(symbols.emplace_back()); });
            if (named(name, "outline")) return once(seen, 1) && whole(line.outline);
            if (named(name, "height")) return once(seen, 2) && optionalReal(line.height, kLongestInches);
            if (named(name, "rolledUp")) return once(seen, 3) && flag(line.rolledUp);
            return skip();
        });
    }

    // One value set; its values ascending by their text, as the JSON reader's tree has them, each
    // date taken by the last value written for it, as there.
    bool valueSet(ValueSet& v)
    {
        std::uint32_t seen = 0;
        return members([&](std::string_view name) {
            if (name == "slot") return once(seen, 0) && whole(v.slot);
            if (name == "name") return once(seen, 1) && text(v.name);
            if (name == "type") return once(seen, 2) && whole(v.type);
            if (name == "type3Column") return once(seen, 3) && whole(v.type3Column);
            if (name == "lineColor") return once(seen, 4) && whole(v.lineColor);
            if (name == "show")
                return once(seen, 5) && members([&](std::string_view flagName) {
                           bool on = false;
                           return flag(on) && v.show.emplace(flagName, on).second;
                       });
            if (name == "extra") return once(seen, 6) && bag(v.extra);
            if (name == "values") return once(seen, 7) && periodValues(v.values);
            return false;
        });
    }
    // Properties the model has no member for, each a value of the JSON type it was set in.
    bool bag(PropBag& out)
    {
        return members([&](std::string_view name) {
            Variant value;
            return variant(value) && out.values().emplace(name, std::move(value)).second;
        });
    }
    bool variant(Variant& out)
    {
        if (!next()) return false;
        switch (*at_) {
        case 'n':
            if (!word("null")) return false;
            out = Variant();
            return true;
        case 't':
        case 'f': {
            bool on = false;
            if (!flag(on)) return false;
            out = Variant(on);
            return true;
        }
        case '"': {
            std::string said;
            if (!text(said)) return false;
            out = Variant(std::move(said));
            return true;
        }
        case '{': {
            DateTime when{};
            int dates = 0;
            if (!members(
                    [&](std::string_view name) { return name == "date" && ++dates == 1 && date(when); }) ||
                dates != 1)
                return false;
            out = Variant(when);
            return true;
        }
        default: {
            // A whole number stays one; any other number is a double.
            const char* from = at_;
            if (std::int64_t n = 0; whole(n)) {
                out = Variant(static_cast<long long>(n));
                return true;
            }
            if (short_) return false;
            at_ = from;
            double d = 0;
            if (!real(d)) return false;
            out = Variant(d);
            return true;
        }
        }
    }
    bool periodValues(PeriodValues& values)
    {
        std::string_view last;
        std::optional<DateTime> lastFast; // the date of `last`, when it was taken the fast way
        return members([&](std::string_view when) {
            if (!last.empty() && !(last < when)) return false;
            std::optional<DateTime> start;
            if (lastFast) start = laterInMonth(last, *lastFast, when);
            if (!start) start = fastDate(when);
            lastFast = start;
            if (!start) start = common::parseDate(when, common::DateOrder::YearMonthDay);
            last = when;
            double value = 0;
            if (!start || !real(value)) return false;
            values[*start] = value;
            return true;
        });
    }

    bool lineObject(Line& line)
    {
        std::uint32_t seen = 0;
        return members([&](std::string_view name) {
            if (name == "cells")
                return once(seen, 0) &&
                       list(line.cells.size(), [&](size_t i) { return cell(line.cells[i]); });
            if (name == "symbols")
                return once(seen, 1) && list(SIZE_MAX, [&](size_t) {
                           roomForOneMore(line.symbols);
                           return symbol(line.symbols.emplace_back());
                       });
            if (name == "outline") return once(seen, 2) && whole(line.outline);
            if (name == "height") return once(seen, 3) && optionalReal(line.height, kLongestInches);
            if (name == "hyperlink") return once(seen, 4) && text(line.hyperlink);
            if (name == "percent") return once(seen, 5) && optionalReal(line.percent);
            if (name == "elements") return once(seen, 6) && elements(line.elements);
            if (name == "rolledUp") return once(seen, 7) && flag(line.rolledUp);
            if (name == "planTasks")
                return once(seen, 8) &&
                       list(SIZE_MAX, [&](size_t) { return planTask(line.planTasks.emplace_back()); });
            return false;
        });
    }

  public:
    // Where the one list of value sets of the chart's one "document" starts and ends, found by its
    // brackets; the rest of the chart stepped over so too.
    bool chartValueSets(const char*& from, const char*& to)
    {
        int documents = 0, lists = 0;
        const bool read = members([&](std::string_view name) {
            if (name != "document") return skip();
            if (++documents > 1 || !next() || *at_ != '{') return false;
            return members([&](std::string_view member) {
                if (member != "valueSets") return skip();
                if (++lists > 1 || !next() || *at_ != '[') return false;
                from = at_;
                if (!skip()) return false;
                to = at_;
                return true;
            });
        });
        return read && lists == 1 && blanks(at_, end_) == end_;
    }

    // A list of value sets, those whose name `keep` keeps read whole (as valueSet reads them), the
    // others stepped over: a set's name is looked for first, among its members stepped over.
    bool keptValueSets(const std::function<bool(std::string_view)>& keep, std::vector<ValueSet>& sets)
    {
        const bool read = list(SIZE_MAX, [&](size_t) {
            const char* start = at_;
            std::string name;
            bool named = false;
            if (!members([&](std::string_view member) {
                    if (member != "name") return skip();
                    named = !named && text(name);
                    return named;
                }))
                return false;
            if (!keep(name)) return true;
            at_ = start;
            return valueSet(sets.emplace_back());
        });
        return read && blanks(at_, end_) == end_;
    }

  private:
    const char* at_;
    const char* end_;
    bool short_ = false;
};

} // namespace

Scan readLine(const char*& at, const char* end, Line& line)
{
    return Reader(at, end).line(line, at);
}

Scan sketchLine(const char*& at, const char* end, LineSketch& line, std::vector<SymbolSketch>& symbols)
{
    return Reader(at, end).sketch(line, symbols, at);
}

std::optional<std::string> withLoneSurrogatesMended(std::string_view text)
{
    // The four hex digits of the escape "\\uXXXX" at `at`, when it is one.
    const auto escaped = [&](size_t at, unsigned& point) {
        if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return false;
        point = 0;
        for (size_t i = at + 2; i < at + 6; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            point = point * 16 + static_cast<unsigned>(digit);
        }
        return true;
    };
    std::optional<std::string> mended;
    size_t copied = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') continue;
        unsigned point = 0, second = 0;
        if (!escaped(at, point)) {
            ++at; // an escape of one character ("\\\\" too): what follows it is text
            continue;
        }
        const bool first = point >= 0xD800 && point <= 0xDBFF, low = point >= 0xDC00 && point <= 0xDFFF;
        if (first && escaped(at + 6, second) && second >= 0xDC00 && second <= 0xDFFF) {
            at += 11; // a whole pair
            continue;
        }
        if (first || low) {
            if (!mended) mended.emplace();
            mended->append(text.substr(copied, at - copied)).append("\\uFFFD");
            copied = at + 6;
        }
        at += 5;
    }
    if (mended) mended->append(text.substr(copied));
    return mended;
}

bool takeValueSets(std::string& text, std::vector<ValueSet>& sets)
{
    std::optional<CutValueSets> cut = cutValueSets(text);
    if (!cut) return false;
    if (readValueSets(
            *cut, [](std::string_view) { return true; }, sets))
        return true;
    putBack(text, *cut);
    return false;
}

std::optional<CutValueSets> cutValueSets(std::string& text)
{
    const char *from = nullptr, *to = nullptr;
    if (!Reader(text.data(), text.data() + text.size()).chartValueSets(from, to)) return std::nullopt;
    CutValueSets cut;
    cut.at = static_cast<size_t>(from - text.data());
    cut.length = static_cast<size_t>(to - from);
    cut.whole = std::move(text);
    const std::string_view whole = cut.whole;
    text.clear();
    text.reserve(whole.size() - cut.length + 2);
    text.append(whole.substr(0, cut.at)).append("[]").append(whole.substr(cut.at + cut.length));
    return cut;
}

void putBack(std::string& text, const CutValueSets& cut)
{
    text = cut.whole;
}

bool readValueSets(const CutValueSets& cut, const std::function<bool(std::string_view)>& keep,
                   std::vector<ValueSet>& sets)
{
    std::vector<ValueSet> read;
    const std::string_view list = cut.list();
    if (!Reader(list.data(), list.data() + list.size()).keptValueSets(keep, read)) return false;
    sets = std::move(read);
    return true;
}

} // namespace platform::drayline::linetext
