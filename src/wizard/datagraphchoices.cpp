#include "wizard/datagraphchoices.h"

#include "common/text.h"
#include "program/program.h"
#include "startup/registry.h"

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

} // namespace wizard
