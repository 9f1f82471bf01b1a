#include "platform/drayline/render/cellvalues.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform::drayline::render {

namespace {

// The stoplight symbols of a column that was given no conditions: 1, 2, 3 (or the letters
// G, Y, R) are the toolbox's three stoplight symbols.
constexpr int kLights[] = {19, 20, 21};

double calculation(const Column& column, std::string_view name, double byDefault)
{
    const Variant* value = column.calculation.find(name);
    if (!value || value->isEmpty()) return byDefault;
    try {
        return value->toDouble();
    } catch (const common::AppError&) {
        // A setting that is no number (a date, a text the chart file holds) is drawn as unset.
        return byDefault;
    }
}

// The decimals a figure is written with: "12.50" two. A figure in exponent form ("4.5e-13", the
// text of a double too small or too large for its digits) shows none of its own: its column's
// decimals hold.
int decimalsOf(std::string_view text)
{
    const size_t point = text.find('.');
    if (point == std::string_view::npos || text.find_first_of("eE") != std::string_view::npos) return 0;
    int digits = 0;
    for (size_t i = point + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        ++digits;
    return digits;
}

} // namespace

Money moneyOf(const ChartDocument& doc)
{
    Money money;
    if (const Variant* symbol = doc.misc.find("CurrencySymbol"); symbol && !symbol->toText().empty())
        money.symbol = symbol->toText();
    auto whole = [&](const char* name, int low, int high, int& into) {
        const Variant* value = doc.misc.find(name);
        if (!value || !value->isNumber()) return;
        const double number = value->toDouble();
        if (number >= low && number <= high) into = static_cast<int>(number);
    };
    whole("CurrencySymbolPosition", 0, 3, money.position);
    whole("CurrencyDigits", 0, 6, money.digits);
    return money;
}

std::string withSymbol(const Money& money, const std::string& amount)
{
    switch (money.position) {
    case 1:
        return amount + money.symbol;
    case 2:
        return money.symbol + " " + amount;
    case 3:
        return amount + " " + money.symbol;
    default:
        return money.symbol + amount;
    }
}

std::optional<double> numberOf(std::string_view text, std::string_view symbol)
{
    std::string digits;
    bool negative = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            any = true;
        } else if (c == '.') {
            digits += c;
        } else if ((c == 'e' || c == 'E') && any && i + 1 < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[i + 1])) ||
                    ((text[i + 1] == '-' || text[i + 1] == '+') && i + 2 < text.size() &&
                     std::isdigit(static_cast<unsigned char>(text[i + 2]))))) {
            // The exponent of a double's own text ("-2.27373675443232e-13"): the figure is read
            // whole, never left as raw text.
            digits += 'e';
            if (text[i + 1] == '-' || text[i + 1] == '+') digits += text[++i];
            while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
                digits += text[++i];
        } else if (c == '-' && !any) {
            negative = true;
        } else if (c == '(' && !any) {
            negative = true; // (1,200) is negative money
        } else if (c == ',' || c == ' ' || c == ')' || c == '%') {
            continue;
        } else if (!symbol.empty() && text.substr(i, symbol.size()) == symbol) {
            i += symbol.size() - 1;
        } else {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    if (!end || *end != '\0') return std::nullopt;
    return negative ? -value : value;
}

