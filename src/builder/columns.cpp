/*
 * Lays the wizard's ten column fields out on the chart grid, and holds the helpers that size
 * symbols, put smart columns aside and look for a free column. SetUpColumns drives the layout: it
 * lowers the field names, asks columnplaces for their chart columns, then takes headings and
 * format code for each placed field from the field value engine and hands them to
 * formatsinglecolumn. Width and field name come back from there through references, and the widths
 * add up in the builder and may widen the page. Apart from columnplaces, the public functions need
 * a chart in objdrayline.
 */
#include "builder/columns.h"

#include "builder/datetext.h"
#include "common/text.h"
#include "fieldvalues/columnproperties.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <array>

namespace builder {

namespace {

// The wizard's left and right column fields, in their order.
std::array<std::string*, 5> leftfields(Program& p)
{
    auto& w = p.wizard;
    // These point at the wizard's own strings, so a field lowered or stripped of blanks through
    // them changes in the wizard's settings too.
    return {&w.columnleft1, &w.columnleft2, &w.columnleft3, &w.columnleft4, &w.columnleft5};
}

std::array<std::string*, 10> rightfields(Program& p)
{
    auto& w = p.wizard;
    return {&w.columnright1, &w.columnright2, &w.columnright3, &w.columnright4, &w.columnright5,
            &w.columnright6, &w.columnright7, &w.columnright8, &w.columnright9, &w.columnright10};
}

struct ColumnHeadings {
    std::string heading1;
    std::string heading2;
    std::int16_t format = 2;
};

// The heading lines and format code of a field, as the field value engine gives them.
ColumnHeadings columnheadingsof(Program& p, const std::string& field)
{
    // The engine's answer is left in p.fields, so it is copied out right after the call.
    fieldvalues::setcolumnproperties(p, field);
    return {p.fields.columnheading1, p.fields.columnheading2, p.fields.columnformat};
}

// For these two fields formatsinglecolumn sets only indent, font size, hidden state and a width of
// 1; tag, headings and number format stay untouched. The names must already be in lower case.
bool istemplatecolumn(const std::string& field)
{
    return field == "leave" || field == "special";
}

// Sets up one wizard column in chart column `column`; the field is left as formatsinglecolumn leaves it.
void setuponecolumn(Program& p, int column, int ordinal, int& charwidth, std::string& field)
{
    auto& b = p.builder;
    ColumnHeadings headings = columnheadingsof(p, field);
    // charwidth refers to the builder's own table, so the 40 stays there. In the width below, 12
    // characters give 1.0 and 40 give about 3.33.
    if (field == "name") charwidth = 40;
    double width = charwidth * 0.5 / 6;
    p.startup.statustext = std::to_string(ordinal) + " ";
    // An ordinary column narrower than 1.0 comes back with width raised, so the total is added to
    // only after this call.
    formatsinglecolumn(p, column, headings.heading1, headings.heading2, width, headings.format, field);
    b.totalcolumnwidth += width;
}

} // namespace

void SetUpColumns(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    p.startup.statustext = "start";
    try {
        for (int column = 1; column <= 20; ++column) {
            chart.setcolumnproperty(column, "fontsize", -1);
            chart.setcolumnproperty(column, "fontstyle", -1);
        }
        auto left = leftfields(p);
        auto right = rightfields(p);
        // Lower case comes first because the later name tests are case-sensitive: "None" would
        // otherwise be given a column.
        for (auto* field : left)
            *field = common::lcase(*field);
        for (auto* field : right)
            *field = common::lcase(*field);

        std::array<std::string, 10> fields;
        for (int k = 1; k <= 5; ++k)
            fields[static_cast<size_t>(k - 1)] = *left[k - 1],
                                           fields[static_cast<size_t>(k + 4)] = *right[k - 1];
        const std::array<short, 10> places = columnplaces(fields);
        // Each counter ends one past the last column filled on its side; a set fifth left field
        // leaves nextleftcolumn at 6 even if the fields before it are empty.
        b.nextleftcolumn = 1;
        b.nextcolumn = 11;
        for (int k = 1; k <= 10; ++k) {
            const short column = places[static_cast<size_t>(k - 1)];
            if (column == 0) continue;
            std::string& field = k <= 5 ? *left[k - 1] : *right[k - 6];
            setuponecolumn(p, column, k, b.columncharwidths[k - 1], field);
            (k <= 5 ? b.nextleftcolumn : b.nextcolumn) = column + 1;
        }

        p.startup.statustext =
            "Set Page Size x: " + common::str(b.pagesizex) + " y: " + common::str(b.pagesizey);
        // The page must be at least 6 wider than the columns. With a page width of 11 and columns
        // totalling 7.5, 5 is less than 7.5, so the page becomes 13.5.
        if (b.pagesizex - 6 < b.totalcolumnwidth) {
            b.pagesizex = b.totalcolumnwidth + 6;
            chart.setpagesize(b.pagesizex, b.pagesizey);
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

// Left fields "name", "none", "start", "" and "cost" give 1, 0, 2, 0 and 5. The first four can
// reach column 4 at most, so they never collide with the fifth, and the right fields end at column
// 15 at the latest.
std::array<short, 10> columnplaces(const std::array<std::string, 10>& fields)
{
    std::array<short, 10> places{};
    short left = 1, right = 11;
    for (size_t k = 1; k <= 10; ++k) {
        const std::string& field = fields[k - 1];
        // The second field counts as set once it is not empty; the others must also sort after a
        // single blank, so a lone blank leaves them without a column.
        const bool set = (k == 2 ? !field.empty() : sortsafterblank(field)) && field != "none";
        if (!set) continue;
        short& next = k <= 5 ? left : right;
        if (k == 5) next = 5; // the fifth left field always goes to chart column 5
        places[k - 1] = next++;
    }
    return places;
}

void formatsinglecolumn(Program& p, int column, const std::string& heading1, const std::string& heading2,
                        double& width, std::int16_t& formatcode, std::string& fieldname)
{
    auto& chart = *p.builder.objdrayline;
    try {
        // Later tests win: a name holding both "text" and "number" ends with 6. The field's own
        // table code overrides these four, and "name" further down overrides even that with 4.
        if (fieldname.find("text") != std::string::npos) formatcode = 2;
        if (fieldname.find("percent") != std::string::npos) formatcode = 5;
        if (fieldname.find("cost") != std::string::npos) formatcode = 3;
        if (fieldname.find("number") != std::string::npos) formatcode = 6;
        // A field whose own row gives its code keeps it, as its headings were chosen: an accrual
        // or an outline number is text, whatever words its name holds.
        if (auto code = fieldvalues::tableformatcode(fieldname)) formatcode = *code;

        bool templatecolumn = istemplatecolumn(fieldname);
        chart.setcolumnproperty(column, "Indent", 0.0);
        // The tag is the field's key, the form every reader of column tags compares with.
        if (!templatecolumn) chart.setcolumnproperty(column, "ColumnTag", common::keyOf(fieldname));
        chart.setcolumnproperty(column, "Fontsize", -1);
        chart.setcolumnproperty(column, "Hidden", "no");
        if (!templatecolumn) chart.setcolumnproperty(column, "SmartColumn", "none");
        if (fieldname == "name") formatcode = 4;
        fieldname = common::replaceAll(fieldname, " ", "");
        if (templatecolumn) {
            chart.setcolumnwidth(column, 1);
            return;
        }
        if (width < 1.0) width = 1.0;
        chart.setcolumnwidth(column, width);
        // An unset first heading leaves the line the column already has, while the second line is
        // written either way, so an old one is cleared.
        if (sortsafterblank(heading1)) chart.setcolumnproperty(column, "ColumnHeadingLine1", heading1);
        chart.setcolumnproperty(column, "ColumnHeadingLine2", sortsafterblank(heading2) ? heading2 : "");

        // Codes 0 to 2 are passed on as the alignment itself. Codes 3, 5, 6 and 7 make a "Values"
        // smart column, shown as currency for 3, with a percent sign for 5 and with two decimals
        // for 6 and 7. Any code above 7 adds nothing to what is set above.
        switch (formatcode) {
        case 0:
        case 1:
        case 2:
            chart.setcolumnproperty(column, "TextAlign", static_cast<int>(formatcode));
            break;
        case 3:
            chart.setcolumnproperty(column, "TextAlign", 2);
            chart.setcolumnproperty(column, "SmartColumn", "Values");
            chart.setcolumnproperty(column, "DisplayColumnAsCurrency", 1);
            chart.setcalculationcolumnproperties(column, "AddPercentSign", 0);
            break;
        case 4:
            chart.setcolumnproperty(column, "TextAlign", 0);
            chart.setcolumnproperty(column, "Indent", 0.25);
            break;
        case 5:
            chart.setcolumnproperty(column, "TextAlign", 2);
            chart.setcolumnproperty(column, "SmartColumn", "Values");
            chart.setcalculationcolumnproperties(column, "AddPercentSign", 1);
            chart.setcalculationcolumnproperties(column, "JustShowKeyedValueInsummaryLines", 1);
            chart.setcolumnproperty(column, "DisplayColumnAsCurrency", 0);
            break;
        case 6:
        case 7:
            chart.setcolumnproperty(column, "SmartColumn", "Values");
            chart.setcolumnproperty(column, "numberDecimals", "2");
            chart.setcalculationcolumnproperties(column, "AddPercentSign", 0);
            chart.setcolumnproperty(column, "DisplayColumnAsCurrency", 0);
            chart.setcolumnproperty(column, "TextAlign", 2);
            if (formatcode == 7)
                chart.setcalculationcolumnproperties(column, "JustShowKeyedValueInsummaryLines", 1);
            break;
        default:
            break;
        }
    } catch (const common::AppError& error) {
        // The error ends here, so SetUpColumns goes on with the next column; properties written
        // before the failure stay.
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
    }
}

void settoolboxtrans(Program& p)
{
    try {
        // One try covers the whole loop, so the first symbol that fails ends it and the later ones
        // keep their background.
        for (int symbol = 1; symbol <= 32; ++symbol)
            p.builder.objdrayline->settoolboxsymbolproperty(symbol, "TextBack", "Transparent");
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

void setfontandsymbolsizes(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    try {
        p.startup.statustext = " scheduleheight: " + common::str(0);
        double height = common::cdbl(chart.getscheduleheight());
        chart.setfontsize(1, b.chartfontsize);
        chart.setfontsize(2, 8);
        chart.setglobalsymbolsize(0.75);
        // One side below 3 replaces both, so the page never mixes a given side with a default one.
        if (b.pagesizex < 3 || b.pagesizey < 3) {
            b.pagesizex = 11;
            b.pagesizey = 8.5;
        }
        // This also keeps the division below from meeting zero lines.
        if (b.linesperpage < 4) b.linesperpage = 12;
        p.startup.statustext = "pagesizex: " + common::str(b.pagesizex) +
                               " linesperpage: " + common::str(static_cast<double>(b.linesperpage));
        double perline = height / static_cast<double>(b.linesperpage);
        // The size follows the height per line: a height of 6 over 40 lines gives 0.15 and so 0.5,
        // while over 20 lines it gives 0.3 and keeps 0.75.
        double size = 0.75;
        if (perline < 0.11)
            size = 0.3;
        else if (perline <= 0.2)
            size = 0.5;
        else if (perline <= 0.25)
            size = 0.6;
        chart.setglobalsymbolsize(size);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

void setresetsmartcolumns(Program& p, std::int16_t& restore)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    // Column by column: a column that cannot be read or written keeps its own state and the
    // others are still put aside or brought back.
    if (restore == 0) {
        // Switched off a second time (an arm after the page set-up), the columns read "none"
        // already: what the first switch-off put aside is what the common end brings back.
        if (b.smartcolumnssaved) return;
        for (int column = 1; column <= 20; ++column) {
            auto index = static_cast<size_t>(column - 1);
            common::ignoringErrors([&] {
                // Both properties are read before either is stored, so a failed read leaves the
                // saved entries and the column as they were.
                int hidden = common::cint(chart.getcolumnproperty(column, "Hidden"));
                std::string smart = chart.getcolumnproperty(column, "SmartColumn").toText();
                b.savedhiddencolumns[index] = hidden;
                b.savedsmartcolumns[index] = smart;
                chart.setcolumnproperty(column, "SmartColumn", "none");
            });
        }
        b.smartcolumnssaved = true;
        return;
    }
    for (int column = 1; column <= 20; ++column) {
        auto index = static_cast<size_t>(column - 1);
        common::ignoringErrors([&] {
            // Only columns saved as hidden are written; the others are not made visible here.
            if (b.savedhiddencolumns[index] == 1) chart.setcolumnproperty(column, "Hidden", "Yes");
        });
    }
    if (!b.smartcolumnssaved) return;
    for (int column = 1; column <= 20; ++column) {
        const std::string& saved = b.savedsmartcolumns[static_cast<size_t>(column - 1)];
        // A column saved as "none" needs no write, since switching off left it that way.
        if (common::lcase(saved) != "none")
            common::ignoringErrors([&] { chart.setcolumnproperty(column, "SmartColumn", saved); });
    }
}

int findfreecolumn(Program& p)
{
    for (int column = 11; column <= 20; ++column)
        if (iscolumnfree(p, column)) return column;
    return -1;
}

bool iscolumnfree(Program& p, int column)
{
    auto& chart = *p.builder.objdrayline;
    // The cheapest sign of use, a width, is tested first; a tag of fewer than two characters still
    // counts as no tag.
    if (common::cdbl(chart.getcolumnproperty(column, "Width")) > 0) return false;
    if (common::lcase(chart.getcolumnproperty(column, "SmartColumn").toText()) != "none") return false;
    return common::charCount(chart.getcolumnproperty(column, "Columntag").toText()) < 2;
}

} // namespace builder
