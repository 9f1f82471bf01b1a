// The pictures and the PDF that the painter writes.
#include "../../common/testfiles.h"
#include "chart.h"
#include "pngpixels.h"

#include "platform/drayline/factory.h"
#include "platform/drayline/pictures.h"
#include "platform/drayline/render/fastsvg.h"
#include "platform/drayline/render/pagequeue.h"
#include "platform/drayline/render/painter.h"
#include "platform/drayline/render/pdfwriter.h"

#include "common/errors.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace render_test {
namespace {

namespace fs = std::filesystem;

// Tests that list this folder afterwards expect to find their own files and nothing else, so it
// has to start out empty.
fs::path freshFolder()
{
    return testfiles::testFolder("drayline-render");
}

// Width and height from a PNG's header.
std::pair<long, long> pngSize(const std::string& png)
{
    // The signature fills bytes 0 to 7 and the length and type of the header chunk bytes 8 to 15.
    // Width follows at 16 and height at 20, four bytes each, so 24 bytes must be there.
    EXPECT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers with the high byte first. Each byte goes through unsigned char,
    // because a plain char of 0x80 or more may be negative and would spoil the sum. Bytes 00 00 06
    // 72 give 6 * 256 + 114 = 1650.
    auto big = [&](size_t at) {
        return (long(static_cast<unsigned char>(png[at])) << 24) |
               (long(static_cast<unsigned char>(png[at + 1])) << 16) |
               (long(static_cast<unsigned char>(png[at + 2])) << 8) |
               long(static_cast<unsigned char>(png[at + 3]));
    };
    return {big(16), big(20)};
}

// What a poppler tool says of a file; empty when the tool is not there.
// pdftotext writes the text to standard output when its output file is "-".
std::string poppler(const std::string& tool, const fs::path& file, const std::string& options = {})
{
    // Standard error is merged into the result, so when the shell cannot find the tool its
    // complaint comes back as text. Callers therefore look for a word that only the tool prints,
    // or for the shell's "sh:", before they rely on the answer. The single quotes keep the shell
    // from splitting the path.
    const std::string command =
        tool + " " + options + " '" + file.string() + "'" + (tool == "pdftotext" ? " -" : "") + " 2>&1";
    // The deleter closes the pipe however the function is left, and it is not run for a null
    // pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    // The buffer has no terminating zero, so exactly the n bytes read are appended. A read of 0
    // bytes ends the loop.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

// Tests fill the inherited engine through one of these charts and then paint doc(). Several
// expected page numbers, texts and link counts below follow from the line counts here, so change
// them together.
class OutputTest : public ChartTest {
  protected:
    void threePages()
    {
        smallChart(4);
        engine.settitle1("Site move");
        engine.SetDateHeading(1, "Monthly", 1);
        engine.SetDateHeading(2, "Daily", 1);
        // At four lines a page, ten lines make pages of 4, 4 and 2, so the third page holds tasks
        // 9 and 10 alone.
        for (int line = 1; line <= 10; ++line) {
            engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
            engine.AddSymbol(line, Variant("03/0" + std::to_string(line % 9 + 1) + "/2025"), 3, 2, 2);
            engine.AddSymbol(line, Variant("03/2" + std::to_string(line % 9) + "/2025"), 4);
        }
    }

    // Long enough to be written on several threads: 23 pages of 4 lines, every fifth line with
    // a hyperlink.
    void longChart()
    {
        smallChart(4);
        engine.settitle1("Site move");
        for (int line = 1; line <= 90; ++line) {
            engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
            engine.AddSymbol(line, Variant("03/0" + std::to_string(line % 9 + 1) + "/2025"), 3, 2, 2);
            if (line % 5 == 0)
                engine.SetTasklineHyperlink(line, "https://example.org/task/" + std::to_string(line));
        }
    }
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, not as an error.
std::string contentsOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(OutputTest, PdfOfAThreePageChartHasThreePages)
{
    threePages();
    const fs::path file = freshFolder() / "chart.pdf";
    writePdf(doc(), file.string());
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    const std::string info = poppler("pdfinfo", file);
    // The signature check above needs no tool and has already run when the test skips here. The
    // position is tested before it is used, since "Pages:" is missing when pdfinfo is. Its six
    // characters are stepped over and stoi skips the blanks before the number.
    const size_t pages = info.find("Pages:");
    if (pages == std::string::npos) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3) << info;
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info; // 11 x 8.5 inches
}

TEST_F(OutputTest, EveryPdfPageShowsTheSharedPartsAndItsOwnLines)
{
    threePages();
    const fs::path file = freshFolder() / "chart.pdf";
    writePdf(doc(), file.string());
    const std::string third = poppler("pdftotext", file, "-f 3 -l 3");
    if (third.find("sh:") != std::string::npos || third.empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const char* expected : {"Site move", "March 2025", "Task 9", "Task 10", "Page 3 of 3"})
        EXPECT_NE(third.find(expected), std::string::npos) << expected << " missing from:\n" << third;
    EXPECT_EQ(third.find("Task 8"), std::string::npos);
}

TEST_F(OutputTest, PdfNamesItsTitleAndCreatorAndLinksTheTaskLinesHyperlinks)
{
    threePages();
    engine.SetTasklineHyperlink(2, "https://example.org/plan?task=2&it's");
    engine.setsymbolproperty(5, 2, "SymbolHyperlink", Variant("https://example.org/five"), Variant());
    const fs::path file = freshFolder() / "linked.pdf";
    writePdf(doc(), file.string());
    const std::string info = poppler("pdfinfo", file);
    if (info.find("Pages:") == std::string::npos) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Title:\s+Site move\n)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Creator:\s+ProjectRelayWizard\n)"))) << info;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only parentheses and the backslash need escaping in a PDF literal string, so the ampersand
    // and the apostrophe must appear unchanged. Searching the raw bytes works only while the link
    // annotations are written outside compressed streams.
    EXPECT_NE(bytes.find("/URI (https://example.org/plan?task=2&it's)"), std::string::npos);
    EXPECT_NE(bytes.find("/URI (https://example.org/five)"), std::string::npos);
}

