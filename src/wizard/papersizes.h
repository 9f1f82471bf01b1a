#pragma once
// The paper sizes of the layout options page: the list entries and the texts of the two size boxes.
#include <span>

namespace wizard {

struct PaperSize {
    const char* name;
    const char* width;  // inches, as the width box shows it
    const char* height; // inches, as the height box shows it
};

// In list order. The sizes are the wizard's own ("Ansi C" 22 by 27, A2 at 43 cm, A0 at 118 cm):
// stored charts and users' habits rely on them.
std::span<const PaperSize> papersizes();

} // namespace wizard
