// The symbol texts of Coded Symbols on a plan whose names are Thai or Japanese: each text's letters,
// as their glyphs are drawn (marks over and beside their letters, in the fallback typefaces), stand
// clear of every other text of the page, the dates beside them among them, and no text is cut to
// the ellipsis alone.
#include "../common/testfiles.h"
#include "bench/plangen.h"
#include "commandfiles.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/render/pagelayout.h"
#include "platform/drayline/render/textshaper.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::drayline;
using namespace platform::drayline::render;

// The plan with its tasks' names taken in turn from `names`.
std::string renamed(std::string plan, const std::vector<std::string>& names)
{
    size_t next = 0;
    for (size_t at = plan.find("<Name>", plan.find("<Tasks>")); at != std::string::npos;
         at = plan.find("<Name>", at + 6)) {
        const size_t end = plan.find("</Name>", at);
        plan.replace(at + 6, end - at - 6, names[next++ % names.size()]);
    }
    return plan;
}

// Where a text's glyphs put ink, in inches, placed as the page's drawing places them.
Box inkOfGlyphs(const TextRun& t)
{
    const auto own = t.shaped ? nullptr : TextShaper::shared().shape(t.text, t.points, t.bold);
    const ShapedText& shape = t.shaped ? *t.shaped : *own;
    const double bx = t.box.x * 72, by = t.box.y * 72, bw = t.box.w * 72, bh = t.box.h * 72;
    double x = bx;
    if (shape.width <= bw && t.align == Align::Centre) x = bx + (bw - shape.width) / 2;
    if (shape.width <= bw && t.align == Align::Right) x = bx + bw - shape.width;
    const double baseline = by + (bh - shape.height) / 2 + shape.baseline;
    double pen = x - shape.left, left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const ShapedRun& run : shape.runs)
        for (const ShapedGlyph& g : run.glyphs) {
            const cairo_glyph_t glyph{g.glyph, pen + g.dx, baseline + g.dy};
            cairo_text_extents_t e;
            cairo_scaled_font_glyph_extents(run.font, &glyph, 1, &e);
            if (e.width > 0 && e.height > 0) {
                left = std::min(left, glyph.x + e.x_bearing);
                right = std::max(right, glyph.x + e.x_bearing + e.width);
                top = std::min(top, glyph.y + e.y_bearing);
                bottom = std::max(bottom, glyph.y + e.y_bearing + e.height);
            }
            pen += g.advance;
        }
    if (right < left) return Box{t.box.x, t.box.y, 0, 0};
    return Box{left / 72, top / 72, (right - left) / 72, (bottom - top) / 72};
}

struct Ink {
    std::string text;
    Box box;
};

struct LabelInkTest : frontfiles::ScratchRunTest {
    LabelInkTest() : ScratchRunTest("prw-labelink") {}
};

TEST_F(LabelInkTest, NoSymbolTextOfCodedSymbolsInkStandsOverAnotherText)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Thai",
         {"ประชุมเรื่องงบประมาณ", "เลือกสถานที่ใหม่", "ลงนามสัญญาเช่า", "สั่งซื้อเฟอร์นิเจอร์", "ติดตั้งเครือข่าย", "บรรจุสำนักงาน",
          "ย้ายวันที่", "แกะและติดตั้ง", "เปิดสำนักงาน"}},
        {"Japanese", {"設計図面の確認", "基礎工事", "設計チーム", "電気配線工事の完了", "検査"}},
        {"Thai and Latin", {"สั่งซื้อเฟอร์นิเจอร์", "Order the furniture", "ติดตั้งเครือข่าย", "Wire the office"}},
    };
    for (const int tasks : {40, 400}) {
        const std::string plan = bench::generatePlan(tasks);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << tasks << " tasks");
            const fs::path own = folder / (std::to_string(tasks) + "-" + std::to_string(&c - cases));
            fs::create_directories(own);
            frontfiles::writeText(own / "plan.xml", renamed(plan, c.names));
            frontfiles::Runs runs;
            runs.start(own, "-q new plan.xml --type codedsymbols -o chart.dya");
            const frontfiles::Ended ended = runs.wait().front();
            ASSERT_EQ(ended.exitCode, 0) << ended.errors;
            const ChartDocument doc = loadDocument((own / "chart.dya").string());
            const ChartLayout layout(doc);
            size_t labels = 0;
            for (int page = 1; page <= layout.pages(); ++page) {
                std::vector<Ink> inks;
                for (const Item& item : layout.page(page).items)
                    if (const auto* run = std::get_if<TextRun>(&item.shape);
                        run && item.role == Role::SymbolText) {
                        inks.push_back(Ink{run->text, inkOfGlyphs(*run)});
                        // A text cut to the ellipsis alone says nothing.
                        EXPECT_NE(run->text, "\u2026") << "page " << page;
                    }
                labels += inks.size();
                for (size_t a = 0; a < inks.size(); ++a)
                    for (size_t b = a + 1; b < inks.size(); ++b) {
                        const Box& p = inks[a].box;
                        const Box& q = inks[b].box;
                        // Letters a hair apart touch: closer than the layout's touch they stand
                        // over each other.
                        const double t = 0.01;
                        EXPECT_FALSE(p.x + t < q.right() && q.x + t < p.right() && p.y + t < q.bottom() &&
                                     q.y + t < p.bottom())
                            << "page " << page << ": \"" << inks[a].text << "\" and \"" << inks[b].text
                            << "\"";
                    }
            }
            EXPECT_GT(labels, static_cast<size_t>(tasks) / 4);
        }
    }
}

} // namespace