TEST_F(OutputTest, KeptChartGetsThePdfOfItsPagesBesideIt)
{
    const fs::path folder = freshFolder();
    const fs::path chartFile = folder / "kept.dya";
    ::setenv("DRAYLINE_OUTPUT", chartFile.c_str(), 1);
    {
        // The environment variable belongs to the whole process. This block ends the life of the
        // factory and the chart before it is unset, so any step of theirs that reads it still
        // finds it, and later tests do not.
        EngineFactory factory(desktop, "");
        auto chart = factory.create("drayline");
        // Five lines at two a page make pages of 2, 2 and 1, the three pages expected of the PDF
        // below.
        chart->setlinesperpage(2);
        for (int line = 1; line <= 5; ++line)
            chart->putcell(line, 1, Variant("Task " + std::to_string(line)));
        chart->KeepScheduleOpen();
        factory.finish();
    }
    ::unsetenv("DRAYLINE_OUTPUT");
    ASSERT_TRUE(fs::exists(chartFile));
    ASSERT_TRUE(fs::exists(folder / "kept.pdf"));
    const std::string info = poppler("pdfinfo", folder / "kept.pdf");
    const size_t pages = info.find("Pages:");
    if (pages == std::string::npos) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3) << info;
}

TEST_F(OutputTest, ClipboardPictureIsTheCurrentPageAsSvg)
{
    threePages();
    engine.setcurrentpage(2);
    engine.copymetafiletoclipboard();
    const std::string pageAsCopied = fastSvg(ChartLayout(doc()).page(2));
    // The picture is drawn when it is taken, but as the page was when it was copied.
    engine.setcurrentpage(1);
    engine.deletetaskline(5);
    const auto delayed = desktop.clipboardPicture();
    ASSERT_TRUE(delayed.has_value());
    const auto picture = platform::drawnPicture(*delayed);
    EXPECT_EQ(picture.format, "svg");
    EXPECT_EQ(picture.bytes, pageAsCopied);
    // These two comparisons give the equality above its weight: the picture is neither page 2 as
    // it is after the deletion nor page 1, which has become the current page.
    EXPECT_NE(picture.bytes, fastSvg(ChartLayout(doc()).page(2)));
    EXPECT_NE(picture.bytes, fastSvg(ChartLayout(doc()).page(1)));
    EXPECT_EQ(picture.png.compare(1, 3, "PNG"), 0);
}

