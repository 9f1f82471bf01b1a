// The fuzz harnesses without libFuzzer: every file of the corpus folders named goes through one
// harness once. CTest runs it over tests/fuzz/corpus, so that every input that ever found a fault
// keeps being tried.
// Usage: fuzz_replay plan|chart|settings <file or folder>...
#include "harnesses.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const std::map<std::string, void (*)(const std::uint8_t*, std::size_t)> harnesses = {
        {"plan", fuzz::plan}, {"chart", fuzz::chart}, {"settings", fuzz::settings}};
    if (argc < 3 || !harnesses.count(argv[1])) {
        std::fprintf(stderr, "usage: %s plan|chart|settings <file or folder>...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::recursive_directory_iterator(argv[i]))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs\n");
        return 2;
    }
    int findings = 0;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            harnesses.at(argv[1])(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const std::exception& e) {
            ++findings;
            std::fprintf(stderr, "finding: %s: %s\n", input.c_str(), e.what());
        } catch (...) {
            ++findings;
            std::fprintf(stderr, "finding: %s: an exception that is not a std::exception\n", input.c_str());
        }
    }
    std::printf("%zu inputs, %d findings\n", inputs.size(), findings);
    return findings == 0 ? 0 : 1;
}
