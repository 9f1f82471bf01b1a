#include "platform/drayline/render/smallpng.h"

#include "platform/drayline/render/pngchunks.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::drayline::render {

namespace {

using pngchunks::cannotPack;

// A row of RGB24 pixels into `out` as the Up filter makes it: its filter byte, then each byte of
// each pixel less the one above it (modulo 256).
void filterRow(const std::uint32_t* pixels, const std::uint32_t* above, size_t width, unsigned char* out)
{
    *out++ = 2;
    for (size_t x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[x], a = above[x];
        out[0] = static_cast<unsigned char>((p >> 16) - (a >> 16));
        out[1] = static_cast<unsigned char>((p >> 8) - (a >> 8));
        out[2] = static_cast<unsigned char>(p - a);
        out += 3;
    }
}

struct Rows {
    const unsigned char* pixels;
    size_t width, height, stride;
    const std::uint32_t* row(size_t y) const
    {
        return reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
    }
};

// Every row filtered, deflated at once, after `png`.
void deflateAtOnce(const Rows& rows, std::string& png)
{
    const size_t rowBytes = 1 + 3 * rows.width, size = rowBytes * rows.height;
    // Room that is written before it is read, not cleared first: the rows, and the packed stream,
    // of which only what it takes is written (and so held) in room for the worst case.
    const std::unique_ptr<unsigned char[]> filtered(new unsigned char[size]);
    const std::vector<std::uint32_t> none(rows.width, 0); // above the first row
    for (size_t y = 0; y < rows.height; ++y)
        filterRow(rows.row(y), y == 0 ? none.data() : rows.row(y - 1), rows.width,
                  filtered.get() + y * rowBytes);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    if (!compressor) cannotPack();
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    const std::unique_ptr<char[]> packed(new char[bound]);
    const size_t length = libdeflate_zlib_compress(compressor, filtered.get(), size, packed.get(), bound);
    libdeflate_free_compressor(compressor);
    if (length == 0) cannotPack();
    png.append(packed.get(), length);
}

// The same a row at a time, by zlib.
void deflateByRows(const Rows& rows, std::string& png)
{
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) cannotPack();
    std::vector<unsigned char> row(1 + 3 * rows.width);
    const std::vector<std::uint32_t> none(rows.width, 0);
    size_t used = png.size();
    int status = Z_OK;
    for (size_t y = 0; y < rows.height && status == Z_OK; ++y) {
        filterRow(rows.row(y), y == 0 ? none.data() : rows.row(y - 1), rows.width, row.data());
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == rows.height ? Z_FINISH : Z_NO_FLUSH;
        do {
            if (png.size() - used < (1 << 14)) png.resize(std::max(2 * png.size(), used + (1 << 16)));
            z.next_out = reinterpret_cast<Bytef*>(png.data() + used);
            z.avail_out = static_cast<uInt>(std::min<size_t>(png.size() - used, 1u << 30));
            status = deflate(&z, flush);
            used = static_cast<size_t>(reinterpret_cast<char*>(z.next_out) - png.data());
        } while (status == Z_OK && (z.avail_out == 0 || flush == Z_FINISH));
    }
    deflateEnd(&z);
    if (status != Z_STREAM_END) cannotPack();
    png.resize(used);
}

} // namespace

std::string smallPng(cairo_surface_t* surface, size_t mostRowsAtOnce)
{
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) cannotPack();
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0) cannotPack();
    const Rows rows{pixels, static_cast<size_t>(width), static_cast<size_t>(height),
                    static_cast<size_t>(cairo_image_surface_get_stride(surface))};
    std::string png;
    pngchunks::putStart(png, width, height);
    // The background the library's writer names for a picture without alpha: white.
    pngchunks::putChunk(png, std::string("bKGD\0\xff\0\xff\0\xff", 10));
    const size_t dataStart = png.size();
    png += std::string(4, '\0') + "IDAT";
    if ((1 + 3 * rows.width) * rows.height <= mostRowsAtOnce)
        deflateAtOnce(rows, png);
    else
        deflateByRows(rows, png);
    // The data chunk's length and check, now that it is whole.
    const size_t length = png.size() - dataStart - 8;
    if (length > 0x7FFFFFFFu) cannotPack();
    for (int i = 0; i < 4; ++i)
        png[dataStart + static_cast<size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
    const auto* typed = reinterpret_cast<const Bytef*>(png.data() + dataStart + 4);
    pngchunks::putNumber(png, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(length + 4))));
    pngchunks::putChunk(png, "IEND");
    return png;
}

} // namespace platform::drayline::render
