#include "platform/drayline/render/pdfparts.h"

#include "platform/drayline/render/painter.h"
#include "platform/drayline/render/pdfjoin.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::drayline::render {

namespace {

// Fewer pages per range would repeat the fonts and the shared furniture too often; more would
// hold more of the file in memory and leave threads idle at the end.
constexpr int kFewestPagesPerPart = 8;
constexpr int kMostPagesPerPart = 48;

int roundedUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

// The ranges in flight and those written but not joined yet, shared by the writers and the
// joining thread.
class Crew {
  public:
    // writePart(part) writes range `part` on one of the writer threads.
    Crew(const PartPlan& plan, std::function<std::string(int)> writePart)
        : parts_(plan.parts), window_(2 * plan.threads), writePart_(std::move(writePart))
    {
        try {
            for (int t = 0; t < plan.threads; ++t)
                threads_.emplace_back([this] { work(); });
        } catch (...) {
            stop(); // the writers started so far; a thread that cannot be made fails the PDF
            throw;
        }
    }

    ~Crew() { stop(); }

    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // Range `part` (0-based, asked for in order) once it is written; a writer's failure is
    // thrown here.
    std::string take(int part)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failure_ || written_.count(part) > 0; });
        if (failure_) std::rethrow_exception(failure_);
        std::string bytes = std::move(written_.at(part));
        written_.erase(part);
        taken_ = part + 1;
        lock.unlock();
        changed_.notify_all();
        return bytes;
    }

  private:
    // Stops the writers after the range each is on and waits for them.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

    // Each writer takes the next range not started, never more than `window_` ranges beyond
    // the last one joined.
    void work()
    {
        for (;;) {
            int part = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ >= parts_ || next_ < taken_ + window_; });
                if (stop_ || next_ >= parts_) return;
                part = next_++;
            }
            std::string bytes;
            try {
                bytes = writePart_(part);
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
                stop_ = true;
                changed_.notify_all();
                return;
            }
            {
                std::lock_guard lock(mutex_);
                written_.emplace(part, std::move(bytes));
            }
            changed_.notify_all();
        }
    }

    const int parts_;
    const int window_;
    const std::function<std::string(int)> writePart_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, std::string> written_;
    std::exception_ptr failure_;
    int next_ = 0;  // the next range to start
    int taken_ = 0; // ranges handed to the join
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

PartPlan planParts(int pages, int threads)
{
    threads = std::max(1, threads);
    pages = std::max(1, pages);
    if (threads == 1 || pages < 2 * kFewestPagesPerPart) return {1, pages, 1};
    // Whole rounds of ranges for the threads, each range as long as it may be.
    int parts = roundedUp((pages + kMostPagesPerPart - 1) / kMostPagesPerPart, threads);
    parts = std::min(parts, pages / kFewestPagesPerPart);
    const int perPart = (pages + parts - 1) / parts;
    parts = (pages + perPart - 1) / perPart;
    return {parts, perPart, std::min(threads, parts)};
}

void paintPdfInParts(int pages, const std::function<PageList(int)>& pageOf, ReplacingFile& file,
                     const std::string& title, const PartPlan& plan)
{
    pages = std::max(1, pages);
    const PageList first = pageOf(1);
    PdfJoiner joiner([&file](std::string_view bytes) {
        // A refused write (a full disk) is thrown with its own reason.
        if (!file.write(bytes.data(), bytes.size())) file.finishWriting();
    });
    {
        Crew crew(plan, [&](int part) {
            const int from = part * plan.pagesPerPart + 1;
            return paintPdfRange(first, from, std::min(pages, from + plan.pagesPerPart - 1), pageOf, title);
        });
        for (int part = 0; part < plan.parts; ++part)
            joiner.add(crew.take(part));
    }
    joiner.finish();
    file.finishWriting();
}

} // namespace platform::drayline::render
