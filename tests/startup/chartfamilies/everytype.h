#pragma once
// Every chart type the program builds, with the category it is built in, for the tests that
// build them all.
#include "../builder/buildharness.h"

#include "builder/dispatch.h"
#include "wizard/catalogue.h"

#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace everytype {

struct ChartType {
    std::string category, key;
};

// Named by its key in the tests' messages.
inline void PrintTo(const ChartType& type, std::ostream* out)
{
    *out << type.key;
}

inline std::vector<ChartType> all()
{
    std::vector<ChartType> out;
    for (const auto& text : wizard::categoryListTexts()) {
        const std::string category = common::keyOf(text);
        for (const auto& entry : wizard::typeEntriesOf(category)) {
            const std::string key = wizard::typeKeyOf(entry);
            const bool listed =
                std::any_of(out.begin(), out.end(), [&](const ChartType& t) { return t.key == key; });
            if (!listed) out.push_back({category, key});
        }
    }
    // The keys no list offers that have a template of their own (the colour-coded rollups, the
    // combination chart) are built as summary charts.
    for (const auto& [key, arm] : builder::dispatchtable()) {
        const std::string name(key);
        const bool listed =
            std::any_of(out.begin(), out.end(), [&](const ChartType& t) { return t.key == name; });
        if (!listed && std::filesystem::exists(buildtest::systemFolder() + "msp/" + name + ".dya"))
            out.push_back({"summary", name});
    }
    std::sort(out.begin(), out.end(), [](const ChartType& a, const ChartType& b) { return a.key < b.key; });
    return out;
}

// A test name made of the key.
template <class Info> std::string nameOf(const Info& info)
{
    std::string name;
    for (const char c : info.param.key)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace everytype
