#pragma once
// Pictures of a chart: what the engine asks of the renderer. The renderer implements these;
// the engine only calls them (clipboard picture, toolbox bitmaps, the PDF of a kept chart).
#include "platform/desktop.h"
#include "platform/drayline/document.h"
#include "platform/drayline/replacingfile.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::drayline {

namespace render {
class ChartLayout;
}

// One page (1-based) as picture bytes: format "svg" or "png".
std::string renderPagePicture(const ChartDocument& doc, int page, std::string_view format);
// Pixels per inch of the bitmap that goes beside a page's drawing on the clipboard: print quality.
inline constexpr double kPrintDpi = 300;
// The most pixels that bitmap has: a wall-sized page at print quality would take hundreds of
// megabytes once decoded, more than a picture box or a slide program takes in.
inline constexpr double kMaxPicturePixels = 24e6;
// The clipboard bitmap's pixels per inch for a page of that size: kPrintDpi, or less for a page
// too large for kMaxPicturePixels at it.
double pictureDpi(double widthInches, double heightInches);
// One page (1-based) for the clipboard, laid out now and drawn when it is taken: its SVG, a PNG of
// it at pictureDpi (or less) beside it, and the page's size in points.
platform::Picture clipboardPagePicture(const ChartDocument& doc, int page);
// The chart laid out once, for the pictures of many of its pages: the layout reads the document as
// it draws, so it holds only while the document stays as it was.
std::shared_ptr<const render::ChartLayout> layOutChart(const ChartDocument& doc);
// As clipboardPagePicture, from the layout of the chart (layOutChart).
platform::Picture clipboardPagePicture(const render::ChartLayout& layout, int page);
// One page (1-based) as a PNG fitted into widthPixels by heightPixels, for a preview box: drawn
// at the size it is shown, not at print quality.
platform::Picture previewPagePicture(const ChartDocument& doc, int page, int widthPixels, int heightPixels);
// Every page of the chart into one PDF file at `path` (written beside a kept .dya); the file is
// replaced only when all of it was written.
void writePdf(const ChartDocument& doc, const std::string& path);
// The same into a file the caller commits (with the chart beside it); `chart` is the digest of the
// chart file they are drawn from, which the PDF keeps (render/pdfwriter.h's chartOfPages).
void writePdf(const ChartDocument& doc, ReplacingFile& file, const std::string& chart = {});
// Page `page` (1-based) alone into a PDF file at `path`, drawn as it is among all pages.
void writePdfPage(const ChartDocument& doc, int page, const std::string& path);
// A toolbox symbol drawn in a square of `size` pixels, as PNG bytes.
std::string symbolBitmapPng(const ChartDocument& doc, int toolboxSymbol, int size);
// A toolbox horizontal connector drawn as a short bar, as PNG bytes.
std::string connectorBitmapPng(const ChartDocument& doc, int connector);

} // namespace platform::drayline
