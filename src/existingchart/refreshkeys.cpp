/*
 * Puts plan tasks and chart tags into one comparable key form and finds the task behind a key. Tag
 * text and field values both pass through common::keyOf, so they match when their key forms are
 * equal. taskbykey searches the index in p.existing.taskindex, built at the first lookup, while
 * taskbyuniqueid asks the plan directly. The index holds values of the field that
 * p.builder.refreshwith named when it was built, so after a change of that setting buildtaskindex
 * has to run again.
 */
#include "existingchart/refreshkeys.h"

#include "builder/charttags.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/formatting.h"
#include "fieldvalues/refreshvalues.h"
#include "platform/msproject.h"
#include "program/program.h"

#include <cmath>

namespace existingchart {

namespace {

// Chart types whose builders key their symbols by unique ID, whatever the tag field.
bool keysSymbolsByUniqueId(const std::string& typekey)
{
    static const char* const types[] = {"spacesaver",        "compactsequentialtasks", "presentationtimeline",
                                        "scatterchart",      "colorcodedrollup1",      "colorcodedrollup2",
                                        "colorcodedrollup3", "condensedfinishdates",   "combination"};
    for (const char* type : types)
        if (typekey == type) return true;
    return false;
}

} // namespace

std::string refreshkey(const Program& p)
{
    return common::keyOf(p.builder.refreshwith);
}

namespace {

// Whether a setting's key form is `key`, remembered for the setting's text last asked about: the
// refresh asks of every line and cell, and the text does not change while it runs.
class KeyIs {
  public:
    // Keeps the pointer, not a copy, so the key has to outlive the object; the callers here pass
    // literals.
    explicit KeyIs(const char* key) : key_(key) {}
    bool operator()(const std::string& setting)
    {
        // known_ forces the first call to compute: an empty setting would otherwise equal the
        // initial text_ and return an answer never worked out.
        if (!known_ || setting != text_) {
            text_ = setting;
            answer_ = common::keyOf(setting) == key_;
            known_ = true;
        }
        return answer_;
    }

  private:
    const char* key_;
    std::string text_;
    bool known_ = false;
    bool answer_ = false;
};

} // namespace

bool linesbyuniqueid(const Program& p)
{
    // One memory per thread, so no lock is needed. The text is compared at each call, so a changed
    // refreshwith is noticed.
    thread_local KeyIs uniqueid("uniqueid");
    return uniqueid(p.builder.refreshwith);
}

bool symbolsbyuniqueid(const Program& p)
{
    return linesbyuniqueid(p) || p.existing.dynamicrollupmode ||
           keysSymbolsByUniqueId(common::keyOf(p.wizard.minortypestring));
}

bool slipschart(const Program& p)
{
    const std::string type = common::keyOf(p.wizard.minortypestring);
    return type == "cdsywslps" || type == "codedsymbolswithslips";
}

bool compactganttchart(const Program& p)
{
    thread_local KeyIs compactgantt("compactgantt");
    return compactgantt(p.wizard.minortypestring);
}

std::string keyfromtag(const std::string& tagField)
{
    // keyOf runs before the decoding, so an upper-case "%2C" is already "%2c" when it is decoded:
    // "AB%2C 1" becomes "ab%2c1", then "ab,1".
    return builder::tagvaluefromtag(common::keyOf(tagField));
}

std::string taskkey(Program& p, platform::Task& task)
{
    std::string field = p.builder.refreshwith;
    return common::keyOf(fieldvalues::columnvalue(p, task, field).toText());
}

void buildtaskindex(Program& p)
{
    auto& index = p.existing.taskindex;
    index.tasks.clear();
    index.built = true;
    auto tasks = p.builder.objproject->tasks();
    for (long row = 1, rows = tasks->count(); row <= rows; ++row) {
        auto task = tasks->Item(row);
        if (!task) continue; // a blank row
        // Tasks with an empty key stay out, so an empty tag finds none. emplace keeps an entry
        // that is already there: with "a1" in rows 3 and 8, the key leads to row 3.
        std::string key = taskkey(p, *task);
        if (!key.empty()) index.tasks.emplace(std::move(key), task);
    }
}

std::shared_ptr<platform::Task> taskbykey(Program& p, const std::string& key)
{
    if (!p.existing.taskindex.built) buildtaskindex(p);
    auto found = p.existing.taskindex.tasks.find(key);
    return found == p.existing.taskindex.tasks.end() ? nullptr : found->second;
}

std::shared_ptr<platform::Task> taskbyuniqueid(Program& p, const std::string& identifier)
{
    const double number = common::val(identifier);
    // Fractions such as 12.5 are turned down, and the bound keeps the cast below within a 32-bit
    // long.
    if (number != std::floor(number) || std::fabs(number) > 2147483647.0) return nullptr;
    try {
        return p.builder.objproject->tasks()->UniqueID(static_cast<long>(number));
    } catch (const common::AppError&) {
        // A failed lookup means "no such task" here, so callers test for nullptr instead of
        // catching.
        return nullptr;
    }
}

std::string refreshfieldtext(Program& p, const std::string& field, platform::Task& task)
{
    std::string key = fieldvalues::normalizefieldname(field);
    // Money, percentages and indices read as the build's symbol texts read them.
    if (fieldvalues::isfigurekey(key))
        return fieldvalues::formatcolumnvalue(p, fieldvalues::cellvalue(p, task, key).toText(), key);
    return refreshkeytext(p, key, task);
}

std::string refreshkeytext(Program& p, const std::string& fieldkey, platform::Task& task)
{
    std::string key = fieldkey;
    if (fieldvalues::taskfieldvalueholds(key)) return fieldvalues::taskfieldvalue(p, key, task).toText();
    return fieldvalues::columnvalue(p, task, key).toText();
}

} // namespace existingchart
