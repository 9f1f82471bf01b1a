#include "platform/drayline/summarylooks.h"

#include <initializer_list>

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

// The legend's items, numbered from 1 in their order; the template's own items go.
void legend(ChartDocument& doc, std::initializer_list<LegendItem> items)
{
    doc.legend.clear();
    int number = 0;
    for (const LegendItem& item : items)
        doc.legend[++number] = item;
}

// Every column emptied and hidden, so that only the columns a look sets up show.
void clearcolumns(ChartDocument& doc)
{
    for (auto& column : doc.columns) {
        column = Column{};
        column.width = 0;
        column.smart = "none";
    }
}

// A shown column (0 is the first): its first heading line, its tag and its width.
Column& column(ChartDocument& doc, size_t index, const char* heading, const char* tag, double width)
{
    Column& shown = doc.columns[index];
    shown.heading1 = heading;
    shown.tag = tag;
    shown.width = width;
    return shown;
}

// Children packed as pale bars with small square ends, their texts to the right of the start; a
// child of one day a black diamond.
void spacesaver(ChartDocument& doc)
{
    symbol(doc, 1, "bar end", 17, kSteel, 13);
    symbol(doc, 3, "one-day item", 41, kBlack, 13);
    bar(doc, 1, "task bar", 7, kPaleBlue, kSteel);
    legend(doc, {{"Task", "", 1, 1, 1}, {"One-day task", "", 3, 0, 0}});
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
    legend(doc, {{"Task", "", 4, 1, 4}, {"One-day task", "", 5, 0, 0}, {"Subtask finish", "", 1, 0, 2}});
}

// The name and the unique ID: the wizard's road skips the column set-up for this type, so the
// template's columns are what shows; rows of 0.2" want more lines on a page.
void compactgantt(ChartDocument& doc)
{
    clearcolumns(doc);
    column(doc, 0, "Task Name", "name", 2.5);
    // The column shows unique IDs (the ID of a task changes as tasks are inserted), and says so.
    Column& id = column(doc, 1, "Unique", "uniqueid", 0.5);
    id.heading2 = "ID";
    id.textAlign = 2;
    doc.linesPerPage = 33;
}

// Finish dates as navy diamonds; a task without children a blue bar between two triangles.
void condensedfinishdates(ChartDocument& doc)
{
    symbol(doc, 1, "child finish", 41, kNavy, 13);
    symbol(doc, 2, "task start and finish", 3, kSteel, 13);
    bar(doc, 6, "task bar", 7, kPaleBlue, kSteel);
}

// Only the task's name shows, in column 2 where the builder writes it (the wizard's road keeps the
// template's columns). Bars thin between two ticks; the children's finishes diamonds, whose colour
// and level the builder sets.
void scatterchart(ChartDocument& doc)
{
    clearcolumns(doc);
    Column& name = column(doc, 1, "Task Name", "leave", 2.5);
    name.indent = 0.12;
    symbol(doc, 1, "child finish", 1, kNavy, 7);
    symbol(doc, 2, "child finish", 1, kNavy, 4);
    symbol(doc, 15, "task bar start", 9, kSteel, 13);
    symbol(doc, 16, "task bar finish", 9, kSteel, 13);
    bar(doc, 8, "task bar", 3, kPaleBlue, kSteel);
    legend(doc, {{"Task (outline level) label", "", 15, 8, 16}, {"Subtask finish", "", 1, 0, 0}});
}

// The task's name in column 1 and a bar between two small ends, coloured by the builder. The three
// rollups differ in their bars and labels: 1 medium bars labelled to the right, 2 thin bars
// labelled above, 3 thick bars labelled below.
void colorcodedrollup(ChartDocument& doc, int bartype, int labelposition)
{
    clearcolumns(doc);
    Column& name = column(doc, 0, "Task Name", "name", 2.5);
    name.indent = 0.12;
    symbol(doc, 3, "task start", 9, kSteel, labelposition);
    symbol(doc, 4, "task finish", 9, kSteel, 13);
    bar(doc, 2, "task bar", bartype, kPaleBlue, kSteel);
    legend(doc, {{"Task (outline level) name", "", 3, 2, 4}});
}

// A milestone's finish as a black diamond, its text to the right.
void zerodurationtasks(ChartDocument& doc)
{
    symbol(doc, 3, "milestone finish", 41, kBlack, 13);
    legend(doc, {{"Milestone", "", 3, 0, 0}});
}

// Where the task was planned to finish (a grey diamond) and where it finishes now (navy).
void finishvariance2(ChartDocument& doc)
{
    symbol(doc, 1, "baseline finish", 1, rgb(150, 150, 150), 13);
    symbol(doc, 2, "finish", 1, kNavy, 13);
    legend(doc, {{"Baseline Finish", "", 1, 0, 0}, {"Finish", "", 2, 0, 0}});
}

// Column 1 (hidden by the builder) keeps the finish, 2 the percent, 3 the name; the bar runs from
// the scale's 0 to the task's percent, an unstarted task a grey circle at 0.
void percentcompletebargraph(ChartDocument& doc)
{
    clearcolumns(doc);
    column(doc, 0, "Finish", "leave", 0.8);
    Column& percent = column(doc, 1, "%", "leave", 0.7);
    percent.heading2 = "Complete";
    percent.textAlign = 2;
    column(doc, 2, "Task Name", "leave", 2.5);
    symbol(doc, 3, "bar start", 9, kSteel, 13);
    symbol(doc, 4, "bar end", 9, kSteel, 13);
    symbol(doc, 5, "not started", 4, rgb(150, 150, 150), 13);
    bar(doc, 2, "percent complete", 7, kPaleBlue, kSteel);
    legend(doc, {{"Percent Complete", "", 3, 2, 4}, {"Not Started", "", 5, 0, 0}});
}

} // namespace

void laySummaryLook(ChartDocument& doc, std::string_view key)
{
    if (key == "spacesaver") spacesaver(doc);
    if (key == "presentationtimeline") presentationtimeline(doc);
    if (key == "compactgantt") compactgantt(doc);
    if (key == "condensedfinishdates") condensedfinishdates(doc);
    if (key == "zerodurationtasks") zerodurationtasks(doc);
    if (key == "finishvariance2") finishvariance2(doc);
    if (key == "percentcompletebargraph") percentcompletebargraph(doc);
    if (key == "scatterchart") scatterchart(doc);
    if (key == "colorcodedrollup1") colorcodedrollup(doc, 7, 13);
    if (key == "colorcodedrollup2") colorcodedrollup(doc, 3, 12);
    if (key == "colorcodedrollup3") colorcodedrollup(doc, 4, 6);
}

} // namespace platform::drayline