std::string numberText(double value, int decimals, bool currency, bool percent, const Money& money)
{
    decimals = std::clamp(decimals, 0, 6);
    // The digits as printf's "%.*f" writes them (to_chars is held to its text), without its cost.
    char plain[400];
    const auto written =
        std::to_chars(plain, plain + sizeof plain, std::fabs(value), std::chars_format::fixed, decimals);
    const std::string_view digits(plain, static_cast<size_t>(written.ptr - plain));
    const size_t point = std::min(digits.find('.'), digits.size());
    std::string grouped;
    grouped.reserve(digits.size() + point / 3 + 1);
    for (size_t i = 0; i < point; ++i) {
        if (i > 0 && (point - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    grouped += digits.substr(point);
    // A negative amount that rounds to nothing is written without its sign.
    const bool negative = value < 0 && digits.find_first_of("123456789") != std::string_view::npos;
    return (negative ? "-" : "") + (currency ? withSymbol(money, grouped) : grouped) + (percent ? "%" : "");
}

CellTexts::CellTexts(const ChartDocument& doc) : doc_(doc), money_(moneyOf(doc))
{
    for (int column = 1; column <= kColumns; ++column) {
        const Column& c = doc.columns[static_cast<size_t>(column - 1)];
        ColumnLook& look = columns_[static_cast<size_t>(column - 1)];
        const std::string smart = common::keyOf(c.smart);
        look.kind = smart == "stoplight"                   ? Kind::Stoplight
                    : smart == "percentcomplete"           ? Kind::PercentComplete
                    : smart == "calculation" && column > 2 ? Kind::Calculation
                    : smart == "values"                    ? Kind::Values
                                                           : Kind::Text;
        look.percent = calculation(c, "AddPercentSign", 0) == 1;
    }
}

std::string CellTexts::shown(const Line& line, int column) const
{
    const size_t at = static_cast<size_t>(column - 1);
    const Column& c = doc_.columns[at];
    const ColumnLook& look = columns_[at];
    const std::string& text = line.cells[at].text;
    // A stoplight's value is a code that picks its light, never an amount, whatever the column's
    // money flag says (charts kept before stoplight columns lost it carry it still).
    if (look.kind == Kind::Stoplight) return text;
    // A percent complete column shows the percent the builder worked out for the line (a rollup
    // of many tasks has no field to read it from), unless the cell holds a value of its own.
    if (look.kind == Kind::PercentComplete && text.empty() && line.percent)
        return numberText(*line.percent, c.decimals, false, true);
    const bool calculated = look.kind == Kind::Calculation;
    // Any other text column shows its text as it is.
    if (!c.currency && look.kind != Kind::Values && !calculated) return text;
    const Money& money = money_;
    if (calculated) {
        // The column before minus the one before that: budget less cost to date.
        const auto& first = doc_.columns[at - 2];
        const auto& second = doc_.columns[at - 1];
        const std::string& a = line.cells[at - 2].text;
        const std::string& b = line.cells[at - 1].text;
        const auto x = numberOf(a, money.symbol), y = numberOf(b, money.symbol);
        if (!text.empty() || !x || !y) return text; // a value written into the cell stands
        const bool isMoney = c.currency || first.currency || second.currency;
        const int decimals = isMoney ? money.digits : std::max({c.decimals, decimalsOf(a), decimalsOf(b)});
        return numberText(*x - *y, decimals, isMoney, look.percent, money);
    }
    const auto value = numberOf(text, money.symbol);
    if (!value) return text;
    // Money shows the currency's decimals unless the column sets its own.
    const int decimals = c.currency && c.decimals <= 0 ? money.digits : c.decimals;
    return numberText(*value, decimals, c.currency,
                      look.percent || (look.kind == Kind::Values && text.find('%') != std::string::npos),
                      money);
}

std::string shownText(const ChartDocument& doc, const Line& line, int column)
{
    return CellTexts(doc).shown(line, column);
}

std::optional<int> stoplightSymbol(const Column& column, std::string_view text)
{
    const std::string key = common::keyOf(text);
    // A condition may name the letter it stands for ("Condition1Text" "L") instead of a range.
    bool lettered = false;
    for (int k = 1; k <= 5; ++k) {
        const std::string prefix = "Condition" + std::to_string(k);
        const Variant* letter = column.calculation.find(prefix + "Text");
        if (!letter || letter->toText().empty()) continue;
        lettered = true;
        const double symbol = calculation(column, prefix + "Symbol", 0);
        if (symbol > 0 && common::keyOf(letter->toText()) == key) return static_cast<int>(symbol);
    }
    if (lettered) return std::nullopt;
    const auto value = key == "g"   ? std::optional<double>(1)
                       : key == "y" ? std::optional<double>(2)
                       : key == "r" ? std::optional<double>(3)
                                    : numberOf(text);
    if (!value) return std::nullopt;
    bool conditions = false;
    for (int k = 1; k <= 5; ++k) {
        const std::string prefix = "Condition" + std::to_string(k);
        const double symbol = calculation(column, prefix + "Symbol", 0);
        if (symbol <= 0) continue;
        conditions = true;
        const double low = calculation(column, prefix + "LowValue", k - 0.01);
        const double high = calculation(column, prefix + "HighValue", k + 0.01);
        if (*value >= low && *value <= high) return static_cast<int>(symbol);
    }
    if (conditions) return std::nullopt;
    for (int k = 1; k <= 3; ++k)
        if (std::fabs(*value - k) < 0.01) return kLights[k - 1];
    return std::nullopt;
}

} // namespace platform::drayline::render
