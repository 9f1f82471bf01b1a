#include "front/catalogue.h"

#include "builder/dispatch.h"
#include "common/text.h"
#include "startup/charttypenames.h"
#include "wizard/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace front {

// The command lists what the wizard's first page lists, so the two can never disagree.
const std::vector<Category>& categories()
{
    static const std::vector<Category> lists = [] {
        std::vector<Category> made;
        for (const auto& text : wizard::categoryListTexts()) {
            Category category{common::keyOf(text), {}, {}};
            for (const auto& entry : wizard::typeEntriesOf(category.key)) {
                category.typeKeys.push_back(wizard::typeKeyOf(entry));
                category.typeNames.push_back(entry);
            }
            made.push_back(std::move(category));
        }
        return made;
    }();
    return lists;
}

std::string categoryOf(const std::string& typeKey)
{
    std::string category = wizard::categoryOfType(typeKey);
    // A key the program builds that no list offers and no choice restores is built as a Gantt is.
    if (category.empty() && builder::hasdispatcharm(typeKey)) category = "gantt";
    return category;
}

std::string templateOf(const std::string& systemFolder, const std::string& typeKey)
{
    const auto file = [&](const std::string& key) { return systemFolder + "msp/" + key + ".dya"; };
    std::error_code ec;
    if (std::filesystem::is_regular_file(file(typeKey), ec)) return file(typeKey);
    const auto& table = builder::dispatchtable();
    const auto arm = table.find(typeKey);
    if (arm == table.end()) return {};
    std::set<std::string> sameArm; // sorted: the same answer on every run
    for (const auto& [key, other] : table)
        if (other == arm->second && key != typeKey) sameArm.insert(std::string(key));
    for (const auto& key : sameArm)
        if (std::filesystem::is_regular_file(file(key), ec)) return file(key);
    return {};
}

std::string nameOf(const std::string& systemFolder, const std::string& typeKey)
{
    std::string key = typeKey;
    std::string name = startup::GetFullUpperCaseText(key).toText();
    if (!name.empty()) return name;
    // A key no list offers may still have its entry in the restore of a stored choice.
    if (name = wizard::typeTextOf(typeKey); !name.empty()) return name;
    const std::string file = templateOf(systemFolder, typeKey);
    const std::string templateKey = std::filesystem::path(file).stem().string();
    return file.empty() || templateKey == typeKey ? std::string() : nameOf(systemFolder, templateKey);
}

std::vector<ListedType> listedTypes(const std::string& systemFolder, bool all)
{
    std::vector<ListedType> listed;
    std::set<std::string> keys;
    const auto add = [&](const std::string& key, const std::string& name, const std::string& category) {
        listed.push_back({key, name, category, {}, {}});
        keys.insert(key);
    };
    // A listed type is named as its list shows it.
    for (const auto& category : categories())
        for (size_t i = 0; i < category.typeKeys.size(); ++i)
            add(category.typeKeys[i], category.typeNames[i], category.key);
    if (all) {
        std::set<std::string> others;
        for (const auto& [key, arm] : builder::dispatchtable())
            if (!keys.count(std::string(key)) && !templateOf(systemFolder, std::string(key)).empty())
                others.insert(std::string(key));
        for (const auto& key : others)
            add(key, nameOf(systemFolder, key), categoryOf(key));
    }
    // Two keys may carry one display name ("datecomparison" and "datecomparison1"). Most are two
    // keys of one chart: the later line says so. Of two charts under one name each line names the
    // other key, so the planner can tell them apart.
    const auto& table = builder::dispatchtable();
    const auto sameChart = [&](const std::string& a, const std::string& b) {
        const auto armA = table.find(a), armB = table.find(b);
        return armA != table.end() && armB != table.end() && armA->second == armB->second &&
               templateOf(systemFolder, a) == templateOf(systemFolder, b);
    };
    for (size_t i = 0; i < listed.size(); ++i) {
        auto& line = listed[i];
        for (size_t j = 0; j < listed.size(); ++j) {
            const auto& other = listed[j];
            if (other.key == line.key || line.name.empty() ||
                common::lcase(other.name) != common::lcase(line.name))
                continue;
            if (sameChart(line.key, other.key)) {
                if (j < i && line.sameChartAs.empty()) line.sameChartAs = other.key;
            } else if (std::find(line.sameName.begin(), line.sameName.end(), other.key) ==
                       line.sameName.end()) {
                line.sameName.push_back(other.key);
            }
        }
    }
    return listed;
}

} // namespace front
