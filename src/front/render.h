#pragma once
// drayline render: a chart file's pages as a picture, without the program.
#include <string>

namespace front {

// Every page into a PDF, or page `page` as "png" or "svg". False with `problem` said when the
// chart cannot be read or has no such page; the output is written under a temporary name.
bool renderChart(const std::string& chart, const std::string& out, const std::string& format, int page,
                 std::string& problem);

} // namespace front
