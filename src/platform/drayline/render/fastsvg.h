#pragma once
// A page's drawing as SVG, written straight from its display list: the same paths, glyph outlines
// and clips cairo's SVG surface writes, without recording the page first and printing every
// number through the C library. A drawing that goes on a slide beside its picture is made in a
// fraction of the time; drawn, it shows the same.
#include "platform/drayline/render/displaylist.h"

#include <string>

namespace platform::drayline::render {

// Throws common::AppError when the page is too large to be drawn (checkDrawable).
std::string fastSvg(const PageList& page);

} // namespace platform::drayline::render
