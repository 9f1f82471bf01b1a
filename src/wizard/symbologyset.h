#pragma once
// One symbology set: the shapes, patterns and colours it gives the toolbox items that the task
// charts draw with. Colours are RGB values, red + 256 * green + 65536 * blue.
#include <array>

namespace wizard {

struct SymbologySet {
    // Summary symbols 1 and 2 and their bar, connector 1
    int symbol1type = 1;
    int symbol2type = 1;
    int symbols12level = 0;
    long symbols12fill = 0;
    long symbols12outline = 0;
    int bar1type = 1;
    int bar1fillpattern = 1;
    int bar1linepattern = 1;
    long bar1fill = 0;
    long bar1outline = 0;
    // A task's start and finish, symbols 3 and 4 (also 13-16), and its bar, connector 2 (also 7, 8)
    int symbol3type = 1;
    int symbol4type = 1;
    int symbols34level = 0;
    long symbols34fill = 0;
    long symbols34outline = 0;
    int bar2type = 1;
    int bar2fillpattern = 1;
    int bar2linepattern = 1;
    long bar2fill = 0; // takes bar 1's fill whenever the set goes to the toolbox
    long bar2outline = 0;
    // Symbols 5 and 6 and connector 3
    int symbol5type = 1;
    int symbol6type = 1;
    int symbols56level = 0;
    long symbols56colour = 0;
    int bar3type = 1;
    int bar3fillpattern = 1;
    int bar3linepattern = 1;
    long bar3fill = 0;
    long bar3outline = 0;
    // Symbols 7 and 8
    int symbol7type = 1;
    int symbol8type = 1;
    // The baseline summary symbols 11 and 12 and connector 6
    int symbol11type = 1;
    int symbol12type = 1;
    long symbols1112fill = 0;
    int bar6type = 1;
    int bar6fillpattern = 1;
    int bar6linepattern = 1;
    long bar6fill = 0;
    long bar6outline = 0;
};

// Indexed by set number; only 1 to the set count are used.
using SymbologyTables = std::array<SymbologySet, 81>;

} // namespace wizard
