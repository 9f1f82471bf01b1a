#include "chartfamilies/labelroom.h"

#include "common/characters.h"
#include "common/graphemes.h"
#include "common/text.h"
#include "common/utf8.h"
#include "platform/drayline.h"

#include <algorithm>
#include <string>

namespace chartfamilies {

namespace {

// The page's margin on either side of the columns and the time scale.
constexpr double pageMarginInches = 0.5;

// The width of a letter, in ems of the text's size, a little over what the page's typeface gives
// the letters of each kind.
constexpr double narrowEms = 0.42; // i, l, t, a blank, a stop
constexpr double letterEms = 0.64; // most small letters and figures, in every alphabet
constexpr double capitalEms = 0.8; // capitals
constexpr double wideEms = 1.05;   // m, w, M, W, signs such as % and @, ideographs, pictographs

struct Range {
    char32_t first, last;
};

// Characters drawn a whole em wide: Hangul, kana, ideographs, full-width forms and pictographs.
constexpr Range wideRanges[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x2600, 0x27BF},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1FAFF}, {0x20000, 0x3FFFD},
};

double emsOf(std::string_view letter, char32_t first)
{
    if (first < 0x80) {
        const char c = static_cast<char>(first);
        if (std::string_view(" !\"'(),-./:;[\\]`|ijlfrtIJ").find(c) != std::string_view::npos)
            return narrowEms;
        if (std::string_view("mwMW@%#&+<=>^~").find(c) != std::string_view::npos) return wideEms;
        return c >= 'A' && c <= 'Z' ? capitalEms : letterEms;
    }
    for (const Range& range : wideRanges)
        if (first >= range.first && first <= range.last) return wideEms;
    // A letter that has a small form is a capital.
    return common::foldcase(letter) != letter ? capitalEms : letterEms;
}

} // namespace

double labelInches(std::string_view text, double points)
{
    double ems = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = at + common::characterOf(text, at).length;
        while (end < text.size() && !common::endsLetter(text, end))
            end += common::characterOf(text, end).length;
        ems += emsOf(text.substr(at, end - at), common::characterOf(text, at).point);
        at = end;
    }
    return ems * points / 72;
}

double timeScaleInches(platform::DraylineObject& chart)
{
    double columns = 0;
    for (int column = 1; column <= 20; ++column)
        if (common::cdbl(chart.getcolumnproperty(column, "hidden")) == 0)
            columns += std::max(0.0, common::cdbl(chart.getcolumnproperty(column, "width")));
    return std::max(0.0, common::cdbl(chart.getpagewidth()) - 2 * pageMarginInches - columns);
}

} // namespace chartfamilies
