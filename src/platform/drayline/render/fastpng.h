#pragma once
// A PNG written for speed rather than size: every row filtered one way and packed at zlib's
// fastest level. A page picture that is packed into a presentation right after is made in a
// fraction of the time, a little larger; the pixels are the same.
#include <cairo.h>

#include <string>

namespace platform::drayline::render {

// The RGB24 image surface as PNG bytes; throws common::AppError when it cannot be packed.
std::string fastPng(cairo_surface_t* surface);

} // namespace platform::drayline::render
