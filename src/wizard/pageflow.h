#pragma once
// The page flow: which page each page's Next, Back and Main open under each wizard path, and the
// page switch that carries the shared wizard position from page to page.
#include "platform/forms.h"
#include "wizard/wizardpage.h"

#include <cstdint>

struct Program;

namespace wizard {

// The page switch. Unless the mode is 2, hides the old page (when it is another page); shows the
// new one; with mode 1 the old page's place becomes the shared position and the new page moves
// there. Mode 2 shows a dialog where it stands, beside the page that opened it.
void showwizardform(Program& p, platform::forms::Form& show, platform::forms::Form& old, std::int16_t mode);
// The shared position := the first page's place; the column page moves to the second page's place.
void positionwizardform(Program& p, platform::forms::Form& first, platform::forms::Form& second);
// Opens the page that the flow table gives for the button on this page; a row "nothing" (or none)
// leaves the page shown.
void route(Program& p, platform::forms::Form& from, Button button);
// The form name of the page the button opens from there now, empty for none (what route opens).
std::string pageAfter(Program& p, const platform::forms::Form& from, Button button);

} // namespace wizard
