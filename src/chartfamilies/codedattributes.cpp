#include "chartfamilies/codedattributes.h"

#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <limits>

namespace chartfamilies {

using common::Variant;

long CodedRows::add(const std::string& value, bool& made)
{
    auto [found, inserted] = rows_.try_emplace(value, count() + 1);
    made = inserted;
    if (inserted) names_.push_back(value);
    return found->second;
}

long getrowindex(const std::string& key, const CodedRows& rows)
{
    if (rows.count() < 1) return 0;
    auto found = rows.rows_.find(key);
    return found == rows.rows_.end() ? 0 : found->second;
}

std::string correctedstring(const std::string& text)
{
    return text;
}

bool namesnorow(const std::string& value)
{
    // char_traits<char> compares as unsigned characters, so a control character sorts first.
    return value.compare("   ") <= 0;
}

namespace {

// An empty value (a text field left empty) takes the attribute's replacement instead of stopping
// the build with a type mismatch.
bool emptyvalue(const Variant& value)
{
    return value.isEmpty() || (value.isText() && common::trim(value.text()).empty());
}

} // namespace

std::optional<std::int32_t> wholenumber(const Variant& value, bool shortrange)
{
    if (emptyvalue(value)) return std::nullopt;
    // A number too large for the whole number it is read into is out of every attribute's range:
    // it takes the nearest value the whole number holds, which the attribute's own check then
    // replaces, instead of ending the build with an overflow.
    const double rounded = common::roundHalfEven(common::cdbl(value));
    const double least =
        shortrange ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
    const double most =
        shortrange ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(rounded, least, most));
}

namespace {

std::int16_t shortof(std::int32_t value)
{
    return static_cast<std::int16_t>(value);
}

// A placement read from its field: 1..13, else -1; "none" is not read.
std::int16_t placement(Program& p, platform::Task& task, std::string& field)
{
    if (field == "none") return -1;
    const auto value = wholenumber(fieldvalues::columnvalue(p, task, field), true);
    if (!value || *value < 1 || *value > 13) return -1;
    return shortof(*value);
}

} // namespace

SymbolLooks readsymbollooks(Program& p, platform::Task& task)
{
    auto& w = p.wizard;
    SymbolLooks looks;
    const auto level = wholenumber(fieldvalues::columnvalue(p, task, w.codedsymbollevelfield), true);
    looks.levelasread = level ? shortof(*level) : 0;
    looks.level = looks.levelasread >= 1 && looks.levelasread <= 3 ? looks.levelasread : 1;

    const auto type = wholenumber(fieldvalues::columnvalue(p, task, w.codedsymboltypefield), true);
    looks.symboltype = type && *type >= 1 && *type <= 32 ? shortof(*type) : 1;

    const auto colour = wholenumber(fieldvalues::columnvalue(p, task, w.codedsymbolcolorfield), false);
    looks.colorindex = colour && *colour >= 0 && *colour <= 18 ? *colour : 18;

    if (w.codedsymbolsizefield != "none") {
        const Variant value = fieldvalues::columnvalue(p, task, w.codedsymbolsizefield);
        const double size = emptyvalue(value) ? 1.0 : common::cdbl(value);
        looks.size = size > 5 || size < 0.25 ? 1.0 : size;
    }
    looks.dateposition = placement(p, task, w.codedsymboldateplacementfield);
    looks.textposition = placement(p, task, w.codedsymboltextplacementfield);
    return looks;
}

void setsymprops(Program& p, long& line, std::int16_t& textposition, std::int16_t& dateposition, double& size,
                 std::int16_t& level, std::int16_t& symboltype, long& color)
{
    auto& chart = *p.builder.objdrayline;
    try {
        const int symbol = chart.getnumberofsymbolsinline(line).toShort();
        if (textposition < 1 || textposition > 13) textposition = 1;
        if (dateposition < 1 || dateposition > 13) dateposition = 1;
        chart.setsymbolproperty(line, symbol, "Symboltextposition", Variant(textposition));
        chart.setsymbolproperty(line, symbol, "Symboldateposition", Variant(dateposition));
        if (size < 0.2 || size > 5.0) size = 1.0;
        chart.setsymbolproperty(line, symbol, "symbolsize", Variant(size));
        if (symboltype < 1 || symboltype > 32) symboltype = 1;
        chart.setsymbolproperty(line, symbol, "symboltype", Variant(symboltype));
        chart.setsymbolproperty(line, symbol, "symbolcolor", Variant(color));
        if (level > 3) level = 3;
        if (level < 1) level = 1;
        chart.setsymbolproperty(line, symbol, "verticallevel", Variant(level - 1));
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
}

} // namespace chartfamilies
