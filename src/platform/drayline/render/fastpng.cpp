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
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        // Filter 1 (Sub): each byte less the one a pixel before it; flat areas become zeros.
        row[0] = 1;
        unsigned char before[3] = {0, 0, 0};
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = source[x];
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                          static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)};
            unsigned char* out = &row[1 + 3 * static_cast<size_t>(x)];
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<unsigned char>(rgb[c] - before[c]);
                before[c] = rgb[c];
            }
        }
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
