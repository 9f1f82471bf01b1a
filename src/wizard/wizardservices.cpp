#include "wizard/wizardservices.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"

namespace wizard {

// The symbology tables belong to the symbology pages, which are not built yet.
void initsymbolarrays(Program&) {}

void setuptoolboxsymbols(Program& p)
{
    auto& w = p.wizard;
    auto& chart = *p.builder.objdrayline;
    if (w.whichsymbology < 1 || w.whichsymbology > w.symbologysetcount) w.whichsymbology = 1;
    chart.SetToolboxVerticalConnectorProperty(1, "Type", common::Variant(1));
    chart.SetToolboxVerticalConnectorProperty(1, "color", common::Variant(16));
    chart.SetToolboxVerticalConnectorProperty(1, "Roundedcorners", common::Variant("on"));
    chart.setsummarysymbols(1, 1, 2);
    if (w.baselinesummarysymbols == 1) chart.setbaselinesummarysymbols(11, 6, 12);
    const char* fill = w.shadetoshowpercentcomplete == 1 ? "on" : "off";
    chart.setconnectorfilltostatus(fill);
    chart.setsymbolfilltostatus(fill);
}

std::string getprojectfield(Program& p, const std::string& columntag)
{
    if (columntag.empty()) return "none";
    const std::string key = common::keyOf(columntag);
    const auto& display = p.startup.enterprisefields;
    const auto& normalized = p.startup.normalizedfields;
    for (size_t slot = 1; slot < normalized.size() && slot < display.size(); ++slot) {
        if (normalized[slot].empty()) break;
        if (normalized[slot] == key) return display[slot];
    }
    return "none";
}


// No symbol bitmaps are written while the symbol pages are not built.
void getbitmapnames(Program&) {}
void KillTempFiles(Program& p)
{
    p.startup.tempfilesmade = false;
}

} // namespace wizard
