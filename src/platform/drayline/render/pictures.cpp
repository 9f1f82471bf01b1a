// The engine's pictures, drawn by the layout and the painter.
#include "platform/drayline/pictures.h"
#include "platform/drayline/onepage.h"

#include "platform/drayline/render/fastsvg.h"
#include "platform/drayline/render/pagelayout.h"
#include "platform/drayline/render/painter.h"
#include "platform/drayline/render/pdfwriter.h"
#include "platform/drayline/render/shapes.h"

#include "common/errors.h"

#include <algorithm>
#include <cmath>

namespace platform::drayline {

using namespace render;

namespace {

std::string pagePicture(const ChartLayout& layout, int page, std::string_view format)
{
    const PageList list = layout.page(std::clamp(page, 1, layout.pages()));
    if (format == "svg") return fastSvg(list);
    if (format == "png") return paintPng(list);
    throw common::AppError(common::err::badFile,
                           "A picture cannot be made as \"" + std::string(format) + "\".", "drayline");
}

void pdfPage(const ChartLayout& layout, const std::string& title, int page, const std::string& path)
{
    if (path.empty())
        throw common::AppError(common::err::badFile, "The page cannot be written: no file name was given.",
                               "drayline");
    ReplacingFile file(path);
    paintPdf(
        1, [&](int) { return layout.page(page, true); }, file, title, 0);
    file.commit();
}

} // namespace

std::string renderPagePicture(const ChartDocument& doc, int page, std::string_view format)
{
    return pagePicture(ChartLayout(doc), page, format);
}

std::string renderPagePicture(const PartialChart& chart, int page, std::string_view format)
{
    return pagePicture(ChartLayout(chart), page, format);
}

double pictureDpi(double widthInches, double heightInches)
{
    const double area = widthInches * heightInches;
    if (!(area > 0)) return kPrintDpi;
    return std::min(kPrintDpi, std::sqrt(kMaxPicturePixels / area));
}

namespace {

// A page laid out when it was put on the clipboard, drawn when a program takes it.
class PageDrawer : public platform::PictureDrawer {
  public:
    explicit PageDrawer(PageList list)
        : list_(std::move(list)), printDpi_(pictureDpi(list_.width, list_.height))
    {
    }
    // A clipboard drawing goes on a slide beside its bitmap: written straight, it costs little.
    std::string drawing() const override { return fastSvg(list_); }
    std::string bitmap(double pixelsPerInch) const override
    {
        // A clipboard bitmap is shown or put on a slide at once: time counts more than its size.
        return paintPng(list_, pixelsPerInch > 0 ? std::min(pixelsPerInch, printDpi_) : printDpi_, 8000,
                        PngPacking::fast);
    }
    double printPixelsPerInch() const override { return printDpi_; }

  private:
    const PageList list_;
    const double printDpi_;
};

} // namespace

platform::Picture clipboardPagePicture(const ChartDocument& doc, int page)
{
    return clipboardPagePicture(ChartLayout(doc), page);
}

std::shared_ptr<const ChartLayout> layOutChart(const ChartDocument& doc)
{
    return std::make_shared<const ChartLayout>(doc);
}

platform::Picture clipboardPagePicture(const ChartLayout& layout, int page)
{
    PageList list = layout.page(std::clamp(page, 1, layout.pages()));
    // Drawn later, it is known now whether it can be.
    checkDrawable(list);
    platform::Picture picture{"svg", {}, {}, list.width * kPointsPerInch, list.height * kPointsPerInch};
    picture.drawer = std::make_shared<const PageDrawer>(std::move(list));
    return picture;
}

platform::Picture previewPagePicture(const ChartDocument& doc, int page, int widthPixels, int heightPixels)
{
    const ChartLayout layout(doc);
    const PageList list = layout.page(std::clamp(page, 1, layout.pages()));
    // The page's shape is kept: the side that fills its room first decides the resolution.
    double dpi = kPngDpi;
    if (list.width > 0 && list.height > 0 && widthPixels > 0 && heightPixels > 0)
        dpi = std::min(widthPixels / list.width, heightPixels / list.height);
    // A preview is shown as soon as it is drawn, at every choice on the wizard's pages: time counts
    // more than its size.
    return platform::Picture{"png",
                             paintPng(list, std::max(1.0, dpi), 8000, PngPacking::fast),
                             {},
                             list.width * kPointsPerInch,
                             list.height * kPointsPerInch};
}

namespace {

// The pages are laid out and written one after another on this thread. Threads beside the writer
// finish a large chart sooner but cost more time in all (a fifth more with two, a quarter with
// three, at 10,000 tasks): each sets up fonts and shaping of its own, allocates from an arena of
// its own, and threads that share a core run slower.
void writePages(const ChartDocument& doc, ReplacingFile& file, const std::string& chart = {})
{
    const ChartLayout layout(doc);
    constexpr int threads = 0;
    paintPdf(
        layout.pages(), [&](int page) { return layout.page(page, page == 1); }, file, doc.titles[0], threads,
        chart);
}

} // namespace

void writePdf(const ChartDocument& doc, const std::string& path)
{
    if (path.empty())
        throw common::AppError(common::err::badFile, "The pages cannot be written: no file name was given.",
                               "drayline");
    ReplacingFile file(path);
    writePages(doc, file);
    file.commit();
}

void writePdf(const ChartDocument& doc, ReplacingFile& file, const std::string& chart)
{
    writePages(doc, file, chart);
}

void writePdfPage(const ChartDocument& doc, int page, const std::string& path)
{
    pdfPage(ChartLayout(doc), doc.titles[0], page, path);
}

void writePdfPage(const PartialChart& chart, int page, const std::string& path)
{
    pdfPage(ChartLayout(chart), chart.doc.titles[0], page, path);
}

std::string symbolBitmapPng(const ChartDocument& doc, int toolboxSymbol, int size)
{
    const int pixels = std::clamp(size, 4, 512);
    const double inches = pixels / kPngDpi;
    PageList list{inches, inches, {}, 0, std::nullopt};
    ToolboxSymbol tb;
    if (auto it = doc.toolboxSymbols.find(toolboxSymbol); it != doc.toolboxSymbols.end()) tb = it->second;
    list.items.push_back(Item{Role::Symbol, 0,
                              GlyphShape{glyphOfShape(tb.shape),
                                         {inches / 2, inches / 2},
                                         inches * 0.85,
                                         colourOf(tb.fill),
                                         colourOf(tb.outline)}});
    return paintPng(list);
}

std::string connectorBitmapPng(const ChartDocument& doc, int connector)
{
    constexpr double width = 48 / kPngDpi, height = 16 / kPngDpi;
    PageList list{width, height, {}, 0, std::nullopt};
    ToolboxConnector tc;
    if (auto it = doc.toolboxConnectors.find(connector); it != doc.toolboxConnectors.end()) tc = it->second;
    const double h = height * 0.9 * barShare(weightOfConnectorType(tc.type));
    list.items.push_back(Item{Role::Bar, 0,
                              RectShape{Box{width * 0.08, (height - h) / 2, width * 0.84, h},
                                        colourOf(tc.fill), colourOf(tc.outline), 0.008}});
    return paintPng(list);
}

} // namespace platform::drayline
