#include "front/catalogue.h"

#include "common/text.h"
#include "wizard/catalogue.h"

namespace front {

// The command lists what the wizard's first page lists, so the two can never disagree.
const std::vector<Category>& categories()
{
    static const std::vector<Category> lists = [] {
        std::vector<Category> made;
        for (const auto& text : wizard::categoryListTexts()) {
            Category category{common::keyOf(text), {}};
            for (const auto& entry : wizard::typeEntriesOf(category.key))
                category.typeKeys.push_back(wizard::typeKeyOf(entry));
            made.push_back(std::move(category));
        }
        return made;
    }();
    return lists;
}

std::string categoryOf(const std::string& typeKey)
{
    for (const auto& category : categories())
        for (const auto& key : category.typeKeys)
            if (key == typeKey) return category.key;
    return {};
}

} // namespace front
