#pragma once
// Draws display lists with cairo and pango: SVG and PNG pictures of one page, PDF of many.
// A failure (a file that cannot be written, a surface that cannot be made) throws
// common::AppError naming what failed; a PDF is written under a temporary name and
// renamed into place, so a failed run leaves any earlier file as it was.
#include "platform/drayline/render/displaylist.h"

#include <functional>
#include <string>

namespace platform::drayline::render {

// Pixels per inch of PNG pictures.
inline constexpr double kPngDpi = 96;

std::string paintSvg(const PageList& page);
// The picture is scaled down when the page would exceed maxPixels on a side.
std::string paintPng(const PageList& page, double dpi = kPngDpi, int maxPixels = 8000);
// Pages 1..pages into one PDF at `path`; pageOf(n) lays out page n when its turn comes. The
// first `shared` items of page 1 are drawn once and shown on every page; the lists of the
// later pages start with their own `shared` items, which are not drawn again.
void paintPdf(int pages, const std::function<PageList(int)>& pageOf, const std::string& path);

} // namespace platform::drayline::render
