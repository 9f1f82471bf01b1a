#pragma once
// What the start-up and the hand-over call on the wizard. Of the pages only the controls that the
// start-up and the hand-over touch are built yet.
#include "platform/forms.h"

#include <cstdint>
#include <string>

struct Program;

namespace wizard {

// Gives the toolbox symbols of every symbology set their defaults.
void initsymbolarrays(Program& p);
// Shows the page modeless at the wizard's position; unless the mode is 2, hides the other page.
void showwizardform(Program& p, platform::forms::Form& show, platform::forms::Form& hide, std::int16_t mode);
// Takes the chosen template's column tags into the column fields, keeping the user's choices.
void getsettemplatesettings(Program& p, std::int16_t flag);
// The display name of a template column tag: "none" for an empty or unknown tag.
std::string getprojectfield(Program& p, const std::string& columntag);

// Gives the chart's toolbox the looks of the chosen symbology set. The symbology tables are not
// built yet: the toolbox symbols keep the template's looks and only the table-free settings are made.
void setuptoolboxsymbols(Program& p);

// The first page's methods.
void AddStringsToSubTypesList(Program& p);
void ShowPreview3(Program& p);
// The optional-symbols dialog's methods: the temporary symbol bitmaps.
void getbitmapnames(Program& p);
void KillTempFiles(Program& p);

} // namespace wizard
