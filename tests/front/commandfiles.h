#pragma once
// What the tests of the drayline command share: the command, the example plan, and the texts of
// the files a run leaves.
#include "../common/testfiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace frontfiles {

inline const std::string drayline = PRW_DRAYLINE;
inline const std::string examplePlan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

inline std::string readText(const std::filesystem::path& path)
{
    return testfiles::readAll(path);
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline long countOf(const std::string& text, const std::string& what)
{
    long count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

} // namespace frontfiles
