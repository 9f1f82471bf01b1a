/*
 * Changes symbols already on a chart line, finding them by the tag they were added with, and
 * writes the settings of a dynamic rollup into the schedule's tags. The chart object must exist
 * before these calls, and a symbol must be on its line before it can be coloured or have its label
 * moved. Both searches run from symbol 1 upwards and change one symbol at most; a tag that is not
 * on the line changes nothing.
 */
#include "chartfamilies/codedsymbolhelpers.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"

namespace chartfamilies {

namespace {

// The symbol's toolbox type; a type that is not a number does not qualify (it would end the coded
// builders with a type mismatch).
bool typeabove2(const common::Variant& type)
{
    if (type.isNumber()) return type.toDouble() > 2;
    const std::string text = type.toText();
    return common::isNumeric(text) && common::val(text) > 2;
}

int symbolsinline(Program& p, long line)
{
    return static_cast<int>(p.builder.objdrayline->getnumberofsymbolsinline(line).toDouble());
}

std::string tagofsymbol(Program& p, long line, int symbol)
{
    return p.builder.objdrayline->getsymbolproperty(line, symbol, "SymbolTag").toText();
}

} // namespace

// Symbols of type 1 and 2 are passed over because a tag can occur twice on a line. In the dynamic
// rollup the task with the latest baseline finish may give "7,baselinefinish" both to the bar's
// end (type 2, added first) and to its own symbol (type 3 or 6); the colour goes to the latter.
void setsymbolcolor(Program& p, long& line, const std::string& tag, long colour)
{
    debugmessage(p, "setsymbolcolor line: " + common::str(static_cast<double>(line)) + " tag: " + tag);
    startup::setcurrentfunction(p, "setsymbolcolor");
    if (tag.empty()) return;
    auto& chart = *p.builder.objdrayline;
    const int symbols = symbolsinline(p, line);
    for (int symbol = 1; symbol <= symbols; ++symbol) {
        if (tagofsymbol(p, line, symbol) != tag) continue;
        if (!typeabove2(chart.getsymbolproperty(line, symbol, "SymbolType"))) continue;
        chart.setsymbolproperty(line, symbol, "SymbolColor", common::Variant(colour));
        return;
    }
}

void setsymboldateshow(Program& p, long& line, const common::Variant& tag)
{
    const std::string wanted = tag.toText();
    debugmessage(p, "setsymboldateshow line: " + common::str(static_cast<double>(line)) + " tag: " + wanted);
    // An empty tag would otherwise match the first symbol that has none.
    if (wanted.empty()) return;
    startup::setcurrentfunction(p, "setsymboldateshow");
    auto& chart = *p.builder.objdrayline;
    const int symbols = symbolsinline(p, line);
    for (int symbol = 1; symbol <= symbols; ++symbol) {
        if (tagofsymbol(p, line, symbol) != wanted) continue;
        chart.setsymbolproperty(line, symbol, "symboldateposition", common::Variant(3));
        chart.setsymbolproperty(line, symbol, "symboltextposition", common::Variant(2));
        return;
    }
}

std::string dynamicrollupscheduletag(const Program& p)
{
    const std::string fields[] = {"Refreshable",
                                  "0",
                                  "0",
                                  p.wizard.majortypestring,
                                  p.wizard.minortypestring,
                                  common::numberText(p.builder.msprojectversion),
                                  p.wizard.codefield,
                                  p.wizard.uniqueidfordynamicrollup};
    std::string tag;
    for (const std::string& field : fields) {
        // The first field is never empty, so an empty later field still gets its comma and the
        // fields after it keep their places: an empty fourth field gives "Refreshable,0,0,,"
        // before the fifth.
        if (!tag.empty()) tag += ",";
        tag += common::trim(field);
    }
    return tag;
}

void tagthescheduledynamicrollup(Program& p)
{
    startup::setcurrentfunction(p, "tagthescheduledynamicrollup");
    const std::string tag = dynamicrollupscheduletag(p);
    p.builder.objdrayline->setscheduletag(tag);
    p.builder.objdrayline->setexpandedscheduletag(tag);
}

void debugmessage(Program& p, const std::string& text)
{
    if (!p.startup.debugmode) return;
    p.os.desktop->messageBox(text, platform::MessageButtons::OK);
}

} // namespace chartfamilies
