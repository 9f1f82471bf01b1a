#pragma once
// Pages laid out ahead of the painter by worker threads. The layout of a page reads the chart
// and shares nothing else (the text shaper is safe to share), so pages can be laid out side by
// side while the painter draws them one after another, in order. Only a few pages are ever
// held, so memory stays flat however many pages the chart has.
#include "platform/drayline/render/displaylist.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::drayline::render {

class PageQueue {
  public:
    // Pages 1..pages made by layOut(n) on `workers` threads (none: made when asked).
    PageQueue(int pages, std::function<PageList(int)> layOut, int workers);
    ~PageQueue();
    PageQueue(const PageQueue&) = delete;
    PageQueue& operator=(const PageQueue&) = delete;

    // Page n, asked for in order 1, 2, 3 ...; a failure of its layout is thrown here.
    PageList take(int page);

  private:
    void work(int first);

    const int pages_;
    const std::function<PageList(int)> layOut_;
    const int workers_;
    const int ahead_; // pages laid out beyond the one being painted
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::map<int, PageList> done_;
    std::map<int, std::exception_ptr> failed_;
    int taken_ = 0; // the last page handed to the painter
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace platform::drayline::render
