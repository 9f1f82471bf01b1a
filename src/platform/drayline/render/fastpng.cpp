#include "platform/drayline/render/fastpng.h"

#include "common/errors.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::drayline::render {

namespace {

void putNumber(std::string& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putNumber(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    putNumber(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

[[noreturn]] void cannotPack()
{
    throw common::AppError(common::err::badFile, "The picture cannot be written: it cannot be packed as PNG.",
                           "drayline");
}

} // namespace

std::string fastPng(cairo_surface_t* surface)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0) cannotPack();

    std::string header;
    putNumber(header, static_cast<std::uint32_t>(width));
    putNumber(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, filter 0, no interlace

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) cannotPack();
    std::string packed;
    std::vector<unsigned char> row(1 + 3 * static_cast<size_t>(width));
    std::vector<unsigned char> buffer(1 << 16);
    auto pump = [&](int flush) {
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            const int status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR) {
                deflateEnd(&z);
                cannotPack();
            }
            packed.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    // Filter 2 (Up) on every row: each byte less the one above it. A chart's rows mostly repeat
    // the row above (white, bars, rules), which makes them zeros; it packs far better than Sub.
    std::vector<unsigned char> above(3 * static_cast<size_t>(width), 0), rgb(above.size());
    row[0] = 2;
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        unsigned char* out = rgb.data();
        for (int x = 0; x < width; ++x, out += 3) {
            const std::uint32_t pixel = source[x];
            out[0] = static_cast<unsigned char>(pixel >> 16);
            out[1] = static_cast<unsigned char>(pixel >> 8);
            out[2] = static_cast<unsigned char>(pixel);
        }
        for (size_t i = 0; i < rgb.size(); ++i)
            row[i + 1] = static_cast<unsigned char>(rgb[i] - above[i]);
        above.swap(rgb);
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        pump(Z_NO_FLUSH);
    }
    z.next_in = nullptr;
    z.avail_in = 0;
    pump(Z_FINISH);
    deflateEnd(&z);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace platform::drayline::render
