#pragma once
// Small pictures and presentations for the tests of slides.
#include "platform/slides/package.h"
#include "platform/slides/presentationfile.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace slidestest {

namespace fs = std::filesystem;

// A PNG of w x h pixels, one colour.
inline std::string png(int w, int h, double red = 0.2)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, red, 0.5, 0.8);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// A folder of its own for each test.
struct Scratch {
    Scratch()
    {
        folder =
            fs::temp_directory_path() / ("prw-slides-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Scratch() { fs::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    fs::path folder;
};

// A presentation of `slides` slides, one small picture each, written to `path`.
inline void writePresentation(const std::string& path, int slides)
{
    auto file = platform::slides::PresentationFile::blank();
    for (int i = 1; i <= slides; ++i) {
        const std::string part = file->addSlide(i, 12);
        file->addPicture(part, png(8, 6, i / 10.0), {}, 80, 60);
    }
    file->save(path);
}

} // namespace slidestest
