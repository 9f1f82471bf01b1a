#include "platform/drayline/render/shapingcontext.h"

#include "platform/drayline/render/textshaper.h"

#include <cmath>

namespace platform::drayline::render {

ShapingContext::ShapingContext()
{
    map = pango_cairo_font_map_new();
    context = pango_font_map_create_context(map);
    // One point is one unit: sizes are typographic points whatever the surface.
    pango_cairo_context_set_resolution(context, 72);
    // Positions as the font gives them, not rounded to whole points: even spacing on the
    // page, and a PDF whose texts need no position corrections between their glyphs.
    pango_context_set_round_glyph_positions(context, FALSE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    layout = pango_layout_new(context);
    // No ligatures: the PDF's text layer then reads "Office" as written, not with an "ffi" glyph.
    attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("liga 0, clig 0"));
    pango_layout_set_attributes(layout, attributes);
    font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
}

ShapingContext::~ShapingContext()
{
    pango_font_description_free(font);
    pango_attr_list_unref(attributes);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
}

void ShapingContext::setFont(double size, bool isBold)
{
    if (size == points && isBold == bold) return;
    points = size;
    bold = isBold;
    pango_font_description_set_size(font, static_cast<int>(std::lround(size * PANGO_SCALE)));
    pango_font_description_set_weight(font, isBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_context_set_font_description(context, font);
}

} // namespace platform::drayline::render
