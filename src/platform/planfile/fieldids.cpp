#include "platform/planfile/fieldids.h"

#include <unordered_map>

namespace platform::planfile {

namespace {

// Field ids of Microsoft Project's task custom fields. The numbering is not regular, so the table
// lists each family in runs of consecutive ids.
struct Run {
    const char* family;
    int first; // first number of the family in this run
    int last;  // last number
    long id;   // id of the first number
    int step;  // id distance between numbers
};

constexpr Run runs[] = {
    {"text", 1, 1, 188743731, 3},     {"start", 1, 1, 188743732, 3},        {"finish", 1, 1, 188743733, 3},
    {"text", 2, 2, 188743734, 3},     {"start", 2, 2, 188743735, 3},        {"finish", 2, 2, 188743736, 3},
    {"text", 3, 3, 188743737, 3},     {"start", 3, 3, 188743738, 3},        {"finish", 3, 3, 188743739, 3},
    {"text", 4, 4, 188743740, 3},     {"start", 4, 4, 188743741, 3},        {"finish", 4, 4, 188743742, 3},
    {"text", 5, 5, 188743743, 3},     {"start", 5, 5, 188743744, 3},        {"finish", 5, 5, 188743745, 3},
    {"text", 6, 10, 188743746, 1},    {"flag", 1, 10, 188743752, 1},        {"number", 1, 5, 188743767, 1},
    {"duration", 1, 3, 188743783, 1}, {"cost", 1, 3, 188743786, 1},         {"cost", 4, 10, 188743938, 1},
    {"date", 1, 10, 188743945, 1},    {"duration", 4, 10, 188743955, 1},    {"start", 6, 10, 188743962, 2},
    {"finish", 6, 10, 188743963, 2},  {"flag", 11, 20, 188743972, 1},       {"number", 6, 20, 188743982, 1},
    {"text", 11, 30, 188743997, 1},   {"outlinecode", 1, 10, 188744096, 2},
};

std::unordered_map<long, std::string> buildTable()
{
    std::unordered_map<long, std::string> table;
    for (const Run& run : runs)
        for (int n = run.first; n <= run.last; ++n)
            table[run.id + static_cast<long>(n - run.first) * run.step] = run.family + std::to_string(n);
    return table;
}

} // namespace

std::string taskFieldKeyOfId(long fieldId)
{
    static const std::unordered_map<long, std::string> table = buildTable();
    auto found = table.find(fieldId);
    return found == table.end() ? std::string() : found->second;
}

long taskFieldIdOf(const std::string& key)
{
    for (const Run& run : runs)
        for (int n = run.first; n <= run.last; ++n)
            if (key == run.family + std::to_string(n))
                return run.id + static_cast<long>(n - run.first) * run.step;
    return 0;
}

} // namespace platform::planfile
