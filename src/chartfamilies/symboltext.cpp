/*
 * Sets the type, text and placement of the symbol added last to a chart line. Both entry points
 * take the line's symbol count as the symbol's number, hand it back through `symbol`, and then
 * apply a row from a fixed table. One picks the row by a position code, the other by the symbol's
 * number on the line, moving the text when the symbol lies close to an edge of the time span. Call
 * either straight after adding the symbol, before the line is sorted or given another.
 */
#include "chartfamilies/symboltext.h"

#include "chartfamilies/familysteps.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"

#include <algorithm>
#include <array>

namespace chartfamilies {

namespace {

using common::Variant;

// One arrangement of putoutsymboltext: the toolbox symbol, the slot of the text and what the
// other two slots get (nullptr = left as they are).
struct CodeRow {
    int symboltype;
    int textslot;
    std::array<const char*, 3> others; // slots 1..3; the text slot's entry is not used
};

// clang-format off
constexpr std::array<CodeRow, 6> codeRows = {{
    {2, 1, {nullptr, "", ""}},
    {1, 1, {nullptr, nullptr, nullptr}},
    {2, 2, {"   ", nullptr, "   "}},
    {1, 2, {"   ", nullptr, "  "}},
    {2, 1, {nullptr, "   ", "   "}},
    {1, 3, {"   ", "   ", nullptr}},
}};
// clang-format on

// One arrangement of putoutsymboltext2: type, level, text position, the edge tested and the text
// position near it.
struct ArrangementRow {
    int symboltype;
    int verticallevel;
    int textposition;
    // True tests the days from the start of the span, false the days to its end.
    bool startedge; // false: the end edge
    int nearposition;
};

// clang-format off
constexpr std::array<ArrangementRow, 7> arrangementRows = {{
    {1, 2, 5, true, 7},
    {2, 1, 4, true, 7},
    {2, 0, 4, true, 7},
    {1, 2, 9, true, 7},
    {2, 1, 7, false, 4},
    {2, 0, 7, false, 9},
    {1, 2, 7, false, 4},
}};
// clang-format on

int foldedcode(const Program& p, int code)
{
    // With the setting at 0 only the first two rows are ever used: odd codes fold to 2 and even
    // ones to 1, so code 5 gives row 2. A code outside 1 to 6 passes through unchanged, and the
    // caller then sets no property.
    if (p.startup.showuniqueidonsummary2 != 0) return code;
    if (code == 1 || code == 3 || code == 5) return 2;
    if (code == 2 || code == 4 || code == 6) return 1;
    return code;
}

} // namespace

void putoutsymboltext(Program& p, long& line, int& symbol, const std::string& text, int positioncode)
{
    startup::setcurrentfunction(p, "putoutsymboltext");
    p.startup.statustext = "start";
    try {
        auto& chart = *p.builder.objdrayline;
        const int code = foldedcode(p, positioncode);
        // The value passed in is overwritten, so `symbol` serves the caller only as a result.
        symbol = static_cast<int>(chart.getnumberofsymbolsinline(line).toDouble());
        if (code >= 1 && code <= 6) {
            const CodeRow& row = codeRows[static_cast<size_t>(code - 1)];
            chart.setsymbolproperty(line, symbol, "SymbolType", Variant(row.symboltype));
            for (int slot = 1; slot <= 3; ++slot) {
                const char* other = row.others[static_cast<size_t>(slot - 1)];
                if (slot == row.textslot)
                    chart.setsymbolproperty(line, symbol, "SymbolText", Variant(text), Variant(slot));
                else if (other != nullptr)
                    chart.setsymbolproperty(line, symbol, "SymbolText", Variant(other), Variant(slot));
            }
        }
    } catch (const common::AppError& error) {
        FamilyWalk::reportonce(p, error);
        return;
    }
    p.startup.statustext = "finish";
}

void putoutsymboltext2(Program& p, long& line, int& symbol, const std::string& text, int daysfromstart,
                       int daystoend, int span)
{
    startup::setcurrentfunction(p, "putoutsymboltext2");
    p.startup.statustext = "start";
    try {
        auto& chart = *p.builder.objdrayline;
        // A tenth of the span counts as near, with halves rounded to even: a span of 25 days gives
        // 2, one of 35 gives 4.
        const long edge = static_cast<long>(common::roundHalfEven(span / 10.0));
        symbol = static_cast<int>(chart.getnumberofsymbolsinline(line).toDouble());
        if (symbol >= 1) {
            // The seventh row also serves every later symbol on the line.
            const ArrangementRow& row = arrangementRows[static_cast<size_t>(std::min(symbol, 7) - 1)];
            chart.setsymbolproperty(line, symbol, "SymbolType", Variant(row.symboltype));
            chart.setsymbolproperty(line, symbol, "SymbolText", Variant(text), Variant(1));
            chart.setsymbolproperty(line, symbol, "verticallevel", Variant(row.verticallevel));
            chart.setsymbolproperty(line, symbol, "Symboltextposition", Variant(row.textposition));
            const long days = row.startedge ? daysfromstart : daystoend;
            // This must follow the usual position, which it replaces. With a span of 100, a third
            // symbol 4 days from the start moves from position 4 to 7; at exactly 10 days it
            // stays.
            if (span > 0 && days < edge)
                chart.setsymbolproperty(line, symbol, "Symboltextposition", Variant(row.nearposition));
        }
    } catch (const common::AppError& error) {
        FamilyWalk::reportonce(p, error);
        // Returning here keeps "finish" from being set after a failure.
        return;
    }
    p.startup.statustext = "finish";
}

} // namespace chartfamilies
