#pragma once
// The data-graph choices as the data-graph pages load them from the settings store: the value
// sets of both graphs, their cumulative flags, the kinds of graph and the overlay of graph 1.
struct Program;

namespace wizard {

// Reads "costtype1".."costtype6" (default "none"), "graphcum1".."graphcum6", "graph1type",
// "graph2type" and "DG1Overlay", and counts the value sets of each graph that are neither "none"
// nor shorter than 3 characters.
void loaddatagraphchoices(Program& p);
// The value sets as the data graph pages show them, at Finish; a road that never loaded the pages
// keeps the stored ones.
void takevaluesets(Program& p);

} // namespace wizard
