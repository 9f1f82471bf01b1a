#pragma once
// A page's drawing as SVG, written straight from its display list: its paths and clips as cairo's
// SVG surface writes them, and its texts as SVG texts, each character where its glyph is drawn,
// in the faces they were shaped in, embedded cut down to the characters written. A viewer without
// the typeface shows the page as drawn, and a planner can search, copy and edit its words. The
// drawing on the clipboard, on a slide beside its picture and of `render OUT.svg`.
#include "platform/drayline/render/displaylist.h"

#include <string>

namespace platform::drayline::render {

// Throws common::AppError when the page is too large to be drawn (checkDrawable).
std::string fastSvg(const PageList& page);

} // namespace platform::drayline::render
