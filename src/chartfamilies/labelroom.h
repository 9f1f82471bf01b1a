#pragma once
// How much of a chart's time scale a symbol text takes, guessed from its letters before the chart
// is drawn: the space saver packs its children's names by it and the scatter chart makes its band
// lines tall enough by it. The guess stays on the wide side of what the page draws, so that a
// label given its room stands whole.
#include <string_view>

namespace platform {
class DraylineObject;
}

namespace chartfamilies {

// The blank a label keeps from its own symbol and from the next thing on its line.
inline constexpr double labelGapInches = 0.1;

// The inches the text takes at `points`: each whole letter (a character with its marks) by its
// kind, from narrow ones such as i and l to capitals and to Chinese, Japanese and Korean ones,
// which stand a whole em wide.
double labelInches(std::string_view text, double points);

// The inches of the chart's time scale: the page's width less its margins and its shown columns.
double timeScaleInches(platform::DraylineObject& chart);

} // namespace chartfamilies
