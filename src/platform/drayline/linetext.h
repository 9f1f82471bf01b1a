#pragma once
// The lines of a chart file, and its value sets, read straight from its text without a JSON tree
// of them: what the chart writer writes is taken at once; anything else is left to the JSON
// reader, which reads (or refuses) it member by member.
#include "platform/drayline/document.h"
#include "platform/drayline/linesketch.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::drayline::linetext {

// The largest sizes a chart draws with. A PDF page is at most 14,400 points (200 inches) a side,
// so no length of a chart is longer; fonts and symbol factors far beyond any page's use only
// ever come from a broken or hostile file, and would reach the drawing libraries as sizes they
// cannot take. Zero and negative sizes mean "hidden" or "unset" to the renderer and stay.
inline constexpr double kLongestInches = 200;
inline constexpr double kLargestPoints = 1000;
inline constexpr double kLargestFactor = 100;

enum class Scan {
    Done,  // read; `at` is just after it
    Left,  // not of the shapes read here (or not JSON): for the JSON reader
    Short, // the text ends before it does
};

inline bool blank(char c)
{
    // Asked of nearly every byte of a chart's lines, almost none of them a blank: a byte above the
    // space is told by one comparison, the four blanks then by their bits.
    constexpr std::uint64_t blanks = 1ULL << ' ' | 1ULL << '\n' | 1ULL << '\r' | 1ULL << '\t';
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' && ((blanks >> u) & 1) != 0;
}
inline const char* blanks(const char* at, const char* end)
{
    while (at < end && blank(*at))
        ++at;
    return at;
}

// The first byte from `p` on (before `end`) that a string's reader looks at: a quote, an escape, a
// byte JSON does not allow in a string or a byte of a multi-byte UTF-8 character; `end` if none is.
const char* stringStop(const char* p, const char* end);
#if defined(__SSE2__)
// The places of such bytes among the 16 from `p`, as bits: asked in line of a member's name.
inline unsigned stringStops16(const char* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // As signed bytes, those of 0x80 and above are below 0x20 too.
    const __m128i stop = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
        _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
    return static_cast<unsigned>(_mm_movemask_epi8(stop));
}
#endif

// Steps over the JSON value at `at`, found by its brackets and strings alone: in a valid text
// that is where the value ends, and the text of a value that is not valid is not valid there
// either. Done or Short, never Left.
Scan skipValue(const char*& at, const char* end);

// One line of "lines", an object of the members the writer writes (with the types it writes them
// in, each once), into `line` (a default Line). Left whenever the JSON reader could read it
// otherwise or would refuse it: every line taken is read as the JSON reader reads it.
Scan readLine(const char*& at, const char* end, Line& line);
// The same line read only as far as its sketch goes (its outline, height, roll-up and its symbols'
// dates, toolbox numbers and sizes, each held to what readLine holds it to), the rest stepped over
// by its brackets: into `line` (a default LineSketch), its symbols added to `symbols`.
Scan sketchLine(const char*& at, const char* end, LineSketch& line, std::vector<SymbolSketch>& symbols);

// The chart's value sets read straight from `text` (a chart's whole text but for its lines) when
// its one list of them is as the writer writes it: into `sets`, the list left empty in `text` for
// the JSON reader to read the rest by. False, and `text` as it was, otherwise.
bool takeValueSets(std::string& text, std::vector<ValueSet>& sets);

// The JSON text with every escape of half a surrogate pair that stands alone ("\uD800" with no
// "\uDC00".."\uDFFF" after it, or a second half alone) made "\uFFFD", the replacement character, as
// a broken text is mended wherever it is read: one such text refuses no chart. Nothing when the
// text has none.
std::optional<std::string> withLoneSurrogatesMended(std::string_view text);

// The text of a chart's one list of value sets, cut from the rest of its text: the text as it was,
// kept whole rather than copied from (the sets of a large chart are megabytes), with where the list
// stood in it.
struct CutValueSets {
    std::string whole;
    size_t at = 0, length = 0; // of the list, "[...]" as the chart has it; an empty list ("[]") there now
    std::string_view list() const { return std::string_view(whole).substr(at, length); }
};
// Cuts the one list of value sets out of `text` (as takeValueSets takes it), found by its brackets
// alone and left empty there, so that the rest is read before the sets; nothing, and `text` as it
// was, when the text is not plainly members with one such list.
std::optional<CutValueSets> cutValueSets(std::string& text);
// Puts the list back where it was cut from.
void putBack(std::string& text, const CutValueSets& cut);
// The value sets of a cut list read straight, when they are as the writer writes them: those whose
// name `keep` keeps into `sets` in their order, every other one stepped over by its brackets. False
// otherwise.
bool readValueSets(const CutValueSets& cut, const std::function<bool(std::string_view)>& keep,
                   std::vector<ValueSet>& sets);

} // namespace platform::drayline::linetext
