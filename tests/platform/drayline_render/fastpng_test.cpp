// The PNG writers: every stream packed for speed inflates to what it was given, check included, and
// a picture packed either way reads back with its own pixels whatever its runs and however its rows
// are given.
#include "pngpixels.h"

#include "platform/drayline/render/fastpng.h"
#include "platform/drayline/render/rundeflate.h"
#include "platform/drayline/render/smallpng.h"

#include "common/errors.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace render_test {
namespace {

using namespace platform::drayline::render;

// The bytes a zlib stream inflates to; its check is checked. Fails the test when it does not inflate.
std::string inflated(const std::string& stream, size_t expected)
{
    std::string out(expected + 1, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    const int status =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
    EXPECT_EQ(status, Z_OK);
    out.resize(status == Z_OK ? length : 0);
    return out;
}

// Literals and copies as a caller gives them, with the bytes they stand for.
struct Stream {
    std::string packed, plain;
    RunDeflate deflate{packed};
    void literal(unsigned char byte)
    {
        deflate.literal(byte);
        plain.push_back(static_cast<char>(byte));
    }
    void repeatPixel(std::uint64_t count)
    {
        const std::string pixel = plain.substr(plain.size() - 3);
        const std::uint32_t pattern = static_cast<std::uint32_t>(static_cast<unsigned char>(pixel[0]) << 16 |
                                                                 static_cast<unsigned char>(pixel[1]) << 8 |
                                                                 static_cast<unsigned char>(pixel[2]));
        deflate.repeatPixel(pattern, count);
        for (std::uint64_t i = 0; i < count; ++i)
            plain += pixel;
    }
    void repeatZero(std::uint64_t count)
    {
        deflate.repeatZero(count);
        plain.append(count, '\0');
    }
};

TEST(RunDeflate, EveryStreamInflatesToWhatItWasGiven)
{
    struct Case {
        const char* name;
        std::function<void(Stream&)> give;
    };
    const Case cases[] = {
        {"nothing", [](Stream&) {}},
        {"one literal", [](Stream& s) { s.literal(7); }},
        {"copies of every length up to two longest and beyond",
         [](Stream& s) {
             for (std::uint64_t n = 1; n <= 520; ++n) {
                 s.literal(0);
                 s.repeatZero(n);
                 s.literal(static_cast<unsigned char>(n));
                 s.literal(3);
                 s.literal(200);
                 s.repeatPixel(n);
             }
         }},
        {"a run longer than a block",
         [](Stream& s) {
             s.literal(0);
             s.repeatZero(5'000'000);
             s.literal(1);
             s.literal(2);
             s.literal(3);
             s.repeatPixel(1'000'000);
         }},
        // Frequencies of the Fibonacci numbers make the deepest Huffman tree there is, deeper than
        // deflate allows, over several blocks.
        {"fibonacci frequencies",
         [](Stream& s) {
             std::vector<unsigned char> bytes;
             std::uint32_t a = 1, b = 1;
             for (int symbol = 0; symbol < 24; ++symbol, std::swap(a, b), b += a)
                 bytes.insert(bytes.end(), a, static_cast<unsigned char>(symbol * 10 + 1));
             std::shuffle(bytes.begin(), bytes.end(), std::mt19937(5));
             for (const auto byte : bytes)
                 s.literal(byte);
         }},
        {"noise",
         [](Stream& s) {
             std::mt19937 random(11);
             for (int i = 0; i < 300'000; ++i) {
                 s.literal(static_cast<unsigned char>(random()));
                 if (random() % 50 == 0) s.repeatPixel(random() % 400 + 1);
                 if (random() % 50 == 0) {
                     s.literal(0);
                     s.repeatZero(random() % 400 + 1);
                 }
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stream s;
        c.give(s);
        s.deflate.finish();
        const std::string back = inflated(s.packed, s.plain.size());
        EXPECT_EQ(back.size(), s.plain.size());
        EXPECT_TRUE(back == s.plain);
    }
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The zlib stream of a PNG's one data chunk.
std::string dataOf(const std::string& png)
{
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const auto byte = [&](size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i]));
        };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (png.compare(at + 4, 4, "IDAT") == 0) return png.substr(at + 8, length);
        at += 12 + length;
    }
    return {};
}

struct Picture {
    const char* name;
    int width, height;
    std::function<void(cairo_t*)> draw;
};

// Pictures of runs of a colour and of unchanged rows, of rows unlike the ones above, and of every
// byte value.
std::vector<Picture> pictures()
{
    const auto noise = [](cairo_t* cr) {
        cairo_surface_t* target = cairo_get_target(cr);
        cairo_surface_flush(target);
        std::mt19937 random(3);
        unsigned char* data = cairo_image_surface_get_data(target);
        for (int i = 0; i < cairo_image_surface_get_stride(target) * cairo_image_surface_get_height(target);
             ++i)
            data[i] = static_cast<unsigned char>(random() % 3 == 0 ? random() : 0);
        cairo_surface_mark_dirty(target);
    };
    auto rgb = [](cairo_t* cr, double r, double g, double b) { cairo_set_source_rgb(cr, r, g, b); };
    return {
        {"one white pixel", 1, 1,
         [rgb](cairo_t* cr) {
             rgb(cr, 1, 1, 1);
             cairo_paint(cr);
         }},
        {"a column", 1, 40,
         [rgb](cairo_t* cr) {
             rgb(cr, 0, 0.5, 1);
             cairo_rectangle(cr, 0, 10, 1, 7);
             cairo_fill(cr);
         }},
        // Runs of a colour and of unchanged pixels longer than a copy, after pixels whose last
        // byte is and is not zero, and single pixels between them.
        {"bars and rules", 997, 203,
         [rgb](cairo_t* cr) {
             rgb(cr, 1, 1, 1);
             cairo_paint(cr);
             rgb(cr, 0, 0, 1);
             cairo_rectangle(cr, 3, 20, 900, 30);
             cairo_fill(cr);
             rgb(cr, 1, 1, 0);
             cairo_rectangle(cr, 0, 60, 997, 1);
             cairo_fill(cr);
             rgb(cr, 0, 0, 0);
             for (int x = 0; x < 997; x += 2)
                 cairo_rectangle(cr, x, 100, 1, 3);
             cairo_fill(cr);
             cairo_set_line_width(cr, 0.7);
             cairo_move_to(cr, 10.3, 110);
             cairo_line_to(cr, 980.6, 200);
             cairo_stroke(cr);
         }},
        {"noise", 301, 77, noise},
        // Packed larger than the room a writer starts with.
        {"noise of many rows", 1201, 700, noise},
    };
}

Surface drawn(const Picture& c)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.width, c.height));
    cairo_t* cr = cairo_create(surface.get());
    c.draw(cr);
    cairo_destroy(cr);
    return surface;
}

