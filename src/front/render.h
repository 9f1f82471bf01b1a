#pragma once
// drayline render: a chart file's pages as a picture, without the program.
#include <string>

namespace front {

enum class Rendered {
    done,
    refused,    // the chart cannot be read, or has no such page: nothing was written
    notWritten, // the picture could not be written (a full disk ...)
};

// Page `page` as "pdf", "png" or "svg", or with page 0 every page into a PDF. `problem` says what
// went wrong; the output is written under a temporary name and renamed.
Rendered renderChart(const std::string& chart, const std::string& out, const std::string& format, int page,
                     std::string& problem);

} // namespace front
