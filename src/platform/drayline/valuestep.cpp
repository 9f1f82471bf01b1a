// Stepping over a JSON value by its brackets and strings alone: the light pass over a large chart's
// lines goes through every byte of them this way, so a list or object is passed 64 bytes at a time
// where it can be (its quotes and brackets found together, what lies within strings masked out),
// and a byte at a time where a block holds an escape or the text ends within 64 bytes. A string is
// looked through 16 bytes at a time for what ends it, here and where the lines are read.
#include "platform/drayline/linetext.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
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
// A number or word ends at a blank or what follows a value.
constexpr std::array<bool, 256> kScalarStops = table({' ', '\n', '\r', '\t', ',', ']', '}'});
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

// The closing brackets of a block that do not come right after an opening one (no bracket between
// them): a close that does only comes back to the depth before its open, already reached, so a value
// ends in the block only if these are at least as many as the brackets open at its start. The
// carry of an open's bit runs up to the next bracket, whatever lies between; an open whose next
// bracket is in the next block pairs none here, which only counts one more.
inline std::uint64_t unpairedCloses(std::uint64_t opens, std::uint64_t closes)
{
    return closes & ~((~(opens | closes) + (opens << 1)) & closes);
}

// A block's brackets outside strings, each in turn from `depth` on, its depth counted without a
// branch on its kind (which a list of objects, one or two brackets deep, would guess wrong half of
// the time): one past the place of the bracket that ends the value, or 0 when none does.
inline int bracketsEnd(std::uint64_t opens, std::uint64_t closes, size_t& depth)
{
    for (std::uint64_t brackets = opens | closes; brackets != 0; brackets &= brackets - 1) {
        const int at = std::countr_zero(brackets);
        depth = depth + 2 * static_cast<size_t>((opens >> at) & 1) - 1;
        if (depth == 0) return at + 1;
    }
    return 0;
}

// The list or object starting at `p` (its first bracket) when it ends within the 32 bytes from
// there and they hold no escape: just after its last bracket; nullptr otherwise. Most values a
// sketch steps over are this short (a symbol's codes, bars and texts), and a whole block of 64
// bytes is twice the work for them.
const char* stepShort(const char* p)
{
    const auto bits = [&](__m128i low, __m128i high, char wanted) {
        const __m128i w = _mm_set1_epi8(wanted);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, w))) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, w))) << 16;
    };
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                  b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    if (bits(a, b, '\\') != 0) return nullptr;
    const auto strings = static_cast<std::uint32_t>(prefixParity(bits(a, b, '"')));
    const __m128i bit5 = _mm_set1_epi8(0x20);
    const __m128i la = _mm_or_si128(a, bit5), lb = _mm_or_si128(b, bit5);
    const std::uint32_t opens = bits(la, lb, '{') & ~strings, closes = bits(la, lb, '}') & ~strings;
    size_t depth = 0;
    const int ends = bracketsEnd(opens, closes, depth);
    return ends ? p + ends : nullptr;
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
        // Fewer unpaired closing brackets than are open cannot end the value: the block is counted
        // whole.
        const auto closed = static_cast<size_t>(bitCount(closes));
        if (static_cast<size_t>(bitCount(unpairedCloses(opens, closes))) < depth) {
            depth = depth + static_cast<size_t>(bitCount(opens)) - closed;
            p += 64;
            continue;
        }
        if (const int ends = bracketsEnd(opens, closes, depth)) return p + ends;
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

#if defined(__x86_64__) && defined(__GNUC__)
// The same steps 32 bytes to an instruction, on processors that have the instructions for it (asked
// once): half the work for every block, the quotes' parity one multiplication, the bits counted by
// one instruction. They answer as the steps above do, byte for byte.
#define PRW_WIDE __attribute__((target("avx2,popcnt,pclmul")))

bool wideSteps()
{
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                             __builtin_cpu_supports("pclmul");
    return wide;
}

