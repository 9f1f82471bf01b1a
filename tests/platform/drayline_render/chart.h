#pragma once
// Small charts built through the engine's members, as the program builds them.
#include "platform/drayline/engine.h"
#include "platform/drayline/render/displaylist.h"
#include "platform/drayline/render/pagelayout.h"
#include "platform/scripted/desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace render_test {

using namespace platform::drayline;
using namespace platform::drayline::render;

class ChartTest : public ::testing::Test {
  protected:
    ChartTest() : chartEngine(desktop, "") {}

    // An 11 x 8.5 page, March 2025, columns 1 (2 in) and 2 (1 in) left, 11 (1 in) right.
    void smallChart(int linesPerPage = 4)
    {
        engine.setpagesize(11, 8.5);
        engine.setlinesperpage(linesPerPage);
        engine.setstartandenddates(Variant("03/01/2025"), Variant("03/31/2025"));
        for (int c = 1; c <= 20; ++c)
            engine.setcolumnwidth(c, 0);
        engine.setcolumnwidth(1, 2);
        engine.setcolumnwidth(2, 1);
        engine.setcolumnwidth(11, 1);
        engine.setcolumnproperty(1, "ColumnHeadingLine1", Variant("Task"));
    }

    const ChartDocument& doc() const { return chartEngine.document(); }
    // A chart as new: the document of a fresh engine.
    void clearChart() { chartEngine.document() = ChartDocument{}; }

    template <typename ShapeType>
    std::vector<ShapeType> shapes(const PageList& page, Role role, int line = -1) const
    {
        std::vector<ShapeType> found;
        for (const Item& item : page.items)
            if (item.role == role && (line < 0 || item.line == line))
                if (const auto* shape = std::get_if<ShapeType>(&item.shape)) found.push_back(*shape);
        return found;
    }

    std::vector<std::string> texts(const PageList& page, Role role, int line = -1) const
    {
        std::vector<std::string> found;
        for (const TextRun& run : shapes<TextRun>(page, role, line))
            found.push_back(run.text);
        return found;
    }

    platform::scripted::ScriptedDesktop desktop;
    ChartEngine chartEngine;
    platform::DraylineObject& engine = chartEngine; // the members as the program calls them
};

} // namespace render_test
