#pragma once
// What the start-up, the hand-over and the builders call on the wizard.
#include "platform/forms.h"
#include "wizard/catalogue.h"
#include "wizard/columntemplates.h"
#include "wizard/pageflow.h"
#include "wizard/preview.h"

#include <cstdint>
#include <string>

struct Program;

namespace wizard {

// Gives the toolbox symbols of every symbology set their defaults.
void initsymbolarrays(Program& p);
// The display name of a template column tag: "none" for an empty or unknown tag.
std::string getprojectfield(Program& p, const std::string& columntag);

// Gives the chart's toolbox the looks of the chosen symbology set. The symbology tables are not
// built yet: the toolbox symbols keep the template's looks and only the table-free settings are made.
void setuptoolboxsymbols(Program& p);

// The optional-symbols dialog's methods: the temporary symbol bitmaps.
void getbitmapnames(Program& p);
void KillTempFiles(Program& p);

} // namespace wizard
