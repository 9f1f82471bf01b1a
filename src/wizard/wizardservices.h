#pragma once
// What the start-up, the hand-over and the builders call on the wizard.
#include "platform/forms.h"
#include "wizard/catalogue.h"
#include "wizard/optionalsymbols.h"
#include "wizard/pageflow.h"
#include "wizard/symbologysets.h"

#include <cstdint>
#include <string>

struct Program;

namespace wizard {

// Takes the chosen template's column tags into the column fields, keeping the user's choices.
void getsettemplatesettings(Program& p, std::int16_t flag);
// The display name of a template column tag: "none" for an empty or unknown tag.
std::string getprojectfield(Program& p, const std::string& columntag);

// The first page's preview.
void ShowPreview3(Program& p);

} // namespace wizard
