/*
 * Stores what a build knows in the chart itself, at three levels. The schedule tag holds the
 * build's settings as one comma-separated text, column tags hold field keys, and cell tags hold
 * one value of the task on that line. Settings are found again by position alone, so the writing
 * and the reading of the schedule tag must keep the same order. Cell values are escaped before
 * they are stored, and a task's dates and amounts are handed to the chart along with its cell
 * tags.
 */
#include "builder/charttags.h"

#include "common/dates.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"

namespace builder {

// The first separator is a bare comma and later ones have a space after them: a, b and c give
// "a,b, c". Fields are trimmed but not escaped, so a comma inside one would shift the positions of
// those after it.
std::string scheduletagtext(const std::vector<std::string>& fields)
{
    std::string tag;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i == 1)
            tag += ",";
        else if (i > 1)
            tag += ", ";
        tag += common::trim(fields[i]);
    }
    return tag;
}

std::vector<std::string> scheduletagpieces(const std::string& tag)
{
    return common::split(tag, ",");
}

// The percent sign is escaped as well as the comma, so that a value already holding "%2c" survives
// the round trip: "5%, ok" becomes "5%25%2c ok".
std::string tagvaluetext(const std::string& value)
{
    if (value.find_first_of("%,") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size() + 8);
    for (char c : value) {
        if (c == '%')
            out += "%25";
        else if (c == ',')
            out += "%2c";
        else
            out += c;
    }
    return out;
}

// Undoes tagvaluetext in a single pass, so a decoded percent sign is not read again: "%252c" gives
// "%2c", not a comma. Other sequences, and a percent sign with fewer than two characters after it,
// stay as they are.
std::string tagvaluefromtag(const std::string& tagText)
{
    if (tagText.find('%') == std::string::npos) return tagText;
    std::string out;
    for (size_t i = 0; i < tagText.size(); ++i) {
        if (tagText[i] == '%' && i + 2 < tagText.size()) {
            std::string code = common::lcase(tagText.substr(i + 1, 2));
            if (code == "25" || code == "2c") {
                out += code == "25" ? '%' : ',';
                // With the loop's own step this passes all three characters of the code.
                i += 2;
                continue;
            }
        }
        out += tagText[i];
    }
    return out;
}

std::string tagvalue(Program& p, platform::Task& task)
{
    std::string field = p.builder.refreshwith;
    return tagvaluetext(fieldvalues::columnvalue(p, task, field).toText());
}

void writescheduletag(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    // The position in this list is the field's index in readscheduletag; a new field belongs at
    // the end, or older tags would be misread.
    const std::vector<std::string> fields = {b.chartrefreshable ? "Refreshable" : "non-Refreshable",
                                             w.starttextfield,
                                             w.finishtextfield,
                                             w.majortypestring,
                                             w.minortypestring,
                                             std::to_string(b.msprojectversion),
                                             b.scheduletagfield6,
                                             b.scheduletagfield7,
                                             b.scheduletagfield8,
                                             b.scheduletagfield9,
                                             b.scheduletagfield10};
    const std::string tag = scheduletagtext(fields);
    b.objdrayline->setscheduletag(tag);
    b.objdrayline->setexpandedscheduletag(tag);
}

void readscheduletag(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    const std::vector<std::string> pieces = scheduletagpieces(b.objdrayline->getscheduletag().toText());
    // A tag without a comma holds no settings, so the current ones stay.
    if (pieces.size() <= 1) return;
    // A short tag (an old or hand-made template) sets only the fields it has.
    auto has = [&](size_t i) { return pieces.size() > i; };
    if (has(1)) w.starttextfield = pieces[1];
    if (has(2)) w.finishtextfield = pieces[2];
    if (has(4)) w.minortypestring = pieces[4];
    // Pieces 0 and 3 are not taken back. The version goes to chartversion, which leaves
    // msprojectversion as this run has it.
    if (has(5)) b.chartversion = static_cast<long>(common::roundHalfEven(common::val(pieces[5])));
    std::string* extra[] = {&b.scheduletagfield6, &b.scheduletagfield7, &b.scheduletagfield8,
                            &b.scheduletagfield9, &b.scheduletagfield10};
    for (size_t i = 6; i <= 10; ++i)
        if (has(i)) *extra[i - 6] = pieces[i];
}

void putouttaskcelltags(Program& p, long& line, platform::Task& task)
{
    auto& chart = *p.builder.objdrayline;
    const std::string value = tagvalue(p, task);
    // The line must exist before its cells take tags; a blank keeps column 1 clean when no field
    // fills it.
    if (chart.getlastusedline().toDouble() < static_cast<double>(line)) chart.putcell(line, 1, std::string());
    // All twenty cells carry the same value, so any one of them identifies the line's task.
    for (int column = 1; column <= 20; ++column)
        chart.putcelltag(line, column, value);
    keepplantask(p, line, task);
}

// Gives nothing unless both start and finish are dates, so a caller never gets half-filled
// figures.
std::optional<platform::PlanTaskFigures> plantaskfigures(platform::Task& task)
{
    const common::Variant start = task.get("start"), finish = task.get("Finish");
    if (!start.isDate() || !finish.isDate()) return std::nullopt;
    // To the minute, as the chart draws a symbol's time.
    const auto minute = [](common::DateTime when) {
        // Counting whole minutes from the start of the day drops the seconds: 8:30:45 is 510
        // minutes, which gives 8:30.
        return common::addMinutes(common::startOfDay(when),
                                  common::hourOf(when) * 60 + common::minuteOf(when));
    };
    platform::PlanTaskFigures figures;
    figures.start = minute(start.date());
    figures.finish = minute(finish.date());
    figures.duration = task.get("duration").toDouble();
    figures.work = task.get("work").toDouble();
    return figures;
}

// A task without both dates adds nothing here, though its cell tags are already set.
void keepplantask(Program& p, long line, platform::Task& task)
{
    if (const auto figures = plantaskfigures(task)) p.builder.objdrayline->addplantask(line, *figures);
}

void setcolumntags(Program& p)
{
    auto& w = p.wizard;
    struct Slot {
        int column;
        std::string* field;
    };
    // Left columns take 1 to 5 and right columns 11 to 15; the numbers between are not tagged
    // here.
    const Slot slots[] = {{1, &w.columnleft1},   {2, &w.columnleft2},   {3, &w.columnleft3},
                          {4, &w.columnleft4},   {5, &w.columnleft5},   {11, &w.columnright1},
                          {12, &w.columnright2}, {13, &w.columnright3}, {14, &w.columnright4},
                          {15, &w.columnright5}};
    for (const Slot& slot : slots) {
        // The column keeps the tag it already has; it is not cleared.
        if (*slot.field == "none") continue;
        // The callee takes a non-const reference, which cannot bind to a member of the const
        // table.
        int column = slot.column;
        setnewcolumntags(p, column, *slot.field);
    }
}

void setnewcolumntags(Program& p, int& column, std::string& field)
{
    // Every reader compares a column tag with a field key, so the tag is written in key form.
    p.builder.objdrayline->setcolumnproperty(column, "columntag", fieldvalues::normalizefieldname(field));
}

} // namespace builder
