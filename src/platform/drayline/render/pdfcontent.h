#pragma once
// A page's display list as the drawing operators of a PDF page: the program writes its PDFs
// itself, so that the pages of a long chart are turned into bytes on every thread at once and
// the file is no more than their sum.
#include "platform/drayline/render/displaylist.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform::drayline::render {

class PdfFonts;

// The operators of one page (or of the furniture its pages share), deflated.
struct PdfContent {
    std::string stream;
    // The glyphs drawn, by embedded font number.
    std::vector<std::pair<int, std::vector<unsigned>>> glyphs;
};

// Items [from, to) of `list` on a page of the list's size. `ground` paints the page white first;
// `form`, when not empty, is the resource name of the shared furniture, shown after the ground.
// What belongs to the time scale's lines is drawn inside the list's clip, so nothing of it
// covers the columns; the hyperlinks are not part of the content.
PdfContent pdfContent(const PageList& list, size_t from, size_t to, PdfFonts& fonts, bool ground,
                      const std::string& form = {});

} // namespace platform::drayline::render
