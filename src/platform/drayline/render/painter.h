#pragma once
// Draws display lists with cairo and pango as PNG pictures of one page (the PDF of many pages
// is pdfwriter.h's, the SVG drawing fastsvg.h's). A failure (a surface that cannot be made) throws
// common::AppError naming what failed.
#include "platform/drayline/render/displaylist.h"

#include <string>

namespace platform::drayline::render {

// Pixels per inch of PNG pictures.
inline constexpr double kPngDpi = 96;

// The largest side of a page drawn as SVG, in points: the drawing's coordinates past it no longer
// fit the numbers cairo draws with.
inline constexpr double kMaxDrawingPoints = 1e6;
// Fails with an AppError when the page is too large to be drawn as SVG.
void checkDrawable(const PageList& page);

// How a PNG is packed: small (smallpng.h), or fast (fastpng.h).
enum class PngPacking { small, fast };

// The picture is scaled down when the page would exceed maxPixels on a side.
std::string paintPng(const PageList& page, double dpi = kPngDpi, int maxPixels = 8000,
                     PngPacking packing = PngPacking::small);

} // namespace platform::drayline::render
