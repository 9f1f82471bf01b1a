#pragma once
// cairo gives every thread that asks for a typeface at one size and resolution the same scaled
// font, and drops it when its last reference goes. When one thread drops it while another asks for
// it again, the second takes back a font in the middle of being dropped and cairo aborts
// ("cache_frozen"): pictures drawn on two threads at once (the slides of a deck) did so now and
// then. Every scaled font the renderer shapes or draws with is therefore kept here, once, for the
// life of the program, so that no thread ever drops the last reference of a font while others draw.
// They are few: one per typeface, size and resolution that pages are drawn at.
#include <cairo.h>

#include <cstddef>

namespace platform::drayline::render {

// The font itself, held once more the first time it is seen (safe from any thread).
cairo_scaled_font_t* keptFont(cairo_scaled_font_t* font);
// How many fonts are kept (for tests).
std::size_t keptFontCount();

} // namespace platform::drayline::render
