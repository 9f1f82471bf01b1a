#pragma once
// A PNG written for speed rather than size: every row filtered one way (Up) and packed by
// rundeflate.h, which copies runs of unchanged pixels and of one colour without searching. A page
// picture that is packed into a presentation right after is made in a fraction of the time, a
// little larger; the pixels are the same.
#include "platform/drayline/render/rundeflate.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::drayline::render {

// Packs a picture's RGB24 rows as they are given, top to bottom, a band at a time.
class FastPngWriter {
  public:
    FastPngWriter(int width, int height);
    ~FastPngWriter();
    FastPngWriter(const FastPngWriter&) = delete;
    FastPngWriter& operator=(const FastPngWriter&) = delete;
    // The next `count` rows, each `stride` bytes after the one before.
    void rows(const unsigned char* pixels, int count, int stride);
    // The PNG bytes once every row is given; throws common::AppError when rows are missing.
    std::string finish();

  private:
    static std::string start(std::string png, int width, int height);
    void row(const std::uint32_t* pixels, const std::uint32_t* above);

    // Where the data chunk starts: after the signature and the header chunk.
    static constexpr size_t kDataStart = 8 + 25;

    const int width_, height_;
    int given_ = 0;
    // The file as far as it is written, in room the thread keeps from one picture to the next:
    // growing a string of a new picture's size clears fresh memory and copies it again and again.
    std::string png_;
    RunDeflate deflate_{png_};
    std::vector<std::uint32_t> above_; // the last row given, for the next band's first row
};

// The RGB24 image surface as PNG bytes; throws common::AppError when it cannot be packed.
std::string fastPng(cairo_surface_t* surface);

} // namespace platform::drayline::render
