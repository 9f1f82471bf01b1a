#include "fieldvalues/columnvalue.h"

#include "common/errors.h"
#include "common/text.h"
#include "fieldvalues/assignmentvalues.h"
#include "fieldvalues/conversions.h"
#include "fieldvalues/fieldtable.h"
#include "fieldvalues/formatting.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <cmath>
#include <cstdlib>

namespace fieldvalues {

namespace {

common::Variant startingValue(const std::string& fieldname)
{
    // Only the exact text "smartcolumn" starts empty; everything else that is not found is "NA".
    return fieldname == "smartcolumn" ? common::Variant() : common::Variant("NA");
}

void setRowStatus(Program& p)
{
    // Asked before every value, so written into the text the last status left: the text made anew
    // cost three strings a value.
    std::string& status = p.startup.statustext;
    status.assign("currentrow: ");
    common::appendStr(status, p.builder.currentrow);
}

// The build's task chain over any object that answers properties by name.
common::Variant taskChain(Program& p, const PropertyReader& read, const std::string& key,
                          common::Variant result)
{
    if (key == "none") return "";
    const FieldRow* row = findTaskField(key);
    if (!row) return result;
    if (row->conversion == Conversion::Notes) {
        // One failed read of the notes switches them off for the rest of the build, silently.
        if (!p.fields.notesavailable) return result;
        try {
            return read(row->property);
        } catch (const common::AppError&) {
            p.fields.notesavailable = false;
            return result;
        }
    }
    return convertField(p, *row, read);
}

template <typename Answer>
common::Variant answerWithErrorRoutine(Program& p, std::string& fieldname, Answer answer)
{
    setRowStatus(p);
    common::Variant result = startingValue(fieldname);
    try {
        fieldname = normalizefieldname(fieldname);
        result = answer(result);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
    return result;
}

} // namespace

std::string normalizefieldname(const std::string& name)
{
    return common::keyOf(name);
}

namespace {

// A task's answer, found among those its line has read (`keep`: and kept for the line's next asks).
common::Variant taskAnswer(Program& p, platform::Task& task, std::string& fieldname, bool keep)
{
    auto& line = p.fields.line;
    const bool kept = line.task == &task && !p.fields.assignmentmode;
    if (kept)
        for (const LineAnswer& known : line.answers)
            if (known.asked == fieldname) {
                fieldname = known.normalized;
                p.startup.statustext = "finish";
                return known.answer;
            }
    keep = keep && kept;
    std::string asked = keep ? fieldname : std::string();
    const long errors = p.startup.errorsshown;
    common::Variant answer = answerWithErrorRoutine(p, fieldname, [&](const common::Variant& start) {
        if (p.fields.assignmentmode) return columnvalueassignmentdata(p, task, fieldname);
        return taskChain(
            p, [&](const std::string& property) { return task.get(property); }, fieldname, start);
    });
    if (keep && p.startup.errorsshown == errors)
        line.answers.push_back({std::move(asked), fieldname, answer});
    return answer;
}

} // namespace

common::Variant columnvalue(Program& p, platform::Task& task, std::string& fieldname)
{
    return taskAnswer(p, task, fieldname, true);
}

common::Variant columnvalue(Program& p, const std::shared_ptr<platform::Task>& task, std::string& fieldname)
{
    if (task) return columnvalue(p, *task, fieldname);
    return answerWithErrorRoutine(p, fieldname, [&](const common::Variant&) -> common::Variant {
        throw common::AppError(91, "Object variable or With block variable not set", "columnvalue");
    });
}

common::Variant columnvalue(Program& p, platform::Assignment& assignment, std::string& fieldname)
{
    return answerWithErrorRoutine(p, fieldname, [&](const common::Variant& start) {
        if (p.fields.assignmentmode) return columnvalueassignmentdata(p, assignment, fieldname);
        return taskChain(
            p, [&](const std::string& property) { return assignment.get(property); }, fieldname, start);
    });
}

common::Variant cellvalue(Program& p, platform::Task& task, const std::string& field)
{
    // A cell's field is seldom asked again on its line: it takes a kept answer but keeps none.
    std::string key = field;
    return taskAnswer(p, task, key, false);
}

bool isfigurekey(const std::string& fieldkey)
{
    return isCostKey(fieldkey) || isPercentKey(fieldkey) || fieldkey == "cpi" || fieldkey == "spi";
}

common::Variant computedays3(Program& p, std::int32_t minutes, std::int16_t kind, std::int16_t form)
{
    p.startup.statustext = "Start";
    common::Variant result;
    try {
        long magnitude = std::labs(static_cast<long>(minutes));
        if (magnitude == 0) {
            result = form == 2 ? common::Variant("0") : common::Variant("0 days");
        } else {
            auto& plan = p.builder.objproject;
            if (!plan)
                throw common::AppError(91, "Object variable or With block variable not set", "computedays3");
            p.builder.defaultdurationunits = plan->defaultdurationunits();
            p.builder.defaultworkunits = plan->defaultworkunits();
            long units =
                kind == 1 ? p.builder.defaultdurationunits : common::clng(p.builder.defaultworkunits);
            std::string text;
            if (units > 0) text = plan->application()->durationformat(static_cast<double>(magnitude), units);
            if (minutes < 0) text = "-" + text;
            if (form != 1)
                // The number in front of the unit; a text without one (no unit to write in) gives 0.
                result = common::val(common::split(text, " ").front());
            else
                result = text;
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
    return result;
}

} // namespace fieldvalues
