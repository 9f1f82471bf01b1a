#pragma once
// Pages made ahead of the writer by worker threads. Making a page (its layout, and its bytes)
// reads the chart and shares nothing else (the text shaper and the PDF's fonts are safe to
// share), so pages can be made side by side while the writer takes them one after another, in
// order. Only a few pages are ever held, so memory stays flat however many pages the chart has.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::drayline::render {

template <class Page> class PageQueue {
  public:
    // Pages 1..pages made by make(n) on `workers` threads (none: made when asked).
    PageQueue(int pages, std::function<Page(int)> make, int workers)
        : pages_(pages), make_(std::move(make)), workers_(std::max(0, std::min(workers, pages - 1))),
          ahead_(std::max(1, 2 * workers_))
    {
        try {
            for (int w = 0; w < workers_; ++w)
                threads_.emplace_back([this, w] { work(w + 1); });
        } catch (...) {
            stop(); // a thread that cannot be made fails the writing, after the others stop
            throw;
        }
    }
    ~PageQueue() { stop(); }
    PageQueue(const PageQueue&) = delete;
    PageQueue& operator=(const PageQueue&) = delete;

    // Page n, asked for in order 1, 2, 3 ...; a failure in making it is thrown here.
    Page take(int page)
    {
        if (threads_.empty()) return make_(page);
        std::unique_lock lock(mutex_);
        awaited_ = page;
        ready_.wait(lock, [&] { return done_.count(page) > 0 || failed_.count(page) > 0; });
        if (auto it = failed_.find(page); it != failed_.end()) std::rethrow_exception(it->second);
        Page made = std::move(done_.at(page));
        done_.erase(page);
        taken_ = page;
        const bool someoneWaits = waitingForRoom_ > 0;
        lock.unlock();
        if (someoneWaits) room_.notify_all();
        return made;
    }

  private:
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        room_.notify_all();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

    // Worker w makes pages w, w + workers, w + 2 * workers ..., never more than `ahead_` pages
    // beyond the one the writer took last.
    void work(int first)
    {
        for (int page = first; page <= pages_; page += workers_) {
            {
                std::unique_lock lock(mutex_);
                ++waitingForRoom_;
                room_.wait(lock, [&] { return stop_ || page - taken_ <= ahead_; });
                --waitingForRoom_;
                if (stop_) return;
            }
            Page made;
            std::exception_ptr failure;
            try {
                made = make_(page);
            } catch (...) {
                failure = std::current_exception();
            }
            bool awaited = false;
            {
                std::lock_guard lock(mutex_);
                if (failure)
                    failed_[page] = failure;
                else
                    done_.emplace(page, std::move(made));
                awaited = page == awaited_;
            }
            // Only the page the writer waits for wakes it: each wake costs a system call.
            if (awaited) ready_.notify_one();
        }
    }

    const int pages_;
    const std::function<Page(int)> make_;
    const int workers_;
    const int ahead_; // pages made beyond the one being written
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::map<int, Page> done_;
    std::map<int, std::exception_ptr> failed_;
    int taken_ = 0;          // the last page handed to the writer
    int awaited_ = 0;        // the page the writer waits for
    int waitingForRoom_ = 0; // workers that are too far ahead
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace platform::drayline::render