TEST_F(OutputTest, EveryTemplateDrawsItsPageAndItsToolbox)
{
    const fs::path folder = fs::path(DRAYLINE_SYSTEM_FOLDER) / "msp";
    ASSERT_TRUE(fs::is_directory(folder));
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".dya") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // One engine serves every template, so what the last one left behind is cleared before the
        // next is loaded.
        clearChart();
        engine.loadfileastemplate(entry.path().string());
        engine.putcell(1, 1, Variant("Task"));
        engine.AddSymbol(1, Variant("03/05/2025"), 3, 2, 2);
        engine.AddSymbol(1, Variant("03/10/2025"), 4);
        const auto [w, h] = pngSize(renderPagePicture(doc(), 1, "png"));
        // Templates may have different page sizes, so the proportions are compared with the
        // chart's own page and not with fixed numbers.
        EXPECT_NEAR(static_cast<double>(w) / static_cast<double>(h), doc().pageWidth / doc().pageHeight,
                    0.01);
        for (const auto& [number, symbol] : doc().toolboxSymbols)
            EXPECT_EQ(pngSize(symbolBitmapPng(doc(), number, 16)).first, 16);
    }
}

TEST_F(OutputTest, PdfThatCannotBeWrittenFailsAndLeavesTheOldFile)
{
    threePages();
    const fs::path folder = freshFolder();
    // The folder for the target does not exist, so the write must fail without creating it or
    // leaving anything in its parent.
    EXPECT_THROW(writePdf(doc(), (folder / "missing" / "chart.pdf").string()), common::AppError);
    EXPECT_TRUE(fs::is_empty(folder));

    // A file in the way of the new one keeps its contents when the rename cannot replace it.
    const fs::path blocked = folder / "blocked.pdf";
    // This makes blocked.pdf a directory with something in it. A file cannot be renamed over a
    // directory, so the failure comes at the last step, when the new pages have already been
    // written under another name.
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(writePdf(doc(), blocked.string()), common::AppError);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // The partly finished file must be removed after the failed rename, so the directory in the
    // way is the only entry left.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "blocked.pdf") << "left behind: " << entry.path();
}

