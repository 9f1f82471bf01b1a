// The toolbox: the look of symbols, bars and dependency links, and the summary symbols.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/text.h"

namespace platform::drayline {

namespace {

// Toolbox items beyond these numbers do not exist.
constexpr int kMaxToolboxSymbol = 64;
// The horizontal and vertical connector setters share this limit but fill separate maps, so number
// 3 can have an entry in each.
constexpr int kMaxConnector = 64;

} // namespace

// The key from propertyKey(name) picks a branch, which converts the value to the kind its field
// needs. A name without a branch is kept unconverted in extra, where gettoolboxsymbolproperty
// finds it again. A new property with its own field needs a branch in both methods, or the getter
// will miss it.
void ChartEngine::settoolboxsymbolproperty(int toolboxSymbol, const std::string& name, const Variant& value)
{
    // Return before the subscript below, which adds an entry for a new number: 0 and 65 store
    // nothing, 1 and 64 are accepted.
    if (toolboxSymbol < 1 || toolboxSymbol > kMaxToolboxSymbol) return;
    ToolboxSymbol& t = doc().toolboxSymbols[toolboxSymbol];
    const std::string_view key = propertyKey(name);
    if (key == "type" || key == "shape")
        t.shape = wholeOf(value, name);
    else if (key == "fillcolor")
        t.fill = colourOf(value, name);
    else if (key == "outlinecolor")
        t.outline = colourOf(value, name);
    else if (key == "fillcolorafterstatus")
        t.fillAfterStatus = colourOf(value, name);
    else if (key == "verticallevel")
        t.verticalLevel = wholeOf(value, name);
    else if (key == "textposition")
        t.textPosition = wholeOf(value, name);
    else if (key == "dateposition")
        t.datePosition = wholeOf(value, name);
    else if (key == "textback")
        t.textBack = value.toText();
    else if (key == "dateback")
        t.dateBack = value.toText();
    else if (key == "special" || key == "usage")
        t.usage = common::lcase(common::trim(value.toText()));
    else if (key == "highlight")
        t.highlight = onOff(value);
    else if (key == "showshadow")
        t.shadow = onOff(value);
    else if (key == "shadowsize")
        t.shadowSize = wholeOf(value, name);
    else if (key == "shadowcolor")
        t.shadowColor = colourOf(value, name);
    else
        t.extra.set(name, value);
}

// Accepts the same aliases as the setter, so a value set as "shape" is also returned for "type".
// Colours come back as numbers and flags as 1 or 0.
Variant ChartEngine::gettoolboxsymbolproperty(int toolboxSymbol, const std::string& name, const Variant&)
{
    // Supplies the default values for a number that has no entry, so that a query never adds a
    // symbol to the document.
    static const ToolboxSymbol fresh;
    auto it = reading().toolboxSymbols.find(toolboxSymbol);
    const ToolboxSymbol& t = it == reading().toolboxSymbols.end() ? fresh : it->second;
    const std::string_view key = propertyKey(name);
    if (key == "type" || key == "shape") return Variant(t.shape);
    if (key == "fillcolor") return Variant(static_cast<long long>(t.fill));
    if (key == "outlinecolor") return Variant(static_cast<long long>(t.outline));
    if (key == "fillcolorafterstatus") return Variant(static_cast<long long>(t.fillAfterStatus));
    if (key == "verticallevel") return Variant(t.verticalLevel);
    if (key == "textposition") return Variant(t.textPosition);
    if (key == "dateposition") return Variant(t.datePosition);
    if (key == "textback") return Variant(t.textBack);
    if (key == "dateback") return Variant(t.dateBack);
    if (key == "special" || key == "usage") return Variant(t.usage);
    if (key == "highlight") return Variant(t.highlight ? 1 : 0);
    if (key == "showshadow") return Variant(t.shadow ? 1 : 0);
    if (key == "shadowsize") return Variant(t.shadowSize);
    if (key == "shadowcolor") return Variant(static_cast<long long>(t.shadowColor));
    // Searched by the caller's name, not by key, because the setter stored it that way; a name
    // never set gives an empty string.
    if (const Variant* stored = t.extra.find(name)) return *stored;
    return Variant(std::string());
}

// Follows the scheme of settoolboxsymbolproperty with its own keys: the colour after status is
// "afterstatusfillcolor" here but "fillcolorafterstatus" for symbols, and that second key would
// land in extra.
void ChartEngine::settoolboxHorizontalConnectorProperty(int connector, const std::string& name,
                                                        const Variant& value)
{
    if (connector < 1 || connector > kMaxConnector) return;
    ToolboxConnector& c = doc().toolboxConnectors[connector];
    const std::string_view key = propertyKey(name);
    if (key == "type")
        c.type = wholeOf(value, name);
    else if (key == "fillpattern")
        c.fillPattern = wholeOf(value, name);
    else if (key == "linepattern")
        c.linePattern = wholeOf(value, name);
    else if (key == "fillcolor")
        c.fill = colourOf(value, name);
    else if (key == "outlinecolor")
        c.outline = colourOf(value, name);
    else if (key == "afterstatusfillcolor")
        c.fillAfterStatus = colourOf(value, name);
    else
        c.extra.set(name, value);
}

// Writes to toolboxLinks, where only type, color and roundedcorners have fields of their own;
// other names go to extra.
void ChartEngine::SetToolboxVerticalConnectorProperty(int connector, const std::string& name,
                                                      const Variant& value)
{
    if (connector < 1 || connector > kMaxConnector) return;
    ToolboxLink& l = doc().toolboxLinks[connector];
    const std::string_view key = propertyKey(name);
    if (key == "type")
        l.type = wholeOf(value, name);
    else if (key == "color")
        l.color = colourOf(value, name);
    else if (key == "roundedcorners")
        l.roundedCorners = onOff(value);
    else
        l.extra.set(name, value);
}

void ChartEngine::settoolboxproperty(const std::string& name, const Variant& value)
{
    doc().toolboxProps.set(name, value);
}

void ChartEngine::setsummarysymbols(int startSymbol, int connector, int finishSymbol)
{
    // The braces fill start, connector and finish in that order. All three are plain ints, so
    // swapped arguments still compile. The numbers are not looked up in the toolbox, so the
    // symbols may be defined later.
    doc().summarySymbols = {startSymbol, connector, finishSymbol};
}

void ChartEngine::setbaselinesummarysymbols(int startSymbol, int connector, int finishSymbol)
{
    // Held apart from summarySymbols, so setting one trio leaves the other as it was.
    doc().baselineSummarySymbols = {startSymbol, connector, finishSymbol};
}

void ChartEngine::toolbox(const std::string& onOffText)
{
    // The text is wrapped in a Variant so that it goes through the same onOff conversion as the
    // symbol flags.
    doc().toolboxShown = onOff(Variant(onOffText));
}

void ChartEngine::SetShowLinks(const std::string& onOffText)
{
    doc().showLinks = onOff(Variant(onOffText));
}

void ChartEngine::setconnectorfilltostatus(const std::string& onOffText)
{
    doc().connectorFillToStatus = onOff(Variant(onOffText));
}

void ChartEngine::SetSummaryBarDisplay(int mode)
{
    // Unlike the switches around it, this is a number and is stored as given.
    doc().summaryBarDisplay = mode;
}

void ChartEngine::SetHideBaselineSummaryBar(const std::string& onOffText)
{
    doc().hideBaselineSummaryBar = onOff(Variant(onOffText));
}

} // namespace platform::drayline
