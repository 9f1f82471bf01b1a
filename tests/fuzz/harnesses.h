#pragma once
// The fuzz harnesses of the three readers of outside files: the plan reader, the chart file reader
// and the settings file reader. Each takes one input as the reader would find it in a file and
// uses everything the reader gives. The program's own AppError is the expected answer to a bad
// input; any other exception escapes the harness, and is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Opens the input as a plan and reads every field of every task, resource and assignment, the
// calendar and the time-scaled values of the plan.
void plan(const std::uint8_t* data, std::size_t size);
// Loads the input as a chart both ways (the lines from the text, and all through the JSON reader)
// and compares, saves it, loads it again and compares, and draws its first and last page.
void chart(const std::uint8_t* data, std::size_t size);
// Reads the input as the settings file, writes a key and reads the file back.
void settings(const std::uint8_t* data, std::size_t size);

// A file of this process's scratch folder holding the bytes (the readers read files).
std::string scratchFile(const char* name, const std::uint8_t* data, std::size_t size);
std::string scratchPath(const char* name);

} // namespace fuzz