TEST_F(OutputTest, PdfWrittenOnSeveralThreadsIsThePdfWrittenOnOne)
{
    longChart();
    const fs::path folder = freshFolder();
    const ChartLayout layout(doc());
    ASSERT_EQ(layout.pages(), 23);
    auto pageOf = [&](int page) { return layout.page(page, page == 1); };
    const fs::path single = folder / "single.pdf", several = folder / "several.pdf";
    // The last argument is the number of threads. Equal bytes mean that neither the order of the
    // objects nor their offsets may depend on which thread finishes first.
    paintPdf(layout.pages(), pageOf, single.string(), "Site move", 1);
    paintPdf(layout.pages(), pageOf, several.string(), "Site move", 4);
    const std::string bytes = contentsOf(several);
    EXPECT_EQ(bytes, contentsOf(single));

    // Given a page range, pdfinfo lists the size of each page in it, which the count of 23 sizes
    // below relies on.
    const std::string info = poppler("pdfinfo", several, "-f 1 -l 23");
    if (info.find("Pages:") == std::string::npos) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_EQ(info.find("rror"), std::string::npos) << info; // poppler found nothing to mend
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+23\n)"))) << info;
    const std::regex pageSize(R"(Page +\d+ size: +792 x 612 pts)");
    EXPECT_EQ(std::distance(std::sregex_iterator(info.begin(), info.end(), pageSize), std::sregex_iterator()),
              23)
        << info;
    const std::string text = poppler("pdftotext", several);
    // The line break after "Task 1" keeps "Task 10" to "Task 19" from passing for it.
    for (const char* expected : {"Task 1\n", "Task 90", "Page 23 of 23"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Every fifth of 90 lines has a link, which makes 18.
    EXPECT_EQ(occurrences(bytes, "/Subtype /Link"), 18u);
    // The closing parenthesis is part of the text sought, so the address of task 5 cannot be
    // satisfied by that of task 50.
    for (int line = 5; line <= 90; line += 5)
        EXPECT_NE(bytes.find("/URI (https://example.org/task/" + std::to_string(line) + ")"),
                  std::string::npos)
            << line;
}

// Every font is embedded, cut down to the glyphs drawn, with the map back to the characters, so
// that any reader shows the pages as drawn and finds their texts, whatever their script.
TEST_F(OutputTest, PdfEmbedsItsFontsAndKeepsEveryTextReadable)
{
    threePages();
    // The title mixes Latin letters with marks, a dash and Greek, so a font encoding of single
    // Latin bytes could not carry it.
    engine.settitle1("Überprüfung – Δοκιμή");
    engine.putcell(2, 1, Variant("Ωmega café № 7"));
    const fs::path file = freshFolder() / "fonts.pdf";
    writePdf(doc(), file.string());
    const std::string fonts = poppler("pdffonts", file);
    if (fonts.find("emb") == std::string::npos) GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
    // Six capitals and a plus sign before the name mark a font cut down to a subset. The three
    // "yes" columns say embedded, subset, and mapped back to Unicode.
    const std::regex font(R"(\n([A-Z]{6})\+(\S+) +CID TrueType +Identity-H +yes +yes +yes)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), font); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    EXPECT_EQ(names.count("DejaVuSans"), 1u) << fonts;
    EXPECT_EQ(names.count("DejaVuSans-Bold"), 1u) << fonts;
    // pdffonts prints two heading lines and then one line for each font. Two names therefore need
    // four line breaks; more would mean a font that does not match the pattern above, or one
    // embedded twice.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), static_cast<long>(names.size()) + 2) << fonts;

    EXPECT_TRUE(
        std::regex_search(poppler("pdfinfo", file), std::regex(R"(Title:\s+Überprüfung – Δοκιμή\n)")));
    const std::string text = poppler("pdftotext", file, "-f 1 -l 1");
    for (const char* expected : {"Überprüfung – Δοκιμή", "Ωmega café № 7", "March 2025"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing from:\n" << text;
}

TEST_F(OutputTest, PdfThatFailsMidwayLeavesTheOldFile)
{
    longChart();
    const fs::path folder = freshFolder();
    const fs::path target = folder / "chart.pdf";
    // The temporary stream is closed at the end of this statement, so the old contents are on disk
    // before any painting starts.
    std::ofstream(target) << "the old pages";
    const ChartLayout layout(doc());
    // Both layouts are held as the same std::function type so that the conditional expression in
    // the loop can choose between them.
    const std::function<PageList(int)> sound = [&](int page) { return layout.page(page, page == 1); };
    const std::function<PageList(int)> failing = [&](int page) {
        // Page 17 of 23 lies far enough in for earlier pages to have been written, and with three
        // threads the error may arise away from the caller's thread.
        if (page == 17) throw common::AppError(common::err::badFile, "Page 17 cannot be laid out.");
        return layout.page(page, page == 1);
    };
    // A disk that fills once the first pages are in.
    auto filling = [written = size_t{0}](int fd, const void* data, size_t length) mutable -> ssize_t {
        // The count grows with each successful write, and the call that would take it past 20000
        // bytes fails as the system's write does, with -1 and errno set. After 19000 bytes, a
        // piece of 2000 is refused whole.
        if (written + length > 20000) {
            errno = ENOSPC;
            return -1;
        }
        written += length;
        return ::write(fd, data, length);
    };
    for (const bool full : {false, true}) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::string(full ? "full disk" : "failing page") + " on " + std::to_string(threads));
            try {
                // The file lives inside the try block, so when painting throws it is destroyed
                // before the handler runs. The folder is then listed after its clean-up. Only
                // commit, which comes after painting, may put the new file in place of the old.
                ReplacingFile file(target.string(), full ? FileWriter(filling) : FileWriter());
                paintPdf(layout.pages(), full ? sound : failing, file, "", threads);
                file.commit();
                ADD_FAILURE() << "no failure reported";
            } catch (const common::AppError& error) {
                // A full disk must be reported with the name of the file, while the message of a
                // failing page must arrive as it was thrown, on one thread or on three.
                EXPECT_NE(error.description.find(full ? "chart.pdf" : "Page 17"), std::string::npos)
                    << error.description;
            }
            EXPECT_EQ(contentsOf(target), "the old pages");
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename(), "chart.pdf") << "left behind: " << entry.path();
        }
    }
}

