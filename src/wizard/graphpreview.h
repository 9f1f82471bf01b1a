#pragma once
// The data graphs of the wizard's preview: what Finish would put under the chart's lines.
struct Program;

namespace wizard {

// Puts the value sets chosen on both data graph pages onto the preview chart, styled as the build
// styles them and filled with the plan's time-phased values gathered into the preview's weeks (the
// preview's lines are samples, so the graph keeps the plan's shape and totals, not its dates). A
// graph without a chosen set is not shown, as the build shows none.
void previewdatagraphs(Program& p);

} // namespace wizard
