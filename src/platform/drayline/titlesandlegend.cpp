// Titles, legend and fonts.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/text.h"

namespace platform::drayline {

namespace {

// Stores the chart's three titles, its legend entries and its text item fonts, and reads them
// back. Setters write through doc(), getters look up through reading(). The item setters drop
// numbers outside 1 to 100 before touching the document, so no entry arises for them. An absent
// legend item reads as an empty string, and an absent text item as the default font size.
constexpr int kMaxItem = 100; // legend and text items beyond this do not exist
constexpr double kDefaultFontSize = 10;

} // namespace

void ChartEngine::settitle1(const std::string& text)
{
    // The method names count titles from 1, the array from 0.
    doc().titles[0] = text;
}
void ChartEngine::settitle2(const std::string& text)
{
    doc().titles[1] = text;
}
void ChartEngine::settitle3(const std::string& text)
{
    doc().titles[2] = text;
}
Variant ChartEngine::gettitle1()
{
    return Variant(reading().titles[0]);
}
Variant ChartEngine::gettitle2()
{
    return Variant(reading().titles[1]);
}
Variant ChartEngine::gettitle3()
{
    return Variant(reading().titles[2]);
}

void ChartEngine::settitleproperty(const std::string& name, const Variant& value)
{
    doc().titleProps.set(name, value);
}

void ChartEngine::setlegendtext(int item, const std::string& text1, const std::string& text2)
{
    if (item < 1 || item > kMaxItem) return;
    doc().legend[item].text1 = text1;
    doc().legend[item].text2 = text2;
}

void ChartEngine::setlegendsymbology(int item, int a, int b, int c)
{
    if (item < 1 || item > kMaxItem) return;
    LegendItem& legend = doc().legend[item];
    legend.a = a;
    legend.b = b;
    legend.c = c;
}

void ChartEngine::SetLegendHeight(const Variant& inches)
{
    const double height = numberOf(inches, "legend height");
    // Zero and negative heights are stored as 0, so -2 reads back as 0 through
    // getlegendproperty(0, "height").
    doc().legendHeight = height > 0 ? height : 0;
}

Variant ChartEngine::getlegendproperty(int item, const std::string& name)
{
    const std::string_view key = propertyKey(name);
    // Item 0 means the legend as a whole. It cannot clash with an entry, since the setters refuse
    // 0.
    if (item == 0) {
        if (key == "height") return numberVariant(reading().legendHeight);
        return Variant(std::string());
    }
    auto it = reading().legend.find(item);
    if (it == reading().legend.end()) return Variant(std::string());
    if (key == "text1" || key == "text") return Variant(it->second.text1);
    if (key == "text2") return Variant(it->second.text2);
    // The symbology as setlegendsymbology set it: first symbol, bar, second symbol.
    if (key == "symbol" || key == "symbol1") return Variant(static_cast<long>(it->second.a));
    if (key == "connector") return Variant(static_cast<long>(it->second.b));
    if (key == "symbol2") return Variant(static_cast<long>(it->second.c));
    return Variant(std::string());
}

void ChartEngine::setfontsize(int textItem, const Variant& size)
{
    if (textItem < 1 || textItem > kMaxItem) return;
    const double points = numberOf(size, "font size");
    // A size of zero or less keeps the earlier size and creates no entry.
    if (points > 0) doc().textItems[textItem].size = points;
}

Variant ChartEngine::getfontsize(int textItem)
{
    auto it = reading().textItems.find(textItem);
    // An entry can lack a size, because setfontstyle with size 0 still creates it; such an item
    // reads as 10.
    if (it == reading().textItems.end() || !it->second.size) return numberVariant(kDefaultFontSize);
    return numberVariant(*it->second.size);
}

void ChartEngine::setfontstyle(int textItem, int style, int size, const Variant& extra)
{
    if (textItem < 1 || textItem > kMaxItem) return;
    TextItem& item = doc().textItems[textItem];
    item.style = style;
    // Style and extra are replaced on each call, but size only when positive: after 12, a call
    // with 0 keeps 12.
    if (size > 0) item.size = size;
    item.extra = extra;
}

} // namespace platform::drayline
