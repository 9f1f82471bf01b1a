/*
 * Moves the wizard's settings between the settings store and the fields of the wizard, builder and
 * startup parts of the program. Loading reads each key as text and converts it through one of
 * several readers, which differ in what they do with a text that is no number; saving turns the
 * fields back into text and writes them one by one. The two key lists are not mirror images: the
 * load takes MSProjectFileName and GraphDist, which the save leaves alone, and the save writes
 * orientation and bOverrideTitle, which the load does not read.
 */
#include "startup/settingsblock.h"

#include "common/errors.h"
#include "common/text.h"
#include "program/program.h"
#include "startup/registry.h"

#include <cmath>
#include <limits>

namespace startup {

namespace {

std::string text(Program& p, const std::string& key, const std::string& fallback)
{
    return getregistrysetting(p, key, fallback).toText();
}

// The leading number of a stored text, 0 when there is none. A number past 16 bits gives the
// key's default, so one damaged value cannot stop the run.
std::int16_t shortOf(const std::string& stored, const std::string& fallback)
{
    try {
        return common::valShort(stored);
    } catch (const common::AppError&) {
        // The default goes through the same conversion outside the try, so it must itself fit 16
        // bits or the error reaches the caller.
        return common::valShort(fallback);
    }
}

// The fallback serves twice: for an absent key inside text, and for a stored number too large for
// 16 bits inside shortOf.
std::int16_t number(Program& p, const std::string& key, const std::string& fallback)
{
    return shortOf(text(p, key, fallback), fallback);
}

// The fallback here stands in only for an absent key. A stored text that is no number does not
// bring it back, as it would in strict.
double decimal(Program& p, const std::string& key, const std::string& fallback)
{
    return common::val(text(p, key, fallback));
}

// A stored value that must be a number. One that is not (or does not fit) gives the default,
// so that a damaged value cannot cost the settings stored after it.
double strict(Program& p, const std::string& key, const std::string& fallback)
{
    // The read and the conversion share the try, so an absent key and an unusable text both end at
    // the same default.
    try {
        return common::cdbl(common::Variant(text(p, key, fallback)));
    } catch (const common::AppError&) {
        return common::cdbl(common::Variant(fallback));
    }
}

// The 16-bit form of strict: the stored text must be a number as a whole, where number is content
// with a leading one.
std::int16_t strictShort(Program& p, const std::string& key, const std::string& fallback)
{
    try {
        return common::cint(common::Variant(text(p, key, fallback)));
    } catch (const common::AppError&) {
        return common::cint(common::Variant(fallback));
    }
}

// The wizard's position in twips from a stored pixel position. Positions are 32-bit (a window on
// a second monitor lies past 16 bits of twips); one past that gives the default position.
int wizardPosition(Program& p, const std::string& key, int twipsPerPixel)
{
    // The stored pixel position is moved by 100 before scaling. With 15 twips per pixel a stored 0
    // gives (0 + 100) * 15 = 1500, and a stored -100 gives 0. An absent or damaged value counts as
    // 0 and so lands on the default position too.
    const double twips = (strict(p, key, "0") + 100) * twipsPerPixel;
    const double rounded = common::roundHalfEven(twips);
    // The range is tested while the value is still a double, because converting one that does not
    // fit an int is undefined. The isfinite test is needed for NaN, which would pass both
    // comparisons.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return 100 * twipsPerPixel;
    return static_cast<int>(rounded);
}

// The key written by the save, or the key the program has always read when that is absent.
std::string savedOrOld(Program& p, const std::string& savedKey, const std::string& oldKey,
                       const std::string& fallback)
{
    // The old key's value is the default for the new key, so a present new key wins even when its
    // text is empty. With "shrink" absent and "reducerows" holding "1" the result is "1"; with
    // both absent it is the fallback.
    return text(p, savedKey, text(p, oldKey, fallback));
}

void load(Program& p)
{
    auto& w = p.wizard;
    auto& s = p.startup;
    auto& b = p.builder;
    // The save writes "shrink" and "bshowsummarybars": read them back, the old keys serving until then.
    w.shrink = shortOf(savedOrOld(p, "shrink", "reducerows", ""), "");
    // An empty default means 0, since a text without a leading number converts to 0.
    w.bestfit = number(p, "bestfit", "");
    w.MSProjectFileName = text(p, "MSProjectFileName", "");
    s.customtemplates = text(p, "customtemplates", "none");
    w.graph1type = common::lcase(text(p, "graph1type", "line"));
    w.graph2type = common::lcase(text(p, "graph2type", "line"));
    // Only the exact text "yes" turns the option on; "Yes" or "1" leaves it off.
    w.powerpointoption = text(p, "powerpoint", "no") == "yes";
    b.pagesizex = decimal(p, "pagesizex", "11");
    b.pagesizey = decimal(p, "pagesizey", "8.5");
    s.wizardleft = wizardPosition(p, "Drayxpos", s.twipsperpixelx);
    s.wizardtop = wizardPosition(p, "Drayypos", s.twipsperpixely);
    w.papersizestring = text(p, "papersizestring", "Letter Size(11 by 8.5 in)");
    w.ganttoptionalsymbols2 = text(p, "optionalsymbols4", "none");
    w.whichsymbology = number(p, "whichsymbology", "1");
    w.suppressshading = number(p, "SuppressShading", "1");
    w.optionalconnector2 = number(p, "OptionalConnector2", "1");
    w.optionalconnector1 = number(p, "OptionalConnector1", "1");
    // The default 16776960 is far beyond 16 bits, so this colour is read as a double through
    // strict and not through number.
    w.verticalconnectorcolor = strict(p, "verticalConnectorColor", "16776960");
    w.verticalconnectorroundedcorners = number(p, "VerticalConnectorRoundedCorners", "0");
    w.showdependencies = number(p, "showdependencies", "0");
    w.showstoplightcomparecolumns = number(p, "showstoplightcomparecolumns", "0");
    w.tagwith = text(p, "tagwith", "uniqueid");
    w.stoplight1 = text(p, "stoplight1", "none");
    w.stoplight2 = text(p, "stoplight2", "none");
    w.stoplight3 = text(p, "stoplight3", "none");
    w.stoplight4 = text(p, "stoplight4", "none");
    w.stoplight5 = text(p, "stoplight5", "none");
    w.stoplightspecial1 = text(p, "stoplightspecial1", "none");
    w.stoplightspecial2 = text(p, "stoplightspecial2", "none");
    w.stoplighttype = text(p, "stoplighttype", "none");
    w.uniqueidfordynamicrollup = text(p, "uniqueidfordynamicrollup", "uniqueid");
    w.usematchingcolors = number(p, "UseMatchingColors", "0");
    b.graphdist = text(p, "GraphDist", "TimeScaledFromProject");
    w.customrollupfield = number(p, "customrollupfield", "0");
    w.rolluplevel = number(p, "rolluplevel", "0");
    s.graphunits = text(p, "GraphUnits", "Monthly");
    w.showalltasks = number(p, "ShowAllTasks", "0");
    w.bshowbaseline = number(p, "bshowbaseline", "0");
    w.whichdatagraphontop = number(p, "whichdatagraphontop", "0");
    w.bshowsummary = shortOf(savedOrOld(p, "bshowsummarybars", "bshowsummary", "1"), "1");
    s.showuniqueidonsummary2 = number(p, "ShowUniqueIDOnSummary2", "1");
    s.numbersymboltext = number(p, "NumberSymbolText", "1");
    w.showlegend = number(p, "showlegend", "0");
    w.useroutlinelevelforsummary = number(p, "useroutlinelevelforsummary", "0");
    // Lower case matters here: the wizard's start compares this type with "custom" exactly.
    w.majortypestring = common::lcase(text(p, "majortypestring", "gantt"));
    w.minortypestring = text(p, "ptemplatename", "ganttstepbystep");
    // These copies keep the types as the load found them; main and backtowizard overwrite
    // minortypestring from other keys soon after.
    s.savedmajortypestring = w.majortypestring;
    s.savedminortypestring = w.minortypestring;
    // This read decides the final value: a text that is not wholly a number, or does not fit 16
    // bits, gives 0.
    w.showdependencies = strictShort(p, "showdependencies", "0");
    b.graphcumulative1 = number(p, "graphcum1", "0");
    b.graphcumulative2 = number(p, "graphcum2", "0");
}

void save(Program& p)
{
    auto& w = p.wizard;
    auto& b = p.builder;
    auto n = [](double value) { return common::str(value); };
    // All values are turned into text before the first write, so the writes below work from one
    // fixed set of copies.
    const std::pair<const char*, std::string> values[] = {
        {"orientation", w.orientation},
        {"bestfit", n(w.bestfit)},
        {"shrink", n(w.shrink)},
        {"graph1type", w.graph1type},
        {"graph2type", w.graph2type},
        {"papersizestring", w.papersizestring},
        {"SuppressShading", n(w.suppressshading)},
        {"WhichSymbology", n(w.whichsymbology)},
        {"bOverrideTitle", n(w.boverridetitle)},
        {"OptionalConnector2", n(w.optionalconnector2)},
        {"OptionalConnector1", n(w.optionalconnector1)},
        {"verticalConnectorColor", n(w.verticalconnectorcolor)},
        {"VerticalConnectorRoundedCorners", n(w.verticalconnectorroundedcorners)},
        {"showdependencies", n(w.showdependencies)},
        {"showstoplightcomparecolumns", n(w.showstoplightcomparecolumns)},
        {"tagwith", w.tagwith},
        {"customptemplatename", w.customptemplatename},
        {"stoplight1", w.stoplight1},
        {"stoplight2", w.stoplight2},
        {"stoplight3", w.stoplight3},
        {"stoplight4", w.stoplight4},
        {"stoplight5", w.stoplight5},
        {"stoplightspecial1", w.stoplightspecial1},
        {"stoplightspecial2", w.stoplightspecial2},
        {"stoplighttype", w.stoplighttype},
        {"uniqueidfordynamicrollup", w.uniqueidfordynamicrollup},
        {"UseMatchingColors", n(w.usematchingcolors)},
        {"GraphUnits", p.startup.graphunits},
        {"bShowBaseline", n(w.bshowbaseline)},
        {"bshowsummarybars", n(w.bshowsummary)},
        {"showlegend", n(w.showlegend)},
        {"majortypestring", w.majortypestring},
        {"minortypestring", w.minortypestring},
        {"graphcum1", n(b.graphcumulative1)},
        {"graphcum2", n(b.graphcumulative2)},
        {"pagesizex", n(b.pagesizex)},
        {"pagesizey", n(b.pagesizey)},
    };
    // The keys are written one at a time with no undo: if a write throws, the keys before it keep
    // their new values and those after it their old ones.
    for (const auto& [key, value] : values)
        saveregistrysetting(p, key, value);
}

} // namespace

// Any mode but 1 overwrites the stored settings with whatever the fields hold, so the fields must
// have been loaded or filled before such a call.
void getsetregistrysettings(Program& p, std::int16_t mode)
{
    if (mode == 1)
        load(p);
    else
        save(p);
}

} // namespace startup
