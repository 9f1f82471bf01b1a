// Writes a synthetic plan: prw_plangen <tasks> <file.xml>
#include "bench/plangen.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

// Leaves the seed at its default of 1, so equal task counts give equal plans.
int main(int argc, char** argv)
{
    // atoi turns text without a leading number into 0, so it is refused here.
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: prw_plangen <number of tasks> <output.xml>\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << bench::generatePlan(std::atoi(argv[1]));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
