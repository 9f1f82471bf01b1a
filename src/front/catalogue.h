#pragma once
// The chart categories and the chart types each offers, as the wizard's first page lists them.
#include <string>
#include <vector>

namespace front {

struct Category {
    std::string key;
    std::vector<std::string> typeKeys;
    std::vector<std::string> typeNames; // as the list shows them, one for each key
};

// The eleven categories in list order; Custom lists the user's own templates, so no types.
const std::vector<Category>& categories();
// The category a type key is built in (the wizard's, see wizard::categoryOfType; a key only the
// builder knows is built as a Gantt); empty for a key the program does not build.
std::string categoryOf(const std::string& typeKey);

// The template file `new` builds the type from (<system folder>msp/<key>.dya): its own, else that
// of a type the program builds the same way (an older key of it); empty when there is none.
std::string templateOf(const std::string& systemFolder, const std::string& typeKey);
// The type's display name: the program's, else the list's, else that of the type whose template
// it takes; empty when none is known.
std::string nameOf(const std::string& systemFolder, const std::string& typeKey);

// One line of `drayline types`.
struct ListedType {
    std::string key, name, category;
    std::vector<std::string> sameName; // the other listed keys of that name, in list order
    // The key listed before it under which the program builds the very same chart (the same arm
    // from the same template), when there is one; sameName then names other charts alone.
    std::string sameChartAs;
};
// The wizard's lists in their order, each category's types under it, so that a type two
// categories offer is listed under both; with all, then the keys the program builds that no list
// offers (those of a custom template only left out), in key order.
std::vector<ListedType> listedTypes(const std::string& systemFolder, bool all);

} // namespace front
