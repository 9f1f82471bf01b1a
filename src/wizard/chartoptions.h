#pragma once
// What a chart type decides beyond its template: the wizard path and the options of the chart
// type, symbol text, final options and layout pages.
#include "wizard/columntemplates.h"

#include <string_view>

struct Program;

namespace wizard {

// Hides the three controls of the first page that only some chart types show.
void hidecertaincontrols(Program& p);
// The first page's earned-value alignment list (the periods the curves are read in), showing the
// alignment chosen.
void showevalignment(Program& p);
// The plan's resources into the first page's extra list, for the single-resource chart.
void listresources(Program& p);
// The wizard path and the per-type switches of the chart type in minortypestring.
void setchartoptions(Program& p);
// setchartoptions for the type as it stands, then the type in key form and its template file name.
void setsubcolumnsettings(Program& p);

// The scatter chart's lists on the first page: "Name" and the text fields, the symbols per row.
void setscatterchartfields(Program& p);

// The path a chart type key gets (the table's, else "standard"); exact comparison.
std::string_view wizardPathOf(std::string_view typeKey);

} // namespace wizard
