#pragma once
// The toolbox's shape numbers as drawable glyphs, and connector types as bar weights.
#include "platform/drayline/render/displaylist.h"

#include <optional>
#include <vector>

namespace platform::drayline::render {

// Glyph of a toolbox symbol shape number 1..128; any other number draws a diamond.
Glyph glyphOfShape(int shape);

// Bar weights of the connector types.
enum class BarWeight { Line, Thin, Medium, Thick };
// Weight of a connector type 1..50; any other type draws a medium bar.
BarWeight weightOfConnectorType(int type);
// Height of a bar of that weight as a share of the symbol size.
double barShare(BarWeight weight);

// Outline of a glyph of `size` inches around `centre`. A circle comes back as its centre
// only (the painter draws it as an arc); a flag as its pennant (the painter adds the staff).
std::vector<Point> glyphOutline(Glyph glyph, Point centre, double size);

// A toolbox symbol's shadow: its glyph again in `colour`, `points` down and right, to be drawn
// under it.
GlyphShape shadowOf(const GlyphShape& symbol, int points, Colour colour);
// A toolbox symbol's highlight: a gleam, the glyph again smaller and lighter, up and left of its
// middle and wholly inside it, to be drawn over it. None for a flag or a tick (too thin to hold
// one) and for a white symbol.
std::optional<GlyphShape> highlightOf(const GlyphShape& symbol);

} // namespace platform::drayline::render
