#include "wizard/datagraphchoices.h"

#include "common/text.h"
#include "program/program.h"
#include "startup/registry.h"
#include "wizard/datagraphpages.h"
#include "wizard/pages.h"
#include "wizard/workings.h"

#include <array>

namespace wizard {

void loaddatagraphchoices(Program& p)
{
    auto& w = p.wizard;
    auto setting = [&](const std::string& key, const char* byDefault) {
        return startup::getregistrysetting(p, key, byDefault).toText();
    };
    w.dg1overlay = common::valShort(setting("DG1Overlay", "0"));
    w.graph1type = common::lcase(setting("graph1type", "line"));
    w.graph2type = common::lcase(setting("graph2type", "line"));
    const std::array<std::string*, 6> names = {&w.costtype1, &w.costtype2, &w.costtype3,
                                               &w.costtype4, &w.costtype5, &w.costtype6};
    const std::array<int*, 6> cumulative = {&w.graphcum1, &w.graphcum2, &w.graphcum3,
                                            &w.graphcum4, &w.graphcum5, &w.graphcum6};
    w.graph1valuesets = 0;
    w.graph2valuesets = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        *names[i] = setting("costtype" + number, "none");
        *cumulative[i] = common::valShort(setting("graphcum" + number, "0"));
        if (*names[i] != "none" && common::charCount(*names[i]) >= 3)
            ++(i < 3 ? w.graph1valuesets : w.graph2valuesets);
    }
}

// The value sets as the data graph pages show them; a road that never loaded the pages keeps the
// stored ones, since loading the pages now would show their graphs in the chart being built.
void takevaluesets(Program& p)
{
    auto& w = p.wizard;
    std::array<std::string*, 6> names = {&w.costtype1, &w.costtype2, &w.costtype3,
                                         &w.costtype4, &w.costtype5, &w.costtype6};
    const auto& made = workings(p).datagraphsPage;
    const bool shown = made && made->loaded();
    // The pages' cumulative boxes and kinds of graph as they stand, whichever page Finish is on.
    if (shown) Datagraphs(p).savedgsettings();
    w.graph1valuesets = 0;
    w.graph2valuesets = 0;
    for (int i = 0; i < 6; ++i) {
        std::string& name = *names[static_cast<size_t>(i)];
        if (shown)
            name =
                i < 3 ? Datagraphs(p).valueSetList(i + 1).text() : DataGraph2(p).valueSetList(i - 2).text();
        else
            name = startup::getregistrysetting(p, "costtype" + std::to_string(i + 1), "none").toText();
        // The graphs hold what the lists hold now, not what they held when the pages loaded.
        if (common::lcase(common::trim(name)) != "none" && common::charCount(name) >= 3)
            ++(i < 3 ? w.graph1valuesets : w.graph2valuesets);
    }
    // The settings block saves the first two cumulative flags from the builder's copies.
    if (shown) {
        p.builder.graphcumulative1 = static_cast<short>(w.graphcum1);
        p.builder.graphcumulative2 = static_cast<short>(w.graphcum2);
    }
}

} // namespace wizard
