#include "platform/drayline/summarylooks.h"

namespace platform::drayline {

namespace {

constexpr Rgb rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}
constexpr Rgb kBlack = rgb(0, 0, 0), kNavy = rgb(0, 0, 128), kSteel = rgb(70, 110, 160),
              kPaleBlue = rgb(190, 210, 235), kTeal = rgb(0, 120, 120);

void symbol(ChartDocument& doc, int number, const char* role, int shape, Rgb fill, int textPosition)
{
    ToolboxSymbol& t = doc.toolboxSymbols[number];
    t.role = role;
    t.shape = shape;
    t.fill = fill;
    t.outline = kBlack;
    t.textPosition = textPosition;
    t.datePosition = 13; // no date shown
}

void bar(ChartDocument& doc, int number, const char* role, int type, Rgb fill, Rgb outline)
{
    ToolboxConnector& c = doc.toolboxConnectors[number];
    c.role = role;
    c.type = type;
    c.fill = fill;
    c.outline = outline;
}

// Children packed as pale bars with small square ends, their texts to the right of the start; a
// child of one day a black diamond.
void spacesaver(ChartDocument& doc)
{
    symbol(doc, 1, "bar end", 17, kSteel, 13);
    symbol(doc, 3, "one-day item", 41, kBlack, 13);
    bar(doc, 1, "task bar", 7, kPaleBlue, kSteel);
    doc.legend.clear();
    doc.legend[1] = LegendItem{"Task", "", 1, 1, 1};
    doc.legend[2] = LegendItem{"One-day task", "", 3, 0, 0};
}

// The children's finish dates as diamonds labelled above (symbol 1) and below (symbol 2), the
// task's own bar between two thin ticks, a one-day task a navy triangle (the builder sets its type).
void presentationtimeline(ChartDocument& doc)
{
    symbol(doc, 1, "finish above", 1, kNavy, 12);
    symbol(doc, 2, "finish below", 1, kTeal, 6);
    symbol(doc, 4, "task bar end", 9, kSteel, 13);
    symbol(doc, 5, "one-day task", 3, kNavy, 13);
    bar(doc, 1, "task bar", 7, kPaleBlue, kSteel);
    doc.legend.clear();
    doc.legend[1] = LegendItem{"Task", "", 4, 1, 4};
    doc.legend[2] = LegendItem{"One-day task", "", 5, 0, 0};
    doc.legend[3] = LegendItem{"Subtask finish", "", 1, 0, 2};
}

} // namespace

void laySummaryLook(ChartDocument& doc, std::string_view key)
{
    if (key == "spacesaver") spacesaver(doc);
    if (key == "presentationtimeline") presentationtimeline(doc);
}

} // namespace platform::drayline
