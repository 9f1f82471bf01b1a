#include "platform/drayline/render/fastpng.h"

#include "platform/drayline/render/pngchunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace platform::drayline::render {

namespace {

using pngchunks::cannotPack;
using pngchunks::putChunk;
using pngchunks::putNumber;

constexpr std::uint32_t kRgb = 0xFFFFFF; // an RGB24 pixel's upper byte is unused

// Each byte of the pixel less the one above it (modulo 256), as the Up filter makes them.
inline std::uint32_t minus(std::uint32_t pixel, std::uint32_t above)
{
    constexpr std::uint32_t high = 0x80808080u;
    return (((pixel | high) - (above & ~high)) ^ ((pixel ^ ~above) & high)) & kRgb;
}

// Whether the four pixels from `at` on are those above them.
inline bool fourUnchanged(const std::uint32_t* pixels, const std::uint32_t* above, size_t at)
{
    constexpr std::uint64_t kTwo = std::uint64_t{kRgb} << 32 | kRgb;
    std::uint64_t p[2], a[2];
    std::memcpy(p, pixels + at, sizeof p);
    std::memcpy(a, above + at, sizeof a);
    return (((p[0] ^ a[0]) | (p[1] ^ a[1])) & kTwo) == 0;
}

// The first pixel from `x` on that differs from the one above it; `width` when none does. Pixels
// are compared four at a time; a run that goes on past a few of them (most of a chart's rows:
// white, bars, rules) is passed over by memcmp a span at a time, and the span where it stops,
// whose pixels may differ in their unused byte alone, is searched four pixels at a time again.
size_t unchangedUpTo(const std::uint32_t* pixels, const std::uint32_t* above, size_t x, size_t width)
{
    constexpr size_t kShort = 16, kSpan = 128;
    const size_t shortEnd = std::min(width, x + kShort);
    for (; x + 4 <= shortEnd; x += 4)
        if (!fourUnchanged(pixels, above, x)) break;
    if (x + 4 > shortEnd) {
        while (x + kSpan <= width && std::memcmp(pixels + x, above + x, kSpan * sizeof(std::uint32_t)) == 0)
            x += kSpan;
        for (; x + 4 <= width; x += 4)
            if (!fourUnchanged(pixels, above, x)) break;
    }
    while (x < width && ((pixels[x] ^ above[x]) & kRgb) == 0)
        ++x;
    return x;
}

} // namespace

// The signature, the header chunk and the start of the data chunk, whose length is set at the
// end, written into `png` in place of what it held.
std::string FastPngWriter::start(std::string png, int width, int height)
{
    if (width <= 0 || height <= 0) cannotPack();
    pngchunks::putStart(png, width, height);
    png += std::string(4, '\0') + "IDAT";
    return png;
}

namespace {

thread_local std::string spareRoom;

} // namespace

FastPngWriter::FastPngWriter(int width, int height)
    : width_(width), height_(height), png_(start(std::move(spareRoom), width, height)),
      above_(static_cast<size_t>(width), 0)
{
}

FastPngWriter::~FastPngWriter()
{
    if (png_.capacity() > spareRoom.capacity()) spareRoom = std::move(png_);
}

void FastPngWriter::rows(const unsigned char* pixels, int count, int stride)
{
    if (!pixels || count < 0 || given_ + count > height_) cannotPack();
    const std::uint32_t* above = above_.data();
    for (int y = 0; y < count; ++y) {
        const auto* pixelsOfRow =
            reinterpret_cast<const std::uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        row(pixelsOfRow, above);
        above = pixelsOfRow;
    }
    given_ += count;
    if (count > 0) std::memcpy(above_.data(), above, above_.size() * sizeof(std::uint32_t));
}

void FastPngWriter::row(const std::uint32_t* pixels, const std::uint32_t* above)
{
    deflate_.literal(2); // Up
    const size_t width = static_cast<size_t>(width_);
    bool zeroBefore = false; // the last byte written is 0
    std::uint32_t last = 0;  // the last pixel written as literals
    for (size_t x = 0; x < width;) {
        const std::uint32_t d = minus(pixels[x], above[x]);
        size_t end = x + 1;
        if (d == 0) {
            end = unchangedUpTo(pixels, above, end, width);
            std::uint64_t zeros = 3 * (end - x);
            if (!zeroBefore) {
                deflate_.literal(0);
                --zeros;
            }
            deflate_.repeatZero(zeros);
            zeroBefore = true;
            last = 0;
        } else if (x > 0 && d == last) {
            while (end < width && minus(pixels[end], above[end]) == d)
                ++end;
            deflate_.repeatPixel(d, end - x);
        } else {
            deflate_.pixel(d);
            zeroBefore = (d & 255) == 0;
            last = d;
        }
        x = end;
    }
}

std::string FastPngWriter::finish()
{
    if (given_ != height_) cannotPack();
    deflate_.finish();
    // The data chunk's length and check, now that it is whole.
    const size_t length = png_.size() - kDataStart - 8;
    for (int i = 0; i < 4; ++i)
        png_[kDataStart + static_cast<size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
    const auto* typed = reinterpret_cast<const Bytef*>(png_.data() + kDataStart + 4);
    putNumber(png_, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(length + 4))));
    putChunk(png_, "IEND");
    return png_; // a copy of its own size; the room stays for the next picture
}

std::string fastPng(cairo_surface_t* surface)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0) cannotPack();
    FastPngWriter writer(width, height);
    writer.rows(pixels, height, cairo_image_surface_get_stride(surface));
    return writer.finish();
}

} // namespace platform::drayline::render
