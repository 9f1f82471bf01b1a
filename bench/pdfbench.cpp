// Times the PDF of a kept chart on its own: loads a .dya and writes its pages, as often as asked.
//
//   prw_pdfbench <chart.dya> [runs]      (default: 3 runs; the PDF goes beside the chart)
//
// The road benchmark keeps its charts with --keep; this one repeats the PDF step so that it can
// be profiled without the plan reading and the build around it.
#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: prw_pdfbench <chart.dya> [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    try {
        const auto doc = platform::drayline::loadDocument(argv[1]);
        const std::string pdf = std::filesystem::path(argv[1]).replace_extension(".pdf").string();
        double best = 1e9, bestCpu = 1e9;
        const auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        };
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = cpu();
            platform::drayline::writePdf(doc, pdf);
            bestCpu = std::min(bestCpu, cpu() - cpuStart);
            best = std::min(best,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("%zu lines: fastest of %d runs %.3f s (processor time %.3f s)\n", doc.lines.size(), runs,
                    best, bestCpu);
    } catch (const common::AppError& error) {
        std::fprintf(stderr, "prw_pdfbench: %s\n", error.description.c_str());
        return 1;
    }
    return 0;
}
