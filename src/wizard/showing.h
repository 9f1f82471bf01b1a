#pragma once
// What the rest of the program asks of the wizard's pages without naming one: whether one is shown,
// opening the first page, preparing and hiding the pages around a build, and the stored settings
// that two pages and a build without the wizard read alike. The page headers stay the wizard's own.
#include <string>

struct Program;

namespace wizard {

// Whether a page or dialog of the wizard is shown.
bool anyPageShown(Program& p);
// The first page's type list shows the text (a custom template's name, a type's display name).
void showtypeonfirstpage(Program& p, const std::string& text);
// Opens the wizard on its first page.
void showfirstpage(Program& p);
// The pages the start of a road that may show the wizard prepares before the settings are read:
// the layout page with its highlights on, whose Load loads the final options page and fills the
// coded pages' field lists.
void preparepages(Program& p);
// Hides every page and dialog that is loaded, before a build; none is made or loaded by it, since
// a page's Load at build time would change the chart being built.
void hidepages(Program& p);
// The coded symbol settings as the coded symbols page stored them (each key's default when it is
// missing); the page's load and a build without the wizard read them.
void loadcodedsymbolsettings(Program& p);
// The timeline settings as the page stored them, each key's default when it is missing (the plan's
// dates for the two dates); the page's load and a build without the wizard read them.
void loadtimelinesettings(Program& p);

} // namespace wizard
