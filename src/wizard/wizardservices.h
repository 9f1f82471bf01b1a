#pragma once
// What the start-up, the hand-over and the builders call on the wizard.
#include "platform/forms.h"
#include "wizard/catalogue.h"
#include "wizard/columntemplates.h"
#include "wizard/optionalsymbols.h"
#include "wizard/pageflow.h"
#include "wizard/preview.h"
#include "wizard/symbologysets.h"

#include <cstdint>
#include <string>

struct Program;

namespace wizard {

// The display name of a template column tag: "none" for an empty or unknown tag.
std::string getprojectfield(Program& p, const std::string& columntag);

} // namespace wizard
