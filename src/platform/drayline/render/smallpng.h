#pragma once
// A PNG of a drawn page as small as the PNG library's writer makes it, at a fraction of its cost:
// every row filtered Up (the row less the one above it) and the rows deflated by libdeflate at its
// fastest level, which on a chart's page (white, rules, bars and text, mostly as the row above)
// packs as small as the library's five filters tried on every row and its harder deflating.
#include <cairo.h>

#include <cstddef>
#include <string>

namespace platform::drayline::render {

// Past this many bytes of filtered rows (a picture of some 20 million pixels) the rows are
// deflated one at a time, in the memory of a row, rather than all at once.
inline constexpr size_t kMostRowsAtOnce = size_t{64} << 20;

// The RGB24 image surface as PNG bytes; throws common::AppError when it cannot be packed.
std::string smallPng(cairo_surface_t* surface, size_t mostRowsAtOnce = kMostRowsAtOnce);

} // namespace platform::drayline::render
