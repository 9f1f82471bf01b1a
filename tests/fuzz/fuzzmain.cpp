// The entry point of one libFuzzer harness; PRW_HARNESS names it (fuzz::plan, fuzz::chart ...).
#include "harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PRW_HARNESS(data, size);
    return 0;
}
