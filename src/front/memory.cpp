#include "front/memory.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace front {

namespace {

constexpr const char* tunable = "glibc.malloc.hugetlb";

bool chosen()
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::string(tunables).find(tunable) != std::string::npos;
}

} // namespace

void chooseHugePages()
{
    if (chosen()) return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::string value = tunables ? tunables : "";
    value += (value.empty() ? "" : ":") + std::string(tunable) + "=1";
    ::setenv("GLIBC_TUNABLES", value.c_str(), 1);
}

void workWithHugePages(char** argv)
{
    if (chosen()) return;
    chooseHugePages();
    ::execv("/proc/self/exe", argv);
    // Not started again: this process goes on as it is (a program it starts still gets the choice).
}

} // namespace front
