// One page drawn from a chart read for that page alone: its lines built, every other line only
// sketched. Each page must be the page the whole chart draws, whatever on the other pages decides
// how it looks (the pages' cuts, the time window, the largest symbol, a summary bar, a shaded
// line beside it, a link).
#include "../../common/testfiles.h"
#include "chart.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/lineindex.h"
#include "platform/drayline/onepage.h"
#include "platform/drayline/pictures.h"

#include "common/errors.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace render_test {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder()
{
    return testfiles::testFolder("drayline-pagealone");
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets whose values run from long before every line's date to long after it, graphed in part: a
// page reads only the sets a shown graph names (one included by another case of its name), among
// sets of the same name and sets no drawn graph names. The last, `last`, is graphed over the lines.
void someSetsGraphed(platform::DraylineObject& e, const std::string& last)
{
    e.setvaluesetdatealignment("weekly");
    const std::string names[] = {"Cost", "PV", "Hidden", "EV", "pv", last};
    for (int slot = 1; slot <= 6; ++slot) {
        const std::string& name = names[slot - 1];
        e.Setvaluesetname(slot, name);
        e.setvaluesetproperty(Variant(slot), "LineColor", Variant(slot * 0x203040L));
        for (const int year : {2024, 2025, 2026})
            for (int month = 1; month <= 12; ++month)
                e.SetglobalValueSetValue(name, Variant(std::to_string(month) + "/3/" + std::to_string(year)),
                                         slot * 100 + month * 7 + (year - 2024) * 50);
    }
    e.setdatagraphproperty(1, "Height", Variant(1));
    e.setdatagraphproperty(1, "IncludeValueSet", Variant(" ev"));
    e.setdatagraphproperty(1, "IncludeValueSet", Variant("PV"));
    e.setdatagraphproperty(2, "Height", Variant(0.5));
    e.setdatagraphproperty(2, "PlotInScheduleArea", Variant("on"));
    e.setdatagraphproperty(2, "linebar", Variant("bar"));
    e.setdatagraphproperty(2, "IncludeValueSet", Variant(last));
    e.setdatagraphproperty(3, "IncludeValueSet", Variant("Hidden")); // of no height: not drawn
    e.setdatagraphproperty(3, "IncludeValueSet", Variant("Cost"));
    e.setdatagraphproperty(1, "IncludeValueSet", Variant("Cost"));
}

class PageAloneTest : public ChartTest {
  protected:
    // 30 lines, 4 to a page: phases of five tasks, each task a bar, neighbours linked (some links
    // across a page's edge), the lines either side of the edge between pages 2 and 3 shaded.
    void thirtyLines(bool window = true)
    {
        engine.setpagesize(11, 8.5);
        engine.setlinesperpage(4);
        if (window) engine.setstartandenddates(Variant("03/01/2025"), Variant("04/30/2025"));
        for (int c = 3; c <= 20; ++c)
            engine.setcolumnwidth(c, 0);
        engine.setcolumnwidth(1, 2);
        engine.setcolumnwidth(2, 1);
        engine.SetShowLinks("on");
        for (int line = 1; line <= 30; ++line) {
            const bool phase = line % 6 == 1;
            engine.putcell(line, 1, Variant((phase ? "Phase " : "Task ") + std::to_string(line)));
            engine.putcell(line, 2, Variant(" " + std::to_string(line * 3)));
            engine.setoutlinelevel(line, phase ? 1 : 2);
            if (phase) continue;
            const int day = line;
            engine.AddSymbol(line, Variant("03/" + std::to_string(day) + "/2025"), 3, 2, 2);
            engine.AddSymbol(line, Variant("03/" + std::to_string(day + 1) + "/2025"), 4);
            if (line % 6 != 0) {
                engine.setsymbolproperty(line, 2, "VerticalConnectionLineIndex", Variant(line + 1),
                                         Variant(1));
                engine.setsymbolproperty(line, 2, "VerticalConnectionSymbolIndex", Variant(1), Variant(1));
            }
        }
        engine.settasklineshade(8, 1, 0xCCFFCC);
        engine.settasklineshade(9, 1, 0xFFCCCC);
    }

    // Page `page` of the chart saved at `file`, as "svg" or "png", read whole and read for the page
    // (through the chart's index when the chart is of `indexedFrom` bytes or more).
    void expectSamePage(const fs::path& file, int page, const std::string& format,
                        std::uintmax_t indexedFrom = kIndexedChartBytes)
    {
        SCOPED_TRACE("page " + std::to_string(page) + " as " + format);
        const ChartDocument whole = loadDocument(file.string());
        const PartialChart part = loadPage(file.string(), page, indexedFrom);
        EXPECT_LT(part.doc.lines.size(), whole.lines.size());
        if (format == "pdf") {
            const fs::path fromWhole = file.parent_path() / "whole.pdf",
                           fromPart = file.parent_path() / "part.pdf";
            writePdfPage(whole, page, fromWhole.string());
            writePdfPage(part, page, fromPart.string());
            EXPECT_TRUE(bytesOf(fromWhole) == bytesOf(fromPart));
            return;
        }
        EXPECT_TRUE(renderPagePicture(whole, page, format) == renderPagePicture(part, page, format));
    }
};

TEST_F(PageAloneTest, EveryPageDrawnFromItsOwnLinesIsThePageOfTheWholeChart)
{
    struct Case {
        const char* what;
        bool window;
        std::function<void(platform::DraylineObject&)> change;
    };
    const Case cases[] = {
        {"pages of four lines, links and shades across their edges", true, [](auto&) {}},
        {"pages cut by lines of their own heights, some rolled up", true,
         [](platform::DraylineObject& e) {
             e.settasklineheight(3, 0.2);
             e.settasklineheight(11, 2.5);
             e.settasklineheight(29, 1.5);
             e.setoutlinelevel(16, 3);
             e.setoutlinelevel(17, 3);
             e.RollUpTaskLines(2);
         }},
        {"a window the symbols set, the latest on the last page", false,
         [](platform::DraylineObject& e) { e.AddSymbol(30, Variant("06/30/2025"), 7); }},
        {"the largest symbol on the last page", true,
         [](platform::DraylineObject& e) {
             e.setsymbolproperty(30, 1, "SymbolSize", Variant(4), Variant());
         }},
        {"the widest symbol a baseline's on a tall line, a larger factor on a line rolled up", true,
         [](platform::DraylineObject& e) {
             e.settoolboxsymbolproperty(11, "Usage", Variant("baseline"));
             e.AddSymbol(26, Variant("03/27/2025"), 11);
             const long added = e.getnumberofsymbolsinline(26).toLong();
             e.setsymbolproperty(26, added, "SymbolSize", Variant(3.5), Variant());
             e.settasklineheight(26, 1.5);
             e.setsymbolproperty(29, 1, "SymbolSize", Variant(6), Variant());
             e.setoutlinelevel(29, 3);
             e.RollUpTaskLines(1);
         }},
        {"summary bars the chart draws over the lines of later pages", true,
         [](platform::DraylineObject& e) {
             e.setoutlinelevel(2, 1);
             e.SetSummaryBarDisplay(2);
         }},
        {"graphs of some of the chart's sets, their values far from the pages' lines", true,
         [](platform::DraylineObject& e) { someSetsGraphed(e, "Work"); }},
        {"the same with a set's name the chart file writes with escapes", true,
         [](platform::DraylineObject& e) { someSetsGraphed(e, "Work \"A\""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        thirtyLines(c.window);
        c.change(engine);
        const fs::path file = freshFolder() / "chart.dya";
        saveDocument(doc(), file.string(), false);
        const int pages = pageCount(doc());
        ASSERT_GE(pages, 3);
        for (const int page : {1, pages / 2 + 1, pages})
            for (const char* format : {"svg", "png", "pdf"})
                expectSamePage(file, page, format);
        // Indexed: the first page read writes the index, every later one takes its sketch from it.
        for (const int page : {1, pages / 2 + 1, pages})
            for (const char* format : {"svg", "png", "pdf"})
                expectSamePage(file, page, format, 0);
        EXPECT_TRUE(fs::is_regular_file(lineIndexPath(file.string())));
    }
}

std::string indexedPage(const fs::path& file, int page)
{
    return renderPagePicture(loadPage(file.string(), page, 0), page, "svg");
}

std::string wholePage(const fs::path& file, int page)
{
    return renderPagePicture(loadDocument(file.string()), page, "svg");
}

TEST_F(PageAloneTest, AnIndexIsTakenOnlyForTheChartItWasMadeOf)
{
    // No window of its own: the latest symbol, on the last page, sets the time scale of every page.
    thirtyLines(false);
    const fs::path folder = freshFolder();
    const fs::path file = folder / "chart.dya", index = lineIndexPath(file.string());
    saveDocument(doc(), file.string(), false);
    const int last = pageCount(doc());
    const std::string before = wholePage(file, 1);
    EXPECT_EQ(indexedPage(file, 1), before);
    ASSERT_TRUE(fs::is_regular_file(index));
    const std::string oldIndex = bytesOf(index);

    // The last symbol moved two months on, in as many bytes, and the chart's time set back to what
    // its index was made at: only the chart's bytes tell the index is stale.
    std::string text = bytesOf(file);
    const std::string latest = "\"when\":\"2025-03-31T00:00\"";
    const size_t at = text.rfind(latest);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, latest.size(), "\"when\":\"2025-05-31T00:00\"");
    const auto written = fs::last_write_time(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(file, written);
    ASSERT_NE(wholePage(file, 1), before);
    for (const int page : {1, last}) {
        SCOPED_TRACE("page " + std::to_string(page) + " of the changed chart");
        EXPECT_EQ(indexedPage(file, page), wholePage(file, page));
    }
    const std::string newIndex = bytesOf(index);
    EXPECT_TRUE(newIndex != oldIndex);

    // Taken as it is while it is the chart's: not written again.
    const auto indexWritten = fs::last_write_time(index) - std::chrono::hours(1);
    fs::last_write_time(index, indexWritten);
    EXPECT_EQ(indexedPage(file, last), wholePage(file, last));
    EXPECT_EQ(fs::last_write_time(index), indexWritten);

    // Whatever else stands under the index's name is never taken, and a file is made whole again.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"the old chart's index", oldIndex},
        {"an index cut short (a run stopped while writing it)", newIndex.substr(0, newIndex.size() / 2)},
        {"an index with a byte changed",
         newIndex.substr(0, newIndex.size() - 3) + "\x7f" + newIndex.substr(newIndex.size() - 2)},
        {"an index whose header says its chart's lines end a byte later",
         [&] {
             std::string bytes = newIndex;
             std::uint64_t linesEnd = 0;
             std::memcpy(&linesEnd, bytes.data() + 56, sizeof linesEnd);
             ++linesEnd;
             std::memcpy(bytes.data() + 56, &linesEnd, sizeof linesEnd);
             return bytes;
         }()},
        {"an empty file", ""},
        {"a file of text", "lines 1 to 30\n"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        std::ofstream(index, std::ios::binary | std::ios::trunc) << d.bytes;
        for (const int page : {1, last})
            EXPECT_EQ(indexedPage(file, page), wholePage(file, page));
        EXPECT_TRUE(bytesOf(index) == newIndex);
    }

    // A link under the index's name is neither written through nor replaced; nor is a folder.
    fs::remove(index);
    std::ofstream(folder / "notes.txt") << "keep me";
    fs::create_symlink(folder / "notes.txt", index);
    EXPECT_EQ(indexedPage(file, last), wholePage(file, last));
    EXPECT_TRUE(fs::is_symlink(index));
    EXPECT_EQ(bytesOf(folder / "notes.txt"), "keep me");
    fs::remove(index);
    fs::create_directory(index);
    EXPECT_EQ(indexedPage(file, last), wholePage(file, last));
    EXPECT_TRUE(fs::is_directory(index));
}

// A chart large enough to keep an index has it from its save: the first page drawn of it reads as
// few lines as any later one, and the index is the one the first page drawn would have made.
TEST_F(PageAloneTest, ALargeChartIsSavedWithItsIndex)
{
    thirtyLines(false);
    ChartDocument large = doc();
    while (large.lines.size() < 20000) {
        const LineList copy = large.lines;
        large.lines.insert(large.lines.end(), copy.begin(), copy.end());
    }
    large.lines.back().symbols.front().when = common::makeDate(2025, 6, 30);
    const fs::path folder = freshFolder();
    const fs::path file = folder / "chart.dya", index = lineIndexPath(file.string());
    saveDocument(large, file.string(), false);
    ASSERT_GE(fs::file_size(file), kIndexedChartBytes);
    ASSERT_TRUE(fs::is_regular_file(index));
    const std::string saved = bytesOf(index);
    const auto written = fs::last_write_time(index) - std::chrono::hours(1);
    fs::last_write_time(index, written);
    const int last = pageCount(large);
    for (const int page : {1, last}) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(renderPagePicture(loadPage(file.string(), page), page, "svg"), wholePage(file, page));
    }
    EXPECT_EQ(fs::last_write_time(index), written); // taken as the chart's, not made again
    fs::remove(index);
    (void)loadPage(file.string(), 1);
    EXPECT_TRUE(bytesOf(index) == saved);

    // A small chart keeps none: it is sketched in less time than an index takes.
    const fs::path small = folder / "small.dya";
    saveDocument(doc(), small.string(), false);
    EXPECT_FALSE(fs::exists(lineIndexPath(small.string())));
}

TEST_F(PageAloneTest, AChartThatCannotBeReadIsRefusedAsWhenReadWhole)
{
    thirtyLines();
    const fs::path file = freshFolder() / "chart.dya";
    saveDocument(doc(), file.string(), false);
    const std::string good = bytesOf(file);
    // A damage on page 1 itself, and one on a later page in what decides the pages.
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } damages[] = {
        {"a cell of page 1 that is no text", "\"text\":\"Task 2\"", "\"text\":2"},
        {"a line of a later page whose height is no number", "\"outline\":2",
         "\"height\":\"tall\",\"outline\":2"},
        {"a symbol of a later page without its date", "\"when\":\"2025-03-23T00:00\"", "\"tag\":\"\""},
        {"no chart at all", "{", "["},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string text = good;
        size_t at = text.find(damage.from);
        if (std::string(damage.what).find("height") != std::string::npos)
            for (int skip = 0; skip < 17 && at != std::string::npos; ++skip)
                at = text.find(damage.from, at + 1);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(damage.from).size(), damage.to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        std::string whole, part;
        try {
            loadDocument(file.string());
        } catch (const common::AppError& e) {
            whole = e.description;
        }
        try {
            loadPage(file.string(), 1);
        } catch (const common::AppError& e) {
            part = e.description;
        }
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(part, whole);
    }
}

} // namespace
} // namespace render_test