TEST_F(OutputTest, SvgPictureParsesAsXmlOfThePageSize)
{
    threePages();
    engine.putcell(1, 1, Variant("Fish & chips <draft>"));
    const std::string svg = renderPagePicture(doc(), 2, "svg");
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(svg.data(), svg.size());
    ASSERT_TRUE(parsed) << parsed.description();
    const pugi::xml_node root = xml.document_element();
    EXPECT_STREQ(root.name(), "svg");
    // Only the first three characters are compared, which leaves room for a unit or decimals after
    // the number. At 72 to the inch, 11 inches are 792 and 8.5 are 612.
    EXPECT_EQ(std::string(root.attribute("width").value()).substr(0, 3), "792");
    EXPECT_EQ(std::string(root.attribute("height").value()).substr(0, 3), "612");
    EXPECT_NO_THROW(renderPagePicture(doc(), 1, "svg"));
}

TEST_F(OutputTest, PngPictureHasTheProportionsOfThePage)
{
    const struct {
        double w, h;
    } pages[] = {{11, 8.5}, {8.5, 11}, {26, 8.5}};
    for (const auto& size : pages) {
        SCOPED_TRACE(size.w);
        clearChart();
        threePages();
        engine.setpagesize(size.w, size.h);
        const auto [w, h] = pngSize(renderPagePicture(doc(), 1, "png"));
        EXPECT_NEAR(static_cast<double>(w) / static_cast<double>(h), size.w / size.h, 0.01);
        EXPECT_NEAR(static_cast<double>(w), size.w * kPngDpi, 1);
    }
}

TEST_F(OutputTest, HugePageIsScaledDownNotRefused)
{
    // The page is built by hand and holds no items, since only its size matters here. Fitting 400
    // inches into 2000 pixels leaves 5 pixels to the inch, so the height of 100 inches becomes
    // 500.
    PageList page;
    page.width = 400;
    page.height = 100;
    const auto [w, h] = pngSize(paintPng(page, kPngDpi, 2000));
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 500);
}

// A page packed small is as small as the drawing library's own PNG writer packs the same pixels,
// give or take a tenth: a page's picture is a file that planners keep and send.
TEST_F(OutputTest, APagePackedSmallIsAsSmallAsTheLibraryPacksIt)
{
    threePages();
    engine.putcell(2, 1, Variant("Fish & chips"));
    const std::string png = paintPng(ChartLayout(doc()).page(1), kPngDpi);
    cairo_surface_t* surface = surfaceOf(png);
    std::string library;
    // Cairo hands over the PNG in pieces through the callback, so each piece is appended to the
    // string passed as the closure. The surface must stay alive until this call returns and is
    // released right after it.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &library);
    cairo_surface_destroy(surface);
    ASSERT_FALSE(library.empty());
    // Multiplying before dividing keeps the tenth in whole numbers: 100000 bytes from the library
    // allow 110000 here.
    EXPECT_LE(png.size(), library.size() * 11 / 10);
}