PRW_WIDE inline std::uint32_t wideBits(__m256i v, char wanted)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(wanted))));
}

PRW_WIDE inline std::uint64_t wideBits(__m256i low, __m256i high, char wanted)
{
    return std::uint64_t{wideBits(low, wanted)} | std::uint64_t{wideBits(high, wanted)} << 32;
}

// prefixParity by a carry-less multiplication by all ones.
PRW_WIDE inline std::uint64_t wideParity(std::uint64_t bits)
{
    const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
    return static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(bits)), all, 0)));
}

PRW_WIDE const char* stepShortWide(const char* p)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if (wideBits(v, '\\') != 0) return nullptr;
    const auto strings = static_cast<std::uint32_t>(wideParity(wideBits(v, '"')));
    const __m256i lower = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
    const std::uint32_t opens = wideBits(lower, '{') & ~strings, closes = wideBits(lower, '}') & ~strings;
    size_t depth = 0;
    const int ends = bracketsEnd(opens, closes, depth);
    return ends ? p + ends : nullptr;
}

PRW_WIDE const char* stepBlocksWide(const char* p, const char* end)
{
    size_t depth = 0;
    std::uint64_t inString = 0;
    while (end - p >= 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                      b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        if (wideBits(a, b, '\\') != 0) break;
        const std::uint64_t strings = wideParity(wideBits(a, b, '"')) ^ inString;
        inString = static_cast<std::uint64_t>(-static_cast<std::int64_t>(strings >> 63));
        const __m256i bit5 = _mm256_set1_epi8(0x20);
        const __m256i la = _mm256_or_si256(a, bit5), lb = _mm256_or_si256(b, bit5);
        const std::uint64_t opens = wideBits(la, lb, '{') & ~strings;
        const std::uint64_t closes = wideBits(la, lb, '}') & ~strings;
        const auto closed = static_cast<size_t>(_mm_popcnt_u64(closes));
        if (static_cast<size_t>(_mm_popcnt_u64(unpairedCloses(opens, closes))) < depth) {
            depth = depth + static_cast<size_t>(_mm_popcnt_u64(opens)) - closed;
            p += 64;
            continue;
        }
        if (const int ends = bracketsEnd(opens, closes, depth)) return p + ends;
        p += 64;
    }
    return stepBytes(p, end, depth, inString != 0);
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

#if defined(__x86_64__) && defined(__GNUC__)
// The steps for processors without the wide instructions, apart for the same reason as stepValue.
__attribute__((noinline)) const char* stepNarrow(const char* p, const char* end)
{
    const char* shortEnd = end - p >= 32 ? stepShort(p) : nullptr;
    return shortEnd ? shortEnd : stepBlocks(p, end);
}
#endif

// Where the list or object starting at `p` (its first bracket) ends, nullptr when the text ends
// first. Kept out of skipValue: taken into it, its registers are saved and restored on every
// string and number stepped over as well, a fifth of the cost of each.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
const char*
stepValue(const char* p, const char* end)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideSteps()) {
        const char* shortEnd = end - p >= 32 ? stepShortWide(p) : nullptr;
        return shortEnd ? shortEnd : stepBlocksWide(p, end);
    }
    return stepNarrow(p, end);
#elif defined(__SSE2__)
    const char* shortEnd = end - p >= 32 ? stepShort(p) : nullptr;
    return shortEnd ? shortEnd : stepBlocks(p, end);
#else
    return stepBlocks(p, end);
#endif
}

} // namespace

const char* stringStop(const char* p, const char* end)
{
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const unsigned bits = stringStops16(p)) return p + std::countr_zero(bits);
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
        p = stepValue(p, end);
        if (!p) return Scan::Short;
    } else {
        while (p < end && !stops(kScalarStops, *p))
            ++p;
        if (p == end) return Scan::Short;
    }
    at = p;
    return Scan::Done;
}

} // namespace platform::drayline::linetext
