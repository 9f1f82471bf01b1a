#pragma once
// Draws display lists with cairo and pango: SVG and PNG pictures of one page, PDF of many.
// A failure (a file that cannot be written, a surface that cannot be made) throws
// common::AppError naming what failed; a PDF is written through a ReplacingFile, so a failed run
// (a full disk included) leaves any earlier file as it was.
#include "platform/drayline/render/displaylist.h"
#include "platform/drayline/replacingfile.h"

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
// `title` becomes the document's title in the PDF's information, the program its creator.
void paintPdf(int pages, const std::function<PageList(int)>& pageOf, const std::string& path,
              const std::string& title = {});
// The same into a file that the caller commits; every write of it is checked.
void paintPdf(int pages, const std::function<PageList(int)>& pageOf, ReplacingFile& file,
              const std::string& title = {});

// Pages from..to as a PDF of their own, for a writer that joins ranges of pages written side by
// side: `first` is page 1's list (its shared items are drawn on every page; it is page 1 itself
// when the range starts there) and pageOf(n) lays out the range's other pages.
std::string paintPdfRange(const PageList& first, int from, int to, const std::function<PageList(int)>& pageOf,
                          const std::string& title = {});

// The program named as the creator of what it writes.
inline constexpr const char* kProgramName = "ProjectRelayWizard";

} // namespace platform::drayline::render
