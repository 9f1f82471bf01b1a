// Times the PDF of a kept chart on its own: loads a .dya and writes its pages, as often as asked,
// then the two halves of that work apart: laying the pages out (no drawing) and writing pages
// laid out beforehand, on one thread and on every thread.
//
//   prw_pdfbench <chart.dya> [runs] [threads]   (default: 3 runs, every thread up to 8; the PDF
//                                               goes beside the chart)
//
// The road benchmark keeps its charts with --keep; this one repeats the PDF step so that it can
// be profiled without the plan reading and the build around it.
//
// The text shaper keeps the texts it has shaped, some tens of thousands: the layouts after the
// first find a small chart's texts shaped already, a large chart's long gone. Compare charts of
// two sizes by the first layout (the pdf figure of one run), not by the repeats.
#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/pictures.h"
#include "platform/drayline/render/pagelayout.h"
#include "platform/drayline/render/pdfwriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace {

struct Timing {
    double wall = 1e9, cpu = 1e9;
};

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The fastest of `runs` runs of `work`: other work on the machine only ever adds time.
Timing fastest(int runs, const std::function<void()>& work)
{
    Timing best;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processorSeconds();
        work();
        best.cpu = std::min(best.cpu, processorSeconds() - cpuStart);
        best.wall = std::min(best.wall,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace platform::drayline;
    if (argc < 2) {
        std::fprintf(stderr, "usage: prw_pdfbench <chart.dya> [runs] [threads]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    try {
        const auto doc = loadDocument(argv[1]);
        const std::string pdf = std::filesystem::path(argv[1]).replace_extension(".pdf").string();
        const Timing whole = fastest(runs, [&] { writePdf(doc, pdf); });

        // The layout alone, on this thread: every page's display list, drawn by nobody.
        size_t items = 0;
        int pages = 0;
        const Timing layout = fastest(runs, [&] {
            const render::ChartLayout chart(doc);
            pages = chart.pages();
            items = 0;
            for (int page = 1; page <= pages; ++page)
                items += chart.page(page, page == 1).items.size();
        });

        // The writing alone, of pages laid out beforehand.
        std::vector<render::PageList> lists;
        {
            const render::ChartLayout chart(doc);
            for (int page = 1; page <= chart.pages(); ++page)
                lists.push_back(chart.page(page, page == 1));
        }
        const int threads = argc > 3
                                ? std::max(1, std::atoi(argv[3]))
                                : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        auto writeLists = [&](int on) {
            render::paintPdf(
                static_cast<int>(lists.size()),
                [&](int page) { return lists[static_cast<size_t>(page - 1)]; }, pdf, doc.titles[0], on);
        };
        const Timing single = fastest(runs, [&] { writeLists(1); });
        const Timing every = fastest(runs, [&] { writeLists(threads); });

        std::printf("%zu lines, %d pages, %zu items; fastest of %d runs, wall s (processor s):\n",
                    doc.lines.size(), pages, items, runs);
        std::printf("  pdf %.3f (%.3f)   layout alone %.3f (%.3f)\n", whole.wall, whole.cpu, layout.wall,
                    layout.cpu);
        std::printf("  writing alone: one thread %.3f (%.3f)   %d threads %.3f (%.3f)\n", single.wall,
                    single.cpu, threads, every.wall, every.cpu);
    } catch (const common::AppError& error) {
        std::fprintf(stderr, "prw_pdfbench: %s\n", error.description.c_str());
        return 1;
    }
    return 0;
}
