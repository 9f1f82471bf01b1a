#include "platform/slides/slidepictures.h"

#include "platform/slides/package.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

namespace platform::slides {

double shownPixelsPerInch(double naturalInches, double shownInches, double printPixelsPerInch)
{
    if (!(naturalInches > 0) || !(shownInches > 0) || !std::isfinite(naturalInches) ||
        !std::isfinite(shownInches))
        return printPixelsPerInch;
    return std::min(printPixelsPerInch, kSlidePrintDpi * shownInches / naturalInches);
}

std::vector<DrawnPicture> drawPictures(const std::vector<PendingPicture>& pictures)
{
    std::vector<DrawnPicture> drawn(pictures.size());
    std::vector<std::exception_ptr> failures(pictures.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < pictures.size(); i = next++) {
            const PendingPicture& picture = pictures[i];
            try {
                const double ppi = shownPixelsPerInch(picture.naturalWidthInches, picture.shownWidthInches,
                                                      picture.drawer->printPixelsPerInch());
                drawn[i].png = packedPart(picture.pngPart, picture.drawer->bitmap(ppi));
                if (!picture.svgPart.empty())
                    drawn[i].svg = packedPart(picture.svgPart, picture.drawer->drawing());
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    // Each thread beside the first draws sooner but costs time in all (its own fonts, arena and
    // fresh memory, and threads that share a core run slower): two finish a deck in four fifths of
    // the time of one for about as much time in all; four take three fifths for a tenth more.
    const size_t threads =
        std::min<size_t>(pictures.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
    std::vector<std::thread> helpers;
    try {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers than asked for: the pictures are drawn by those there are.
    }
    work();
    for (auto& helper : helpers)
        helper.join();
    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return drawn;
}

} // namespace platform::slides
