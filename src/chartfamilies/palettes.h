#pragma once
// The colour tables of the scatter chart and the colour-coded rollups, entries 0..20 as RGB
// values (red + 256 * green + 65536 * blue); entry 0 is black.
namespace chartfamilies {

// Child symbols and their texts of the scatter chart, by the child's place in its cycle.
long strongpalette(long entry);
// The connector of a task's bar, by the task's outline level (scatter) or by its turn (rollups).
long lightpalette(long entry);
// An entry past the tables' 20 wraps round to 1 (level 21 takes entry 1, 40 takes 20); below 1
// it is 0. The tables end at 20, and a deep outline or a large group would otherwise lose its
// task's bar or band.
long paletteentry(long entry);
// The colour, darkened as far as it takes to read as text on the ground colour (a contrast of
// 4.5 to 1); a colour that reads already is given back as it is.
long readableon(long colour, long ground);

} // namespace chartfamilies
