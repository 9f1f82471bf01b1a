// Stepping over a JSON value by its brackets and strings alone: the light pass over a large chart's
// lines goes through every byte of them this way, so a list or object is passed 64 bytes at a time
// where it can be (its quotes and brackets found together, what lies within strings masked out),
// and a byte at a time where a block holds an escape or the text ends within 64 bytes. A string is
// looked through 16 bytes at a time for what ends it, here and where the lines are read.
#include "platform/drayline/linetext.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::drayline::linetext {

namespace {

constexpr std::array<bool, 256> table(std::initializer_list<char> chars)
{
    std::array<bool, 256> stops{};
    for (const char c : chars)
        stops[static_cast<unsigned char>(c)] = true;
    return stops;
}
// Outside strings a step looks at quotes and brackets, within one at its quote and escapes.
constexpr std::array<bool, 256> kValueStops = table({'"', '{', '[', '}', ']'});
constexpr std::array<bool, 256> kQuoteStops = table({'"', '\\'});
// What a string's reader looks at: its end, an escape, a byte JSON does not allow in a string, or a
// byte of a multi-byte UTF-8 character.
constexpr std::array<bool, 256> kStringStops = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c)
        stops[static_cast<size_t>(c)] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return stops;
}();

bool stops(const std::array<bool, 256>& stopsAt, char c)
{
    return stopsAt[static_cast<unsigned char>(c)];
}

// Where a list or object ends, a byte at a time from `p`, `depth` brackets deep (and within a
// string when `inString`): just after its last bracket, or nullptr when the text ends first.
const char* stepBytes(const char* p, const char* end, size_t depth, bool inString)
{
    for (;;) {
        if (inString) {
            while (p < end && !stops(kQuoteStops, *p))
                ++p;
            if (p >= end) return nullptr;
            if (*p == '\\') {
                p += 2; // the escape and the byte it escapes
                continue;
            }
            ++p;
            inString = false;
            continue;
        }
        while (p < end && !stops(kValueStops, *p))
            ++p;
        if (p >= end) return nullptr;
        const char c = *p++;
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (--depth == 0) {
            return p;
        }
    }
}

#if defined(__SSE2__)
// The bytes of a 64-byte block equal to c, as bits.
std::uint64_t equalBits(__m128i a, __m128i b, __m128i c, __m128i d, char wanted)
{
    const __m128i w = _mm_set1_epi8(wanted);
    const auto bits = [&](__m128i v) {
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, w))));
    };
    return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
}

// How many bits are set: without a target that has the instruction for it, std::popcount is a call
// into the compiler's library for every block, so it is counted in place here.
int bitCount(std::uint64_t bits)
{
#if defined(__POPCNT__)
    return std::popcount(bits);
#else
    bits -= (bits >> 1) & 0x5555555555555555ULL;
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
#endif
}

// Each bit the parity of the bits at and below it: set from an opening quote up to its closing one.
std::uint64_t prefixParity(std::uint64_t bits)
{
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    bits ^= bits << 16;
    bits ^= bits << 32;
    return bits;
}

// The list or object starting at `p` (its first bracket): where it ends, 64 bytes at a time while
// they last and hold no escape, then a byte at a time.
const char* stepBlocks(const char* p, const char* end)
{
    size_t depth = 0;
    std::uint64_t inString = 0; // all ones while the block before ended within a string
    while (end - p >= 64) {
        const auto load = [&](int i) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        };
        const __m128i a = load(0), b = load(1), c = load(2), d = load(3);
        if (equalBits(a, b, c, d, '\\') != 0) break;
        const std::uint64_t strings = prefixParity(equalBits(a, b, c, d, '"')) ^ inString;
        inString = static_cast<std::uint64_t>(-static_cast<std::int64_t>(strings >> 63));
        // With its 0x20 bit set '[' is '{' and ']' is '}', and no other byte becomes either: each
        // kind of bracket is one comparison.
        const __m128i bit5 = _mm_set1_epi8(0x20);
        const __m128i la = _mm_or_si128(a, bit5), lb = _mm_or_si128(b, bit5), lc = _mm_or_si128(c, bit5),
                      ld = _mm_or_si128(d, bit5);
        const std::uint64_t opens = equalBits(la, lb, lc, ld, '{') & ~strings;
        const std::uint64_t closes = equalBits(la, lb, lc, ld, '}') & ~strings;
        // Fewer closing brackets than are open cannot end the value: the block is counted whole.
        const auto closed = static_cast<size_t>(bitCount(closes));
        if (closed < depth) {
            depth = depth + static_cast<size_t>(bitCount(opens)) - closed;
            p += 64;
            continue;
        }
        // Each bracket in turn, its depth counted without a branch on its kind (which a list of
        // objects, one or two brackets deep, would guess wrong half of the time).
        for (std::uint64_t brackets = opens | closes; brackets != 0; brackets &= brackets - 1) {
            const int at = std::countr_zero(brackets);
            depth = depth + 2 * static_cast<size_t>((opens >> at) & 1) - 1;
            if (depth == 0) return p + at + 1;
        }
        p += 64;
    }
    return stepBytes(p, end, depth, inString != 0);
}
#else
const char* stepBlocks(const char* p, const char* end)
{
    return stepBytes(p, end, 0, false);
}
#endif

// The first byte from `p` on that is a quote or an escape, 16 bytes at a time while they last.
const char* quoteStop(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), escape = _mm_set1_epi8('\\');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, escape))));
        if (bits != 0) return p + std::countr_zero(bits);
    }
#endif
    while (p < end && !stops(kQuoteStops, *p))
        ++p;
    return p;
}

} // namespace

const char* stringStop(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), escape = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // As signed bytes, those of 0x80 and above are below 0x20 too.
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, escape)),
                                          _mm_cmplt_epi8(v, space));
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (bits != 0) return p + std::countr_zero(bits);
    }
#endif
    while (p < end && !stops(kStringStops, *p))
        ++p;
    return p;
}

Scan skipValue(const char*& at, const char* end)
{
    const char* p = at;
    if (p == end) return Scan::Short;
    if (*p == '"') {
        const char* q = p + 1;
        for (;;) {
            q = quoteStop(q, end);
            if (q >= end) return Scan::Short;
            if (*q == '"') break;
            q += 2; // the escape and the byte it escapes
        }
        p = q + 1;
    } else if (*p == '{' || *p == '[') {
        p = stepBlocks(p, end);
        if (!p) return Scan::Short;
    } else {
        while (p < end && !blank(*p) && *p != ',' && *p != ']' && *p != '}')
            ++p;
        if (p == end) return Scan::Short;
    }
    at = p;
    return Scan::Done;
}

} // namespace platform::drayline::linetext
