#pragma once
// The pango objects every text of a chart is set with: points as units, positions as the font
// gives them, no hinting, no ligatures. The shaper and anything that must set a text as the
// shaper does start from this one set-up.
#include <pango/pangocairo.h>

namespace platform::drayline::render {

struct ShapingContext {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr; // one line, of `font` and `attributes`
    PangoFontDescription* font = nullptr;
    PangoAttrList* attributes = nullptr;
    double points = -1;
    bool bold = false;

    ShapingContext();
    ~ShapingContext();
    ShapingContext(const ShapingContext&) = delete;
    ShapingContext& operator=(const ShapingContext&) = delete;

    // The typeface at `size` points, of the weight asked, for the layout and the context alike.
    void setFont(double size, bool isBold);
};

} // namespace platform::drayline::render
