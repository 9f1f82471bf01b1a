/*
 * Turns a template column tag into a display name through two start-up lists.
 */
#include "wizard/wizardservices.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"

namespace wizard {

std::string getprojectfield(Program& p, const std::string& columntag)
{
    if (columntag.empty()) return "none";
    const std::string key = common::keyOf(columntag);
    const auto& display = p.startup.enterprisefields;
    const auto& normalized = p.startup.normalizedfields;
    // The lists run in step from slot 1, slot 0 being skipped; the first empty key ends the
    // search.
    for (size_t slot = 1; slot < normalized.size() && slot < display.size(); ++slot) {
        if (normalized[slot].empty()) break;
        if (normalized[slot] == key) return display[slot];
    }
    return "none";
}

} // namespace wizard
