// The pictures and the PDF that the painter writes.
#include "chart.h"

#include "platform/drayline/factory.h"
#include "platform/drayline/pictures.h"
#include "platform/drayline/render/painter.h"

#include "common/errors.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace render_test {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::temp_directory_path() / "drayline-render-tests" / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Width and height from a PNG's header.
std::pair<long, long> pngSize(const std::string& png)
{
    EXPECT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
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
    const std::string command =
        tool + " " + options + " '" + file.string() + "'" + (tool == "pdftotext" ? " -" : "") + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

class OutputTest : public ChartTest {
  protected:
    void threePages()
    {
        smallChart(4);
        engine.settitle1("Site move");
        engine.SetDateHeading(1, "Monthly", 1);
        engine.SetDateHeading(2, "Daily", 1);
        for (int line = 1; line <= 10; ++line) {
            engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
            engine.AddSymbol(line, Variant("03/0" + std::to_string(line % 9 + 1) + "/2025"), 3, 2, 2);
            engine.AddSymbol(line, Variant("03/2" + std::to_string(line % 9) + "/2025"), 4);
        }
    }
};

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

TEST_F(OutputTest, KeptChartGetsThePdfOfItsPagesBesideIt)
{
    const fs::path folder = freshFolder();
    const fs::path chartFile = folder / "kept.dya";
    ::setenv("DRAYLINE_OUTPUT", chartFile.c_str(), 1);
    {
        EngineFactory factory(desktop, "");
        auto chart = factory.create("drayline");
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

TEST_F(OutputTest, ClipboardPictureIsTheCurrentPageAsPng)
{
    threePages();
    engine.setcurrentpage(2);
    engine.copymetafiletoclipboard();
    const auto picture = desktop.clipboardPicture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->format, "png");
    EXPECT_EQ(picture->bytes, renderPagePicture(doc(), 2, "png"));
    EXPECT_NE(picture->bytes, renderPagePicture(doc(), 1, "png"));
}

TEST_F(OutputTest, EveryTemplateDrawsItsPageAndItsToolbox)
{
    const fs::path folder = fs::path(DRAYLINE_SYSTEM_FOLDER) / "msp";
    ASSERT_TRUE(fs::is_directory(folder));
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".dya") continue;
        SCOPED_TRACE(entry.path().filename().string());
        clearChart();
        engine.loadfileastemplate(entry.path().string());
        engine.putcell(1, 1, Variant("Task"));
        engine.AddSymbol(1, Variant("03/05/2025"), 3, 2, 2);
        engine.AddSymbol(1, Variant("03/10/2025"), 4);
        const auto [w, h] = pngSize(renderPagePicture(doc(), 1, "png"));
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
    EXPECT_THROW(writePdf(doc(), (folder / "missing" / "chart.pdf").string()), common::AppError);
    EXPECT_TRUE(fs::is_empty(folder));

    // A file in the way of the new one keeps its contents when the rename cannot replace it.
    const fs::path blocked = folder / "blocked.pdf";
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(writePdf(doc(), blocked.string()), common::AppError);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "blocked.pdf") << "left behind: " << entry.path();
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
    PageList page;
    page.width = 400;
    page.height = 100;
    const auto [w, h] = pngSize(paintPng(page, kPngDpi, 2000));
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 500);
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
