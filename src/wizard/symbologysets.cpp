/*
 * Builds the table of symbology sets and puts the chosen one on the toolbox of the wizard's chart.
 * initsymbolarrays combines each colour scheme with each shape scheme and must run before
 * setuptoolboxsymbols, which otherwise finds only what the table held before. setuptoolboxsymbols
 * picks the entry by whichsymbology and sends its values through four small setters, one pair for
 * symbols and one for horizontal connectors. Those setters take references into the shared table,
 * so a number they correct is corrected there too.
 */
#include "wizard/symbologysets.h"

#include "platform/drayline.h"
#include "program/program.h"
#include "startup/objects.h"

#include <array>

namespace wizard {

namespace {

constexpr long rgb(long red, long green, long blue)
{
    // Red is the lowest byte: rgb(21, 129, 165) is 21 + 33024 + 10813440 = 10846485. Each part
    // must lie in 0 to 255, or it would spill into the next colour.
    return red + 256 * green + 65536 * blue;
}
constexpr long black = rgb(0, 0, 0);
constexpr long white = rgb(255, 255, 255);
constexpr long red = rgb(255, 0, 0);

// The rows below fill these members by position, so a member added or moved here needs the same
// change in all six rows. There is no fill for bar 2, which follows bar 1, and none for symbols 11
// and 12.
struct ColourScheme {
    long symbols12fill, symbols12outline, bar1fill, bar1outline, symbols34fill, symbols34outline, bar2outline,
        symbols56colour, bar3fill, bar3outline, bar6fill, bar6outline;
};

// Row by row: schemes 1 to 6.
constexpr std::array<ColourScheme, 6> colourSchemes{{
    {rgb(192, 192, 192), black, rgb(192, 192, 192), black, rgb(192, 192, 192), black, black, black, black,
     black, white, black},
    {rgb(21, 129, 165), rgb(21, 129, 165), rgb(21, 129, 165), rgb(21, 129, 165), rgb(153, 194, 214), black,
     black, black, rgb(241, 226, 131), rgb(241, 226, 131), rgb(241, 226, 131), rgb(241, 226, 131)},
    {rgb(255, 255, 128), black, rgb(153, 204, 255), black, rgb(255, 255, 128), black, rgb(153, 204, 255),
     rgb(153, 194, 214), rgb(51, 102, 153), black, rgb(51, 102, 153), black},
    {rgb(158, 54, 2), black, black, black, rgb(204, 102, 51), black, black, black, rgb(158, 54, 2), black,
     rgb(51, 102, 153), black},
    {rgb(0, 0, 128), rgb(0, 0, 128), rgb(0, 0, 128), rgb(0, 0, 128), rgb(153, 194, 214), rgb(0, 0, 128),
     rgb(0, 0, 128), rgb(153, 194, 214), rgb(153, 194, 214), rgb(153, 194, 214), rgb(153, 194, 214),
     rgb(153, 194, 214)},
    {rgb(112, 68, 20), rgb(112, 68, 20), rgb(171, 119, 12), black, rgb(171, 119, 12), rgb(112, 68, 20), black,
     rgb(112, 68, 20), rgb(250, 237, 192), rgb(112, 68, 20), rgb(250, 237, 192), rgb(112, 68, 20)},
}};

// One row per slot, one column per shape scheme 1 to 12.
using ShapeRow = std::array<int, 12>;
// The table is laid out by slot, so one shape scheme is read downwards: scheme 3 takes the third
// number of every row. The rows fill the members by position, first ten symbol types, then four
// bar types, then five patterns.
struct ShapeTable {
    ShapeRow symbol1type, symbol2type, symbol3type, symbol4type, symbol5type, symbol6type, symbol7type,
        symbol8type, symbol11type, symbol12type, bar1type, bar2type, bar3type, bar6type, bar1fillpattern,
        bar2linepattern, bar3linepattern, bar6fillpattern, bar6linepattern;
};

constexpr ShapeTable shapes{
    {40, 2, 1, 17, 126, 105, 46, 26, 40, 40, 44, 2},
    {41, 1, 1, 17, 126, 105, 46, 26, 41, 41, 43, 1},
    {48, 2, 1, 47, 126, 105, 48, 26, 26, 28, 31, 107},
    {48, 1, 1, 48, 126, 105, 48, 26, 26, 28, 31, 107},
    {47, 118, 29, 28, 125, 106, 47, 28, 28, 28, 118, 108},
    {47, 118, 29, 28, 125, 106, 47, 28, 28, 28, 118, 108},
    {48, 49, 49, 29, 126, 3, 48, 12, 45, 38, 29, 2},
    {47, 50, 50, 51, 125, 5, 47, 13, 46, 39, 51, 1},
    {118, 118, 118, 28, 125, 106, 28, 28, 28, 28, 118, 118},
    {118, 118, 118, 28, 125, 106, 28, 28, 28, 28, 118, 118},
    {20, 5, 20, 7, 7, 20, 20, 14, 20, 20, 5, 20},
    {20, 5, 19, 8, 7, 20, 8, 14, 13, 20, 5, 1},
    {10, 11, 27, 33, 48, 10, 7, 9, 33, 10, 9, 9},
    {11, 10, 10, 33, 48, 10, 9, 9, 33, 10, 9, 9},
    {1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4},
    {1, 1, 2, 5, 1, 1, 1, 4, 27, 27, 6, 4},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1},
    {1, 1, 1, 5, 1, 1, 10, 1, 1, 1, 6, 27},
};

// The shape scheme whose sets draw bars 3 and 6 and symbols 5 and 6 white and bar 1 black.
constexpr int outlinedScheme = 5;

} // namespace

