#pragma once
// What the wizard's pages hand to the build when the planner changes nothing on them, for a
// build of the same chart type that shows no page.

struct Program;

namespace wizard {

// For a type that the first page lists (the others keep their template as it is), with the type's
// template open in the builder's chart (the wizard's chart on that road): the
// template's page size and columns, the layout page's choices as it opens, and, on a road that
// shows the symbol text page, the plan's title and subject as the chart's title lines.
void takeuntouchedpages(Program& p);

} // namespace wizard
