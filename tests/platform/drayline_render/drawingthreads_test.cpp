// Pictures drawn on several threads at once, as the slides of a deck are: cairo hands every
// thread the same fonts, and a thread that dropped the last hold of one while another took it up
// again made cairo abort now and then. Many small decks' pictures are drawn here side by side.
#include "chart.h"

#include "platform/drayline/pictures.h"
#include "platform/drayline/render/keptfonts.h"

#include <barrier>
#include <string>
#include <thread>
#include <vector>

namespace render_test {
namespace {

class DrawingThreads : public ChartTest {};

TEST_F(DrawingThreads, PicturesDrawnSideBySideShareTheirFontsSafely)
{
    // Small charts of texts of several sizes, bold and plain, and of letters of another typeface.
    std::vector<ChartDocument> charts;
    for (int n = 0; n < 4; ++n) {
        clearChart();
        smallChart(3);
        engine.settitle1("Deck " + std::to_string(n) + (n % 2 ? " \u4e2d\u6587" : ""));
        engine.setcolumnproperty(1, "ColumnHeadingLine1", Variant("Task " + std::to_string(n)));
        for (int line = 1; line <= 3; ++line) {
            engine.putcell(line, 1, Variant("Task " + std::to_string(line * (n + 1))));
            engine.AddSymbol(line, Variant("03/0" + std::to_string(line + n) + "/2025"), 3, 2, 2);
        }
        charts.push_back(doc());
    }
    constexpr int kThreads = 4;
    constexpr int kDecks = 300;
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    std::vector<long> drawn(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int deck = 0; deck < kDecks; ++deck) {
                // All start a deck together, each at the resolution of the others, so that their
                // painters take and drop the same fonts at the same moments.
                start.arrive_and_wait();
                const auto picture = clipboardPagePicture(charts[static_cast<size_t>((deck + t) % 4)], 1);
                const std::string png = picture.drawer->bitmap(12 + deck % 3);
                const std::string svg = picture.drawer->drawing();
                if (png.size() > 8 && svg.find("<text") != std::string::npos) ++drawn[static_cast<size_t>(t)];
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(drawn[static_cast<size_t>(t)], kDecks) << "thread " << t;
    // What is kept stays few: a font per typeface, size, weight and resolution, not per picture.
    EXPECT_LT(keptFontCount(), 200u);
}

} // namespace
} // namespace render_test