// The PNG packed for speed shows the very pixels of the one packed small, odd sizes included.
TEST_F(OutputTest, AFastPackedPngHasThePixelsOfTheSmallOne)
{
    threePages();
    engine.putcell(2, 1, Variant("Fish & chips"));
    const PageList page = ChartLayout(doc()).page(1);
    // On a page of 11 by 8.5 inches, 37 gives 407 by 314.5 pixels and 150.5 gives 1655.5 by
    // 1279.25, so odd widths and rounding both occur.
    for (const double dpi : {96.0, 37.0, 150.5}) {
        SCOPED_TRACE(dpi);
        const std::string small = paintPng(page, dpi);
        const std::string fast = paintPng(page, dpi, 8000, PngPacking::fast);
        EXPECT_EQ(pixelsOf(fast), pixelsOf(small));
        // Two empty strings would compare equal, so the comparison above proves something only if
        // there are pixels.
        EXPECT_FALSE(pixelsOf(fast).empty());
    }
}

// A picture packed fast clips the schedule's items only where they reach its edges: bars and
// symbols before, across and after the window are cut where they are when clipped whole, and
// nothing of them reaches past the schedule.
TEST_F(OutputTest, AFastPictureClipsTheScheduleAsTheSmallOneDoes)
{
    smallChart(4);
    for (int line = 1; line <= 4; ++line) {
        engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
        engine.AddSymbol(line, Variant("02/2" + std::to_string(line) + "/2025"), 3, 2, 2, 0, 0, 0, 0, 0,
                         "before the window", "", "", "");
        engine.AddSymbol(line, Variant("03/0" + std::to_string(line) + "/2025"), 4, 0, 0, 0, 0, 0, 0, 0,
                         "at its start", "", "", "");
        engine.AddSymbol(line, Variant("04/0" + std::to_string(line) + "/2025"), 4);
    }
    const PageList page = ChartLayout(doc()).page(1);
    ASSERT_TRUE(page.clip.has_value());
    constexpr double dpi = 150;
    const std::string small = pixelsOf(paintPng(page, dpi));
    const std::string fast = pixelsOf(paintPng(page, dpi, 8000, PngPacking::fast));
    ASSERT_EQ(fast.size(), small.size());
    ASSERT_FALSE(fast.empty());
    // The width has to be rounded to the painter's own pixel count, because the loop below turns
    // byte positions into rows and columns with it. One pixel off would shift every row further.
    const size_t width = static_cast<size_t>(std::lround(drawableInches(page.width) * dpi));
    const Box& clip = *page.clip;
    // Three pixels, 0.02 inch at this resolution, are allowed around the clip for antialiased
    // edges.
    const double near = 3 / dpi;
    size_t differing = 0;
    for (size_t at = 0; at < fast.size(); ++at) {
        if (fast[at] == small[at]) continue;
        ++differing;
        // Each pixel takes four bytes. In a picture 1650 pixels wide, byte 6604 belongs to pixel
        // 1651, which is column 1 of row 1, and dividing by the resolution gives inches to compare
        // with the clip.
        const double x = static_cast<double>(at / 4 % width) / dpi,
                     y = static_cast<double>(at / 4 / width) / dpi;
        const bool inside =
            x > clip.x - near && x < clip.right() + near && y > clip.y - near && y < clip.bottom() + near;
        EXPECT_TRUE(inside) << "at " << x << ", " << y;
    }
    // Antialiasing where the clip's edge or a band's crosses an edge of a shape, no more.
    EXPECT_LT(differing, fast.size() / 2000);
}

// A page too large for a drawing's numbers is refused with a message, on the clipboard as soon
// as it is copied; its bitmap is still made, scaled down.
TEST_F(OutputTest, APageTooLargeToDrawIsRefusedNotDrawn)
{
    struct Case {
        double width;
        bool bitmap; // a bitmap of it is made
    };
    // The second width is close to the largest double, so multiplying it by 72 already overflows
    // to infinity. A bitmap is asked for only at the first width.
    for (const Case c : {Case{1e6, true}, Case{1e308, false}}) {
        SCOPED_TRACE(c.width);
        threePages();
        engine.setpagesize(c.width, 8.5);
        // Both attempts must throw in the call itself. The clipboard's picture is normally drawn
        // later, when it is taken, and by then the user's copy command could no longer report the
        // refusal.
        for (const auto& attempt : std::vector<std::function<void()>>{
                 [&] { renderPagePicture(doc(), 1, "svg"); }, [&] { clipboardPagePicture(doc(), 1); }}) {
            try {
                attempt();
                ADD_FAILURE() << "drawn";
            } catch (const common::AppError& error) {
                EXPECT_NE(error.description.find("larger than a drawing can be"), std::string::npos)
                    << error.description;
            }
        }
        if (c.bitmap) {
            EXPECT_NO_THROW(renderPagePicture(doc(), 1, "png"));
        }
    }
}