// The number of a set is (colour scheme - 1) * 12 + shape scheme, so colour 3 with shape 3 gives 2
// * 12 + 3 = 27, and the last is 72. Entry 0 and those above 72 keep the defaults.
void initsymbolarrays(Program& p)
{
    auto& tables = p.wizard.symbologysets;
    // Starting from defaults also drops corrections and bar 2 fills that setuptoolboxsymbols wrote
    // into the entries earlier.
    tables.fill(SymbologySet{});
    int s = 0;
    for (int c = 1; c <= 6; ++c) {
        for (int shape = 1; shape <= 12; ++shape) {
            ++s;
            // Colours must come before shapes, because setsymbolshapes overwrites some of them for
            // the outlined scheme. The other way round, sets 5, 17, 29, 41, 53 and 65 would lose
            // their black and white.
            setsymbolcolors(p, s, c);
            setsymbolshapes(p, s, shape);
        }
    }
}

void setsymbolcolors(Program& p, int setnumber, int colourscheme)
{
    // Schemes count from 1 and the array from 0. A scheme outside 1 to 6 makes at() throw; a 0
    // wraps to a huge index and throws as well.
    const ColourScheme& c = colourSchemes.at(static_cast<size_t>(colourscheme - 1));
    SymbologySet& set = p.wizard.symbologysets.at(static_cast<size_t>(setnumber));
    set.symbols12fill = c.symbols12fill;
    set.symbols12outline = c.symbols12outline;
    set.bar1fill = c.bar1fill;
    set.bar1outline = c.bar1outline;
    set.symbols34fill = c.symbols34fill;
    set.symbols34outline = c.symbols34outline;
    set.bar2outline = c.bar2outline;
    set.symbols56colour = c.symbols56colour;
    set.bar3fill = c.bar3fill;
    set.bar3outline = c.bar3outline;
    set.bar6fill = c.bar6fill;
    set.bar6outline = c.bar6outline;
}

