#pragma once
// The pixels of pictures, to compare them: four bytes a pixel, row by row, the unused byte of an
// RGB surface's pixel set as cairo sets it when it reads a PNG back.
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace render_test {

inline std::string pixelsOf(cairo_surface_t* surface)
{
    std::string pixels;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return pixels;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool rgb = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = cairo_image_surface_get_data(surface) + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + 4 * static_cast<size_t>(x), 4);
            if (rgb) pixel |= 0xFF000000u;
            pixels.append(reinterpret_cast<const char*>(&pixel), 4);
        }
    }
    return pixels;
}

// A PNG read back by cairo, for the caller to destroy; a surface in error when it is no PNG.
inline cairo_surface_t* surfaceOf(const std::string& png)
{
    struct Reader {
        const std::string& bytes;
        size_t at = 0;
    } reader{png};
    return cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto& r = *static_cast<Reader*>(closure);
            if (r.at + length > r.bytes.size()) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r.bytes.data() + r.at, length);
            r.at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
}

// The pixels of a PNG as cairo reads them back; empty when it is no PNG.
inline std::string pixelsOf(const std::string& png)
{
    cairo_surface_t* surface = surfaceOf(png);
    std::string pixels = pixelsOf(surface);
    cairo_surface_destroy(surface);
    return pixels;
}

} // namespace render_test
