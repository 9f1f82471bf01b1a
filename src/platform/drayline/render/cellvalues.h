#pragma once
// What a cell shows once its column's properties have had their say: money in the chart's
// currency with the decimals set, numbers with their decimals and percent sign, calculation
// columns worked out from their operands, stoplight cells as the light their value stands for.
#include "platform/drayline/document.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::drayline::render {

// How the chart writes money: its misc properties "CurrencySymbol", "CurrencySymbolPosition" (0
// before the amount, 1 after it, 2 before and 3 after with a blank) and "CurrencyDigits"; "$"
// before the amount with two decimals where the chart sets none.
struct Money {
    std::string symbol = "$";
    int position = 0;
    int digits = 2;
};
Money moneyOf(const ChartDocument& doc);
// An amount (digits and separators, no sign) with the currency symbol where it stands.
std::string withSymbol(const Money& money, const std::string& amount);

// The number a cell holds: digits with an optional sign, currency sign, group separators and
// percent sign ("$52,594.17", "-12", "47%", "£7.00" with the chart's symbol), a double's own text in
// exponent form too ("-2.27373675443232e-13"); none for any other text.
std::optional<double> numberOf(std::string_view text, std::string_view symbol = "$");

// A number as the chart writes it: groups of three, `decimals` after the point, the currency
// symbol where it stands or a trailing percent sign ("$52,594.17", "-$12.00", "1,234.50", "47%").
std::string numberText(double value, int decimals, bool currency, bool percent, const Money& money = {});

// What the cells of a chart show, with what decides it worked out once for the chart (its money,
// each column's kind and percent sign): a chart's every cell is asked for on every page.
class CellTexts {
  public:
    explicit CellTexts(const ChartDocument& doc);
    // The text cell `column` (1..20) of `line` shows (the cell's own text when no property changes it).
    std::string shown(const Line& line, int column) const;
    // Whether column `column` (1..20) shows stoplights.
    bool stoplight(int column) const
    {
        return columns_[static_cast<size_t>(column - 1)].kind == Kind::Stoplight;
    }

  private:
    enum class Kind { Text, Stoplight, PercentComplete, Calculation, Values };
    struct ColumnLook {
        Kind kind = Kind::Text;
        bool percent = false; // "AddPercentSign" 1
    };
    const ChartDocument& doc_;
    Money money_;
    std::array<ColumnLook, kColumns> columns_;
};

// The text cell `column` (1..20) of `line` shows: CellTexts(doc).shown(line, column).
std::string shownText(const ChartDocument& doc, const Line& line, int column);

// The toolbox symbol a stoplight column's cell shows, none when its value matches no light: the
// condition whose "Text" is the cell's letter, or else whose range holds the cell's number.
std::optional<int> stoplightSymbol(const Column& column, std::string_view text);

} // namespace platform::drayline::render
