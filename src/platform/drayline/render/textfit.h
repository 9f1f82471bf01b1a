#pragma once
// Fitting a text into the width it has: a value (a date, a number, money) is never cut, it is
// set smaller down to a legible size and otherwise reads "###", as spreadsheets show it; a name
// or a word that does not fit ends with an ellipsis.
#include <memory>
#include <string>
#include <string_view>

namespace platform::drayline::render {

// No text is drawn smaller than this (typographic points): a chart that asks for a smaller font,
// or a text set smaller to fit, still reads on paper.
inline constexpr double kLegibleFloor = 6.0;

enum class Fit {
    Name,  // cut after a whole character, followed by an ellipsis
    Value, // whole, smaller, or "###"
};

struct ShapedText;

struct Fitted {
    std::string text; // empty when not even the shortest form fits
    double points = 0;
    // The text as it was measured at those points: what the layout draws, not shaped again.
    std::shared_ptr<const ShapedText> shaped = {};
};

// Whether a text reads as a value: digits with the signs of dates, times, numbers and money.
bool isValueText(std::string_view text);

// `text` fitted to `inches` at `points` (bold or not).
Fitted fitText(std::string_view text, double inches, double points, bool bold, Fit fit);
// As above, with the kind of fit worked out from the text itself.
Fitted fitText(std::string_view text, double inches, double points, bool bold);

} // namespace platform::drayline::render