// Takes column shapescheme - 1 of each row, so schemes run from 1 to 12 and others throw. Levels
// and the patterns without a row, such as bar 2's fill pattern, keep the defaults of SymbologySet.
void setsymbolshapes(Program& p, int setnumber, int shapescheme)
{
    const auto i = static_cast<size_t>(shapescheme - 1);
    SymbologySet& set = p.wizard.symbologysets.at(static_cast<size_t>(setnumber));
    set.symbol1type = shapes.symbol1type.at(i);
    set.symbol2type = shapes.symbol2type.at(i);
    set.symbol3type = shapes.symbol3type.at(i);
    set.symbol4type = shapes.symbol4type.at(i);
    set.symbol5type = shapes.symbol5type.at(i);
    set.symbol6type = shapes.symbol6type.at(i);
    set.symbol7type = shapes.symbol7type.at(i);
    set.symbol8type = shapes.symbol8type.at(i);
    set.symbol11type = shapes.symbol11type.at(i);
    set.symbol12type = shapes.symbol12type.at(i);
    set.bar1type = shapes.bar1type.at(i);
    set.bar2type = shapes.bar2type.at(i);
    set.bar3type = shapes.bar3type.at(i);
    set.bar6type = shapes.bar6type.at(i);
    set.bar1fillpattern = shapes.bar1fillpattern.at(i);
    set.bar2linepattern = shapes.bar2linepattern.at(i);
    set.bar3linepattern = shapes.bar3linepattern.at(i);
    set.bar6fillpattern = shapes.bar6fillpattern.at(i);
    set.bar6linepattern = shapes.bar6linepattern.at(i);
    if (shapescheme == outlinedScheme) {
        // Bar 2 turns black with bar 1, since setuptoolboxsymbols copies the fill across.
        set.bar1fill = black;
        set.bar3fill = white;
        set.bar6fill = white;
        set.symbols56colour = white;
    }
}

// The checks depend on the exact spelling of the property name; other names pass unchecked. A type
// of 130 becomes 1 and a vertical level of 3 becomes 0, both in the caller's variable and on the
// chart.
void settoolboxsymbolvalue(Program& p, int symbolnumber, const std::string& propertyname, int& value)
{
    if (propertyname == "type" && (value < 1 || value > 128)) value = 1;
    if (propertyname == "verticallevel" && (value < 0 || value > 2)) value = 0;
    startup::wizardChart(p).settoolboxsymbolproperty(symbolnumber, propertyname, common::Variant(value));
}

void settoolboxsymbolcolor(Program& p, int symbolnumber, const std::string& propertyname, long& value)
{
    startup::wizardChart(p).settoolboxsymbolproperty(symbolnumber, propertyname, common::Variant(value));
}

// Types and fill patterns out of range fall back to 1, but line patterns fall back to 26. Shape
// scheme 9 has 27 as bar 3's line pattern, so 26 is sent and also stored in the set. The names are
// compared with their case, so "linepattern" would skip the check.
void sethorizontalconnectorproperty(Program& p, int connectornumber, const std::string& propertyname,
                                    int& value)
{
    if (propertyname == "type" && (value < 1 || value > 50)) value = 1;
    if (propertyname == "FillPattern" && (value < 1 || value > 57)) value = 1;
    if (propertyname == "linePattern" && (value < 1 || value > 26)) value = 26;
    startup::wizardChart(p).settoolboxHorizontalConnectorProperty(connectornumber, propertyname,
                                                                  common::Variant(value));
}

void sethorizontalconnectorcolor(Program& p, int connectornumber, const std::string& propertyname,
                                 long& value)
{
    startup::wizardChart(p).settoolboxHorizontalConnectorProperty(connectornumber, propertyname,
                                                                  common::Variant(value));
}

