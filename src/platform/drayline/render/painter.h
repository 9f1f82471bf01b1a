#pragma once
// Draws display lists with cairo and pango as SVG and PNG pictures of one page (the PDF of
// many pages is pdfwriter.h's). A failure (a surface that cannot be made) throws
// common::AppError naming what failed.
#include "platform/drayline/render/displaylist.h"

#include <string>

namespace platform::drayline::render {

// Pixels per inch of PNG pictures.
inline constexpr double kPngDpi = 96;

std::string paintSvg(const PageList& page);
// The picture is scaled down when the page would exceed maxPixels on a side.
std::string paintPng(const PageList& page, double dpi = kPngDpi, int maxPixels = 8000);

} // namespace platform::drayline::render
