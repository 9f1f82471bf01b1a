/*
 * Writes a chart's pages straight into one PDF and can read back which chart such a file names.
 * The main paintPdf reserves the objects that others refer to, writes the information first, then
 * the shared furniture, then each page in order as the queue yields it. Fonts, resources, page
 * tree and catalog come last, since they depend on what the pages drew. The overload that takes a
 * path wraps this in a ReplacingFile and commits it at the end.
 */
#include "platform/drayline/render/pdfwriter.h"

#include "platform/drayline/render/pagequeue.h"
#include "platform/drayline/render/pdfcontent.h"
#include "platform/drayline/render/pdffonts.h"
#include "platform/drayline/render/pdfobjects.h"

#include "common/errors.h"
#include "platform/files/regularfile.h"

#include <algorithm>

namespace platform::drayline::render {

namespace {

// The resource name of the furniture every page shows.
constexpr const char* kFurniture = "X0";

// A page made ready for the file: its operators and what lies on top of them.
struct MadePage {
    PdfContent content;
    std::vector<LinkArea> links;
    // In inches, like the link boxes; points are made only when the page's objects are written.
    double width = 0, height = 0;
};

MadePage made(const PageList& list, PdfFonts& fonts, bool withForm)
{
    // Starts at list.shared because the items before it are drawn by the form; an empty name means
    // there is no form to show.
    return MadePage{pdfContent(list, list.shared, list.items.size(), fonts, true, withForm ? kFurniture : ""),
                    list.links, drawableInches(list.width), drawableInches(list.height)};
}

std::string box(double x1, double y1, double x2, double y2)
{
    std::string out = "[";
    for (const double v : {x1, y1, x2, y2}) {
        appendNumber(out, v);
        out += ' ';
    }
    // The loop leaves a space after each number, so the last one becomes the bracket: 0, 0, 612,
    // 792 gives "[0 0 612 792]".
    out.back() = ']';
    return out;
}

// The page's hyperlinks as link annotations, each an object of its own.
std::string annotations(PdfObjects& objects, const MadePage& page)
{
    if (page.links.empty()) return {};
    std::string refs = " /Annots [";
    // Boxes are measured down from the top of the page, PDF coordinates up from the bottom, so
    // each y is taken from the height. On a page 11 inches (792 points) high, a link from y 1 to
    // 1.5 inches spans 684 to 720 points.
    const double height = page.height * kPointsPerInch;
    for (const LinkArea& link : page.links) {
        const int number = objects.reserve();
        const Box& b = link.box;
        objects.write(number, "<< /Type /Annot /Subtype /Link /Rect " +
                                  box(b.x * kPointsPerInch, height - b.bottom() * kPointsPerInch,
                                      b.right() * kPointsPerInch, height - b.y * kPointsPerInch) +
                                  " /Border [0 0 0] /A << /S /URI /URI " + pdfByteString(link.address) +
                                  " >> >>");
        refs += std::to_string(number) + " 0 R ";
    }
    refs.back() = ']';
    return refs;
}

// The key of the PDF's information that names the chart the pages were drawn from.
constexpr const char* kChartKey = "DraylineChart";

} // namespace

void paintPdf(int pages, const std::function<PageList(int)>& pageOf, const std::string& path,
              const std::string& title, int threads)
{
    if (path.empty())
        throw common::AppError(common::err::badFile, "The pages cannot be written: no file name was given.",
                               "drayline");
    ReplacingFile file(path);
    paintPdf(pages, pageOf, file, title, threads);
    // Reached only when nothing was thrown, so a failed run is never committed.
    file.commit();
}

std::optional<std::string> chartOfPages(const std::string& path)
{
    // The information is the fourth object, written right after the header.
    platform::files::RegularFile in(path);
    // A shorter file is cut to what was read; a key beyond these 4096 bytes is not found.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (!head.starts_with("%PDF-")) return std::nullopt;
    // The title, written before this key, cannot match it by accident: its parentheses are escaped
    // or it is hexadecimal.
    const std::string key = std::string("/") + kChartKey + " (";
    const size_t at = head.find(key);
    // A value whose closing parenthesis is not in the bytes read counts as no chart, not as a
    // shortened name.
    const size_t end = at == std::string::npos ? at : head.find(')', at + key.size());
    if (end == std::string::npos) return std::nullopt;
    return head.substr(at + key.size(), end - at - key.size());
}

void paintPdf(int pages, const std::function<PageList(int)>& pageOf, ReplacingFile& file,
              const std::string& title, int threads, const std::string& chart)
{
    pages = std::max(1, pages);
    PdfFonts fonts;
    // A refused write (a full disk) is thrown with its own reason.
    PdfObjects objects([&file](std::string_view bytes) {
        if (!file.write(bytes.data(), bytes.size())) file.finishWriting();
    });
    // The order of these calls fixes the numbers 1 to 4. Pages name their parent and resources by
    // number long before those objects are written.
    const int catalog = objects.reserve(), tree = objects.reserve(), resources = objects.reserve(),
              info = objects.reserve();
    std::string information = "<< ";
    if (!title.empty()) information += "/Title " + pdfTextString(title) + " ";
    information += "/Creator " + pdfTextString(kProgramName) + " /Producer " + pdfTextString(kProgramName);
    // Digits, letters and a dash: a string as it stands.
    if (!chart.empty()) information += std::string(" /") + kChartKey + " (" + chart + ")";
    information += " >>";
    // Written ahead of everything else so that chartOfPages finds it near the start of the file.
    objects.write(info, information);

    // What every page shares (frame, titles, headings, legend) is written once, as a form the
    // pages show.
    const PageList first = pageOf(1);
    const double width = drawableInches(first.width) * kPointsPerInch,
                 height = drawableInches(first.height) * kPointsPerInch;
    const bool withForm = first.shared > 0;
    int form = 0;
    if (withForm) {
        form = objects.reserve();
        const PdfContent furniture = pdfContent(first, 0, first.shared, fonts, false);
        // pdfContent hands back the glyphs it used; the fonts learn of them here, and must do so
        // before fonts.write below.
        for (const auto& [face, glyphs] : furniture.glyphs)
            fonts.drew(face, glyphs);
        objects.writeStream(form,
                            "/Type /XObject /Subtype /Form /BBox " + box(0, 0, width, height) +
                                " /Resources " + std::to_string(resources) + " 0 R",
                            furniture.stream, true);
    }

    std::string kids;
    {
        PageQueue<MadePage> queue(
            pages,
            [&](int n) { return n == 1 ? made(first, fonts, withForm) : made(pageOf(n), fonts, withForm); },
            threads);
        // Taking pages in order keeps both the objects and the /Kids list in page order.
        for (int n = 1; n <= pages; ++n) {
            const MadePage page = queue.take(n);
            for (const auto& [face, glyphs] : page.content.glyphs)
                fonts.drew(face, glyphs);
            // With a form as object 5, a first page with two links has its content as 6, the links
            // as 7 and 8 and the page itself as 9.
            const int content = objects.reserve();
            objects.writeStream(content, "", page.content.stream, true);
            const std::string links = annotations(objects, page);
            const int number = objects.reserve();
            objects.write(number, "<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox " +
                                      box(0, 0, page.width * kPointsPerInch, page.height * kPointsPerInch) +
                                      " /Resources " + std::to_string(resources) + " 0 R /Contents " +
                                      std::to_string(content) + " 0 R" + links + " >>");
            kids += std::to_string(number) + " 0 R ";
        }
    }

    std::string r = "<< /ProcSet [/PDF /Text] /Font <<";
    // Waits until the last page is taken, when the glyphs of the whole document are known.
    for (const auto& [name, number] : fonts.write(objects))
        r += " /" + name + " " + std::to_string(number) + " 0 R";
    r += " >>";
    if (withForm) r += std::string(" /XObject << /") + kFurniture + " " + std::to_string(form) + " 0 R >>";
    r += " >>";
    objects.write(resources, r);
    if (!kids.empty()) kids.pop_back();
    objects.write(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.write(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    // Throws if a reserved object was not written. The table holds byte offsets counted so far, so
    // no object may follow it.
    objects.finish(catalog, info);
    // A failed write shows here, with its reason.
    file.finishWriting();
}

} // namespace platform::drayline::render
