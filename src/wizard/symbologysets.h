#pragma once
// The 72 symbology sets and how one of them is given to the chart's toolbox.
#include <string>

struct Program;

namespace platform {
class DraylineObject;
}

namespace wizard {

// Fills the symbology tables from the six colour schemes and the twelve shape schemes.
void initsymbolarrays(Program& p);
void setsymbolcolors(Program& p, int setnumber, int colourscheme);
void setsymbolshapes(Program& p, int setnumber, int shapescheme);

// Gives the toolbox of the wizard's chart the looks of the set whichsymbology. Does nothing on a
// custom template, whose toolbox is the user's own.
void setuptoolboxsymbols(Program& p);

// The toolbox setters. A value out of the property's range is replaced, and the replacement written
// back into the caller's variable; the colour setters pass everything on.
void settoolboxsymbolvalue(Program& p, int symbolnumber, const std::string& propertyname, int& value);
void settoolboxsymbolcolor(Program& p, int symbolnumber, const std::string& propertyname, long& value);
void sethorizontalconnectorproperty(Program& p, int connectornumber, const std::string& propertyname,
                                    int& value);
void sethorizontalconnectorcolor(Program& p, int connectornumber, const std::string& propertyname,
                                 long& value);

} // namespace wizard
