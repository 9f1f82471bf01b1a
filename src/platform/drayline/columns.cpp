// The 20 columns of the chart's table.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/text.h"

#include <algorithm>
#include <utility>

namespace platform::drayline {

// Columns count from 1, so column 1 is index 0. A number out of range gives null, which callers
// must test before use. This overload hands out a column to change and goes through doc(); the
// const one goes through reading().
Column* ChartEngine::columnAt(int column)
{
    if (column < 1 || column > kColumns) return nullptr;
    return &doc().columns[static_cast<size_t>(column - 1)];
}

const Column* ChartEngine::columnAt(int column) const
{
    if (column < 1 || column > kColumns) return nullptr;
    return &reading().columns[static_cast<size_t>(column - 1)];
}

// Each value is converted before it is assigned, so one that cannot be read raises an error and
// leaves the column as it was. A column out of range is ignored, and its value is then not checked
// at all.
void ChartEngine::setcolumnproperty(int column, const std::string& name, const Variant& value)
{
    Column* c = columnAt(column);
    if (!c) return;
    const std::string_view key = propertyKey(name);
    // Both spellings of a heading name lead to the same field, here and in getcolumnproperty; a
    // new name needs a branch in both methods, or it is kept in the extra bag.
    if (key == "columntag")
        c->tag = value.toText();
    else if (key == "columnheadingline1" || key == "headingline1")
        c->heading1 = value.toText();
    else if (key == "columnheadingline2" || key == "headingline2")
        c->heading2 = value.toText();
    else if (key == "width")
        c->width = std::max(0.0, numberOf(value, name));
    else if (key == "hidden")
        c->hidden = onOff(value);
    else if (key == "smartcolumn")
        c->smart = value.toText();
    else if (key == "indent")
        c->indent = numberOf(value, name);
    else if (key == "textalign")
        c->textAlign = wholeOf(value, name);
    else if (key == "fontsize")
        c->fontSize = wholeOf(value, name);
    else if (key == "fontstyle")
        c->fontStyle = wholeOf(value, name);
    else if (key == "numberdecimals")
        c->decimals = wholeOf(value, name);
    else if (key == "displaycolumnascurrency")
        c->currency = onOff(value);
    else
        c->extra.set(name, value);
}

Variant ChartEngine::getcolumnproperty(int column, const std::string& name)
{
    // This method is not const, so without as_const the call would pick the overload that goes
    // through doc() just to read.
    const Column* c = std::as_const(*this).columnAt(column);
    if (!c) return Variant(std::string());
    const std::string_view key = propertyKey(name);
    if (key == "columntag") return Variant(c->tag);
    if (key == "columnheadingline1" || key == "headingline1") return Variant(c->heading1);
    if (key == "columnheadingline2" || key == "headingline2") return Variant(c->heading2);
    if (key == "width") return numberVariant(c->width);
    if (key == "hidden") return Variant(c->hidden ? 1 : 0);
    // An empty field is answered as "none", so callers do not see an empty text here.
    if (key == "smartcolumn") return Variant(c->smart.empty() ? std::string("none") : c->smart);
    if (key == "indent") return numberVariant(c->indent);
    if (key == "textalign") return Variant(c->textAlign);
    if (key == "fontsize") return Variant(c->fontSize);
    if (key == "fontstyle") return Variant(c->fontStyle);
    if (key == "numberdecimals") return Variant(c->decimals);
    if (key == "displaycolumnascurrency") return Variant(c->currency ? 1 : 0);
    // Worked out from the lines at each call, not stored. The first cell with more than blanks
    // settles it as "Yes"; a chart without lines answers "No".
    if (key == "doescolumnhavedata") {
        // Within range, because columnAt has already turned away other numbers.
        const size_t index = static_cast<size_t>(column - 1);
        for (const auto& line : reading().lines)
            if (!common::trim(line.cells[index].text).empty()) return Variant("Yes");
        return Variant("No");
    }
    if (const Variant* stored = c->extra.find(name)) return *stored;
    return Variant(std::string());
}

// The view points into the column's own tag, so it must not be kept past a change of that tag. A
// column out of range gives an empty view, the same as an empty tag.
std::string_view ChartEngine::getcolumntag(int column)
{
    const Column* c = std::as_const(*this).columnAt(column);
    return c ? std::string_view(c->tag) : std::string_view();
}

void ChartEngine::setcalculationcolumnproperties(int column, const std::string& name, const Variant& value)
{
    // These settings have a bag apart from the extra one, so the same name can stand in both
    // without a clash.
    if (Column* c = columnAt(column)) c->calculation.set(name, value);
}

void ChartEngine::setcolumnwidth(int column, double inches)
{
    // A negative width becomes 0, by the same rule as the "width" property.
    if (Column* c = columnAt(column)) c->width = std::max(0.0, inches);
}

} // namespace platform::drayline