TEST(FastPng, APictureReadsBackWithItsPixelsWhateverItsRuns)
{
    for (const Picture& c : pictures()) {
        SCOPED_TRACE(c.name);
        const Surface surface = drawn(c);
        const std::string pixels = pixelsOf(surface.get());
        const std::string png = fastPng(surface.get());
        EXPECT_TRUE(pixelsOf(png) == pixels);
        EXPECT_FALSE(pixels.empty());
        const size_t filtered = static_cast<size_t>(c.height) * (1 + 3 * static_cast<size_t>(c.width));
        EXPECT_EQ(inflated(dataOf(png), filtered).size(), filtered);

        // Given in bands, the rows make the same file, also by two writers at once on one thread
        // (each writes in room of its own).
        const int stride = cairo_image_surface_get_stride(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        FastPngWriter writer(c.width, c.height), beside(c.width, c.height);
        for (int y = 0; y < c.height; y += 7) {
            writer.rows(data + static_cast<size_t>(y) * stride, std::min(7, c.height - y), stride);
            beside.rows(data + static_cast<size_t>(y) * stride, std::min(7, c.height - y), stride);
        }
        EXPECT_TRUE(writer.finish() == png);
        EXPECT_TRUE(beside.finish() == png);
    }
}

TEST(FastPng, RowsMissingOrTooManyAreRefused)
{
    std::vector<std::uint32_t> rows(4 * 3, 0xFFFFFFu);
    const auto* data = reinterpret_cast<const unsigned char*>(rows.data());
    FastPngWriter short_(4, 3);
    short_.rows(data, 2, 16);
    EXPECT_THROW(short_.finish(), common::AppError);
    FastPngWriter long_(4, 3);
    EXPECT_THROW(long_.rows(data, 4, 16), common::AppError);
    EXPECT_THROW(FastPngWriter(0, 3), common::AppError);
}

// Packed small, every row filtered from the one above it, all rows at once or (a picture too
// large for that) a row at a time: the pixels read back as they were drawn, the first row's from
// nothing above it, bytes below the ones above them included.
TEST(SmallPng, APictureReadsBackWithItsPixels)
{
    for (const Picture& c : pictures()) {
        SCOPED_TRACE(c.name);
        const Surface surface = drawn(c);
        const std::string pixels = pixelsOf(surface.get());
        EXPECT_FALSE(pixels.empty());
        const size_t filtered = static_cast<size_t>(c.height) * (1 + 3 * static_cast<size_t>(c.width));
        for (const size_t atOnce : {kMostRowsAtOnce, size_t{0}}) {
            SCOPED_TRACE(atOnce);
            const std::string png = smallPng(surface.get(), atOnce);
            EXPECT_TRUE(pixelsOf(png) == pixels);
            EXPECT_EQ(inflated(dataOf(png), filtered).size(), filtered);
        }
    }
}

TEST(SmallPng, OnlyAPictureOfPixelsIsPacked)
{
    const Surface withAlpha(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3));
    EXPECT_THROW(smallPng(withAlpha.get()), common::AppError);
    const Surface empty(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0));
    EXPECT_THROW(smallPng(empty.get()), common::AppError);
}

} // namespace
} // namespace render_test
