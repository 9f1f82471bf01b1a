/*
 * Lays out pages on worker threads ahead of a caller that takes them one by one. Workers leave
 * each finished page, or its exception, in maps under one mutex; take() waits there and, by
 * advancing taken_, lets workers go on. Pages are to be taken in order, each once.
 */
#include "platform/drayline/render/pagequeue.h"

namespace platform::drayline::render {

PageQueue::PageQueue(int pages, std::function<PageList(int)> layOut, int workers)
    : pages_(pages), layOut_(std::move(layOut)), workers_(std::max(0, std::min(workers, pages - 1))),
      ahead_(std::max(1, 2 * workers_))
{
    for (int w = 0; w < workers_; ++w)
        threads_.emplace_back([this, w] { work(w + 1); });
}

PageQueue::~PageQueue()
{
    {
        // Under the mutex, so that no worker misses the stop between testing its condition and
        // sleeping.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    room_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

// Worker w lays out pages w, w + workers, w + 2 * workers ..., never more than `ahead_` pages
// beyond the one the painter took last.
void PageQueue::work(int first)
{
    for (int page = first; page <= pages_; page += workers_) {
        {
            std::unique_lock lock(mutex_);
            // With 3 workers ahead_ is 6: page 7 waits until page 1 is taken.
            room_.wait(lock, [&] { return stop_ || page - taken_ <= ahead_; });
            if (stop_) return;
        }
        PageList list;
        std::exception_ptr failure;
        try {
            list = layOut_(page);
        } catch (...) {
            // An exception leaving a thread would end the program, so take() rethrows it instead.
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            if (failure)
                failed_[page] = failure;
            else
                done_.emplace(page, std::move(list));
        }
        ready_.notify_all();
    }
}

PageList PageQueue::take(int page)
{
    // A single page gets no workers and is laid out here.
    if (workers_ == 0) return layOut_(page);
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return done_.count(page) > 0 || failed_.count(page) > 0; });
    if (auto it = failed_.find(page); it != failed_.end()) std::rethrow_exception(it->second);
    PageList list = std::move(done_.at(page));
    done_.erase(page);
    taken_ = page;
    lock.unlock();
    room_.notify_all();
    return list;
}

} // namespace platform::drayline::render