void setuptoolboxsymbols(Program& p)
{
    auto& w = p.wizard;
    // With a custom template the toolbox is left entirely as it is, and whichsymbology is not
    // corrected either.
    if (p.builder.customtemplatemode == 1) return;
    auto& chart = startup::wizardChart(p);
    chart.SetToolboxVerticalConnectorProperty(1, "Type", common::Variant(1));
    chart.SetToolboxVerticalConnectorProperty(1, "color", common::Variant(black));
    chart.SetToolboxVerticalConnectorProperty(1, "Roundedcorners", common::Variant("on"));
    // The baseline summary is drawn with symbol 11, connector 6 and symbol 12, which get their
    // shapes further down.
    if (w.baselinesummarysymbols == 1) chart.setbaselinesummarysymbols(11, 6, 12);
    // The number is corrected in the settings themselves, before it serves as an index.
    if (w.whichsymbology < 1 || w.whichsymbology > w.symbologysetcount) w.whichsymbology = 1;
    chart.setsummarysymbols(1, 1, 2);
    const char* fill = w.shadetoshowpercentcomplete == 1 ? "on" : "off";
    chart.setconnectorfilltostatus(fill);
    chart.setsymbolfilltostatus(fill);

    // A reference, not a copy: the bar 2 fill and the corrected numbers below are meant for the
    // table entry.
    SymbologySet& s = w.symbologysets.at(static_cast<size_t>(w.whichsymbology));
    auto symbol = [&](int k, const char* name, int& value) { settoolboxsymbolvalue(p, k, name, value); };
    auto symbolColour = [&](int k, const char* name, long& value) {
        settoolboxsymbolcolor(p, k, name, value);
    };
    auto connector = [&](int k, const char* name, int& value) {
        sethorizontalconnectorproperty(p, k, name, value);
    };
    auto connectorColour = [&](int k, const char* name, long& value) {
        sethorizontalconnectorcolor(p, k, name, value);
    };
    // A negative colour or a pattern of 0 in the tables means "leave the toolbox's own".
    auto colourIf = [](long value) { return value >= 0; };
    auto patternIf = [](int value) { return value > 0; };

    symbol(1, "type", s.symbol1type);
    symbol(2, "type", s.symbol2type);
    symbol(1, "verticallevel", s.symbols12level);
    symbol(2, "verticallevel", s.symbols12level);
    if (colourIf(s.bar1outline)) connectorColour(1, "outlinecolor", s.bar1outline);
    if (colourIf(s.bar1fill)) connectorColour(1, "fillcolor", s.bar1fill);
    // Copied on each call and before bar 2 is sent, so the entry's own bar 2 fill never reaches
    // the toolbox. In set 5 bar 1 is black, and so bar 2 is black too.
    s.bar2fill = s.bar1fill;
    if (colourIf(s.symbols12outline)) {
        symbolColour(1, "outlinecolor", s.symbols12outline);
        symbolColour(2, "outlinecolor", s.symbols12outline);
    }
    if (colourIf(s.symbols12fill)) {
        symbolColour(1, "fillcolor", s.symbols12fill);
        symbolColour(2, "fillcolor", s.symbols12fill);
    }
    connector(1, "type", s.bar1type);
    if (patternIf(s.bar1fillpattern)) connector(1, "FillPattern", s.bar1fillpattern);
    if (patternIf(s.bar1linepattern)) connector(1, "linePattern", s.bar1linepattern);

    symbol(3, "type", s.symbol3type);
    // The colours of symbols 3 to 6 go out without the colourIf test. The colour schemes give them
    // only values of 0 or more.
    symbolColour(3, "fillcolor", s.symbols34fill);
    symbolColour(3, "outlinecolor", s.symbols34outline);
    symbolColour(4, "fillcolor", s.symbols34fill);
    symbolColour(4, "outlinecolor", s.symbols34outline);
    symbol(4, "type", s.symbol4type);
    symbol(3, "verticallevel", s.symbols34level);
    symbol(4, "verticallevel", s.symbols34level);

    connector(2, "type", s.bar2type);
    if (patternIf(s.bar2fillpattern)) connector(2, "FillPattern", s.bar2fillpattern);
    if (patternIf(s.bar2linepattern)) connector(2, "linePattern", s.bar2linepattern);
    if (colourIf(s.bar2fill)) connectorColour(2, "fillcolor", s.bar2fill);
    if (colourIf(s.bar2outline)) connectorColour(2, "outlinecolor", s.bar2outline);

    // The critical task's symbols and bar: the task's shapes in red.
    symbol(15, "type", s.symbol3type);
    if (colourIf(s.bar2fill)) connectorColour(2, "fillcolor", s.bar2fill);
    if (colourIf(s.bar2outline)) connectorColour(2, "outlinecolor", s.bar2outline);
    // The setter takes a long by reference, so the constant red needs a variable of its own.
    long criticalRed = red;
    symbolColour(15, "fillcolor", criticalRed);
    symbolColour(15, "outlinecolor", criticalRed);
    symbolColour(16, "fillcolor", criticalRed);
    symbolColour(16, "outlinecolor", criticalRed);
    symbol(16, "type", s.symbol4type);
    symbol(15, "verticallevel", s.symbols34level);
    symbol(16, "verticallevel", s.symbols34level);
    connector(8, "type", s.bar2type);
    if (patternIf(s.bar2fillpattern)) connector(8, "FillPattern", s.bar2fillpattern);
    if (patternIf(s.bar2linepattern)) connector(8, "linePattern", s.bar2linepattern);
    // The test looks at bar 2 although red is sent: a set that leaves bar 2's colour to the
    // toolbox leaves the critical bar's alone too.
    if (colourIf(s.bar2fill)) connectorColour(8, "fillcolor", criticalRed);
    if (colourIf(s.bar2outline)) connectorColour(8, "outlinecolor", criticalRed);

    if (patternIf(s.bar3linepattern)) connector(3, "linePattern", s.bar3linepattern);
    symbolColour(5, "fillcolor", s.symbols56colour);
    symbolColour(6, "fillcolor", s.symbols56colour);
    symbolColour(5, "outlinecolor", s.symbols56colour);
    symbolColour(6, "outlinecolor", s.symbols56colour);
    symbol(5, "type", s.symbol5type);
    symbol(6, "type", s.symbol6type);
    symbol(5, "verticallevel", s.symbols56level);
    symbol(6, "verticallevel", s.symbols56level);
    connector(3, "type", s.bar3type);
    if (patternIf(s.bar3fillpattern)) connector(3, "FillPattern", s.bar3fillpattern);
    if (colourIf(s.bar3fill)) connectorColour(3, "fillcolor", s.bar3fill);
    if (colourIf(s.bar3outline)) connectorColour(3, "outlinecolor", s.bar3outline);

    symbol(11, "type", s.symbol11type);
    symbol(12, "type", s.symbol12type);
    // Neither scheme table sets this fill, so it stays at its default of 0, and symbols 11 and 12
    // are filled black.
    if (colourIf(s.symbols1112fill)) {
        symbolColour(11, "fillcolor", s.symbols1112fill);
        symbolColour(12, "fillcolor", s.symbols1112fill);
    }
    // Bar 6 is skipped only for negative values. A pattern of 0 is passed on, and the setter turns
    // it into fill pattern 1 or line pattern 26.
    if (s.bar6fillpattern >= 0) connector(6, "FillPattern", s.bar6fillpattern);
    if (colourIf(s.bar6outline)) connectorColour(6, "OutlineColor", s.bar6outline);
    if (colourIf(s.bar6fill)) connectorColour(6, "fillcolor", s.bar6fill);
    if (s.bar6linepattern >= 0) connector(6, "linePattern", s.bar6linepattern);
    if (s.bar6type >= 0) connector(6, "type", s.bar6type);

    symbol(7, "type", s.symbol7type);
    symbol(8, "type", s.symbol8type);
    // Symbols 13 and 14 and connector 7 take the ordinary task's shapes, and the symbols its level
    // too, but no colours are sent for them here.
    symbol(13, "type", s.symbol3type);
    symbol(14, "type", s.symbol4type);
    symbol(13, "verticallevel", s.symbols34level);
    symbol(14, "verticallevel", s.symbols34level);
    connector(7, "type", s.bar2type);

    // These are shape scheme 3 in colour schemes 1 to 5, as in 4 * 12 + 3 = 51. Symbols 5 and 6
    // become white with a black outline there. This must follow the general colours above, which
    // would otherwise overwrite it, and it uses local variables so that the table keeps the
    // scheme's colours.
    switch (w.whichsymbology) {
    case 3:
    case 15:
    case 27:
    case 39:
    case 51: {
        long fill = white;
        long outline = black;
        symbolColour(5, "fillcolor", fill);
        symbolColour(6, "fillcolor", fill);
        symbolColour(5, "outlinecolor", outline);
        symbolColour(6, "outlinecolor", outline);
        break;
    }
    default:
        break;
    }
    // All 32 toolbox symbols get the same positions, whatever the set. The setter needs a variable
    // to refer to, and neither name is one it checks, so 13 goes through unchanged.
    for (int k = 1; k <= 32; ++k) {
        int position = 13;
        symbol(k, "TextPosition", position);
        position = 13;
        symbol(k, "DatePosition", position);
    }
}

} // namespace wizard