TEST_F(OutputTest, TheClipboardBitmapIsPrintQualityUpToAPictureBoxsSize)
{
    struct Case {
        double w, h;
        bool printQuality;
    };
    for (const Case size :
         {Case{11, 8.5, true}, Case{17, 11, true}, Case{22, 27, false}, Case{46.46, 33.11, false}}) {
        SCOPED_TRACE(size.w);
        threePages();
        engine.setpagesize(size.w, size.h);
        // The clipboard holds a picture still to be drawn, and drawnPicture makes the bitmap that
        // is measured here.
        const auto [w, h] = pngSize(platform::drawnPicture(clipboardPagePicture(doc(), 1)).png);
        EXPECT_NEAR(static_cast<double>(w) / static_cast<double>(h), size.w / size.h, 0.01);
        // Rounding each side to whole pixels can lift the product slightly above the limit, hence
        // the allowance of a thousandth.
        EXPECT_LE(static_cast<double>(w) * static_cast<double>(h), kMaxPicturePixels * 1.001);
        if (size.printQuality) {
            EXPECT_NEAR(static_cast<double>(w), size.w * kPrintDpi, 1);
        }
    }
}

TEST_F(OutputTest, UnknownPictureFormatFails)
{
    threePages();
    EXPECT_THROW(renderPagePicture(doc(), 1, "bmp"), common::AppError);
}

TEST_F(OutputTest, BitmapsOfToolboxItemsHaveTheirSizes)
{
    threePages();
    EXPECT_EQ(pngSize(symbolBitmapPng(doc(), 7, 16)), (std::pair<long, long>{16, 16}));
    EXPECT_EQ(pngSize(symbolBitmapPng(doc(), 99, 32)), (std::pair<long, long>{32, 32})); // unset item
    EXPECT_EQ(pngSize(connectorBitmapPng(doc(), 2)), (std::pair<long, long>{48, 16}));
}

} // namespace
} // namespace render_test

namespace {

using platform::drayline::render::PageList;
using platform::drayline::render::PageQueue;

TEST(PageQueue, PagesLaidOutAheadComeInOrderAndAFailureReachesThePainter)
{
    for (const int workers : {0, 1, 3}) {
        SCOPED_TRACE(workers);
        // The counters are declared before the queue and so are destroyed after it. The layout
        // function holds references to them and may still be running on a worker while the queue
        // is being taken down.
        std::atomic<int> busiest{0}, running{0};
        PageQueue<PageList> queue(
            40,
            [&](int page) {
                busiest = std::max(busiest.load(), ++running);
                if (page == 37) {
                    // The count must go down on this way out as well. Otherwise pages 38 to 40,
                    // which other workers may lay out ahead, would be counted one too high and
                    // could break the limit checked at the end.
                    --running;
                    throw std::runtime_error("page 37");
                }
                PageList list;
                list.width = page; // tells the pages apart
                --running;
                return list;
            },
            workers);
        // Pages are taken in ascending order and the loop stops short of the failing one. Pages 38
        // to 40 are never taken, so the queue must also end cleanly with pages left over.
        for (int page = 1; page < 37; ++page)
            EXPECT_EQ(queue.take(page).width, page);
        // The error may have been thrown on a worker well before this page is asked for. It has to
        // be kept and thrown again here, in the thread that takes the page.
        EXPECT_THROW(queue.take(37), std::runtime_error);
        // With no workers the limit is one and not zero, as the pages still have to be laid out
        // somewhere, one at a time.
        EXPECT_LE(busiest.load(), std::max(1, workers));
    }
}

} // namespace
