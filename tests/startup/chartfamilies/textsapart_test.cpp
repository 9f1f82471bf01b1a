// Every chart type, built the way `drayline new` builds it, on the example plan and on real plans:
// on no page does a text stand over another one. The display list knows where each text is drawn,
// so two texts that overlap there overlap on paper.
#include "everytype.h"
#include "familyroad.h"

#include "builder/dispatch.h"
#include "platform/drayline/render/pagelayout.h"
#include "platform/drayline/render/textshaper.h"
#include "wizard/catalogue.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace render = platform::drayline::render;

using everytype::ChartType;

// The plans every type is built on: the example and, where the shared folder is there, one with
// baselines, one with times of day in its dates and one of more than a hundred tasks.
std::vector<std::string> plans()
{
    std::vector<std::string> out{familyroad::example()};
    for (const char* name : {"task-baselines-2019.xml", "mspditimephased.xml", "workplan-01145024.xml"})
        if (auto plan = familyroad::sharedplan(name)) out.push_back(*plan);
    return out;
}

// Where a text's letters stand: the painter's placement of the shaped text in its box, less the
// leading above and below the letters.
struct Inked {
    render::Box box;
    std::string text;
};

std::optional<Inked> inked(const render::TextRun& run)
{
    if (common::trim(run.text).empty() || run.box.w <= 0 || run.box.h <= 0 || run.points <= 0)
        return std::nullopt;
    auto shaped =
        run.shaped ? run.shaped : render::TextShaper::shared().shape(run.text, run.points, run.bold);
    const double width = std::min(shaped->width / render::kPointsPerInch, run.box.w);
    const double height = shaped->height / render::kPointsPerInch;
    double x = run.box.x;
    if (run.align == render::Align::Centre) x += (run.box.w - width) / 2;
    if (run.align == render::Align::Right) x += run.box.w - width;
    const double top = run.box.y + (run.box.h - height) / 2;
    const double leading = height * 0.12;
    return Inked{{x, top + leading, width, height - 2 * leading}, run.text};
}

bool overlap(const render::Box& a, const render::Box& b)
{
    constexpr double touch = 0.01; // a hundredth of an inch is letters touching, not overlapping
    return a.x + touch < b.right() && b.x + touch < a.right() && a.y + touch < b.bottom() &&
           b.y + touch < a.bottom();
}

// Every pair of texts of the page that overlap, described for the failure message.
std::vector<std::string> overlaps(const render::PageList& page)
{
    std::vector<Inked> texts;
    for (const render::Item& item : page.items) {
        const auto* run = std::get_if<render::TextRun>(&item.shape);
        auto ink = run ? inked(*run) : std::nullopt;
        if (!ink) continue;
        // The symbols' texts are drawn only within the schedule.
        if (item.role == render::Role::SymbolText && page.clip) {
            const render::Box& clip = *page.clip;
            const double x = std::max(ink->box.x, clip.x), y = std::max(ink->box.y, clip.y);
            const double right = std::min(ink->box.right(), clip.right());
            const double bottom = std::min(ink->box.bottom(), clip.bottom());
            if (right <= x || bottom <= y) continue;
            ink->box = {x, y, right - x, bottom - y};
        }
        texts.push_back(*ink);
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (overlap(texts[i].box, texts[j].box)) {
                std::ostringstream text;
                text << '"' << texts[i].text << "\" over \"" << texts[j].text << "\" at (" << texts[j].box.x
                     << ", " << texts[j].box.y << ")";
                out.push_back(text.str());
            }
    return out;
}

class TextsApart : public ::testing::TestWithParam<ChartType> {};

TEST_P(TextsApart, NoTextStandsOverAnotherOnAnyPage)
{
    const ChartType& type = GetParam();
    for (const std::string& plan : plans()) {
        SCOPED_TRACE(type.key + " of " + plan);
        buildtest::Harness h;
        familyroad::build(h, type.key, plan, type.category);
        const render::ChartLayout layout(h.document());
        for (int page = 1; page <= layout.pages(); ++page)
            for (const std::string& found : overlaps(layout.page(page)))
                ADD_FAILURE() << "page " << page << ": " << found;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChartType, TextsApart, ::testing::ValuesIn(everytype::all()),
                         [](const ::testing::TestParamInfo<ChartType>& info) {
                             return everytype::nameOf(info);
                         });

} // namespace
