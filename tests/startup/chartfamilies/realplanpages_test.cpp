// What a planner reads off the pages of every chart type built the way `drayline new` builds it,
// on the real plans that carry the data a fault needs to show: the display list says what is
// drawn where, so a light missing from it is missing on paper.
//  - On plans in pounds with costs, a stoplight cell draws a light (or a tick), never a figure:
//    its value is a code, not money.
//  - On plans with codes in Text1, the symbols the coded charts put on a code row for its tasks
//    are labelled: a row of bare symbols says nothing of which task is which.
#include "everytype.h"
#include "familyroad.h"

#include "platform/drayline/render/pagelayout.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

namespace render = platform::drayline::render;

using everytype::ChartType;

std::vector<std::string> sharedplans(std::initializer_list<const char*> names)
{
    std::vector<std::string> out;
    for (const char* name : names)
        if (auto plan = familyroad::sharedplan(name)) out.push_back(*plan);
    return out;
}

// Plans in pounds whose tasks have costs: planned costs only, planned and actual costs, and
// baseline costs.
std::vector<std::string> poundplans()
{
    return sharedplans({"legacy-sample.xml", "mspdiassignmentfields.xml", "task-baselines-2019.xml"});
}

// Plans with codes in Text1: one in dollars of six outline levels, one in pounds; and the coded
// fixture, whose codes fill several rows.
std::vector<std::string> codedplans()
{
    auto out = sharedplans({"workplan-01145024.xml", "task-text-2019.xml"});
    out.push_back(std::string(PRW_TEST_DATA) + "/chartfamilies/coded-tasks.xml");
    return out;
}

bool figure(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) ||
           text.find("\xc2\xa3") != std::string::npos || text.find('$') != std::string::npos;
}

class StoplightCells : public ::testing::TestWithParam<ChartType> {};

TEST_P(StoplightCells, DrawALightAndNoFigureOnPlansInPounds)
{
    const ChartType& type = GetParam();
    for (const std::string& plan : poundplans()) {
        SCOPED_TRACE(type.key + " of " + plan);
        buildtest::Harness h;
        familyroad::build(h, type.key, plan, type.category);
        const auto& doc = h.document();
        const render::ChartLayout layout(doc);
        std::vector<render::Box> lights;
        for (int column = 1; column <= static_cast<int>(doc.columns.size()); ++column)
            if (common::keyOf(doc.columns[static_cast<size_t>(column - 1)].smart) == "stoplight")
                if (auto box = layout.columnBox(column)) lights.push_back(*box);
        if (lights.empty()) continue;
        auto within = [&](double x) {
            return std::any_of(lights.begin(), lights.end(),
                               [&](const render::Box& box) { return x >= box.x && x < box.right(); });
        };
        for (int page = 1; page <= layout.pages(); ++page)
            for (const render::Item& item : layout.page(page).items) {
                if (item.role != render::Role::Cell) continue;
                if (const auto* run = std::get_if<render::TextRun>(&item.shape))
                    if (within(run->box.x) && figure(run->text))
                        ADD_FAILURE() << "page " << page << ", line " << item.line
                                      << ": the stoplight cell reads \"" << run->text << "\"";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChartType, StoplightCells, ::testing::ValuesIn(everytype::all()),
                         [](const ::testing::TestParamInfo<ChartType>& info) {
                             return everytype::nameOf(info);
                         });

// The coded charts whose rows are codes and whose symbols are the tasks that carry them.
std::vector<ChartType> codedtypes()
{
    std::vector<ChartType> out;
    for (const auto& type : everytype::all())
        if (type.key.rfind("codedsymbols", 0) == 0 || type.key == "cdsywslps" || type.key == "coded")
            out.push_back(type);
    return out;
}

class CodedSymbols : public ::testing::TestWithParam<ChartType> {};

// Each task's symbols carry its label, and each code row shows labels on the page (where two
// would stand over each other the page draws one: a crowded row shows fewer than it holds).
TEST_P(CodedSymbols, EachTaskOnACodeRowIsLabelled)
{
    const ChartType& type = GetParam();
    for (const std::string& plan : codedplans()) {
        SCOPED_TRACE(type.key + " of " + plan);
        buildtest::Harness h;
        familyroad::build(h, type.key, plan, type.category);
        const auto& doc = h.document();
        for (size_t line = 0; line < doc.lines.size(); ++line)
            for (const auto& symbol : doc.lines[line].symbols)
                EXPECT_FALSE(common::trim(symbol.text[0]).empty())
                    << "line " << line + 1 << ": the symbol " << symbol.tag << " has no label";
        const render::ChartLayout layout(doc);
        for (int page = 1; page <= layout.pages(); ++page) {
            std::map<int, int> labels; // of each line that draws symbols
            for (const render::Item& item : layout.page(page).items) {
                if (item.role == render::Role::Symbol && item.symbol != 0) labels.try_emplace(item.line, 0);
                if (const auto* run = std::get_if<render::TextRun>(&item.shape);
                    run && item.role == render::Role::SymbolText && !common::trim(run->text).empty())
                    ++labels[item.line];
            }
            for (const auto& [line, count] : labels)
                EXPECT_GT(count, 0) << "page " << page << ", line " << line << ": symbols and no label";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCodedType, CodedSymbols, ::testing::ValuesIn(codedtypes()),
                         [](const ::testing::TestParamInfo<ChartType>& info) {
                             return everytype::nameOf(info);
                         });

} // namespace
