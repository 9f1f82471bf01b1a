#include "common/namekeys.h"

#include "common/text.h"

#include <functional>
#include <unordered_map>

namespace common {

const std::string& keyOfName(std::string_view name)
{
    // A node of the map is never moved or freed, so a reference to its key form stays valid.
    thread_local std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> keys;
    auto found = keys.find(name);
    if (found == keys.end()) found = keys.emplace(std::string(name), keyOf(name)).first;
    return found->second;
}

} // namespace common
