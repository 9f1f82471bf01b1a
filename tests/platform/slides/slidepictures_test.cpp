#include "slidesfixture.h"

#include "common/errors.h"
#include "platform/slides/package.h"
#include "platform/slides/presentationfile.h"
#include "platform/slides/slidepictures.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>

using platform::slides::Package;
using platform::slides::PackageLimits;
using platform::slides::PresentationFile;
using slidestest::Scratch;

namespace {

// A picture that says what was asked of it.
class CountingDrawer : public platform::PictureDrawer {
  public:
    explicit CountingDrawer(double printPpi, bool fails = false) : printPpi_(printPpi), fails_(fails) {}
    std::string drawing() const override
    {
        ++drawings;
        return "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    }
    std::string bitmap(double pixelsPerInch) const override
    {
        if (fails_) throw common::AppError(common::err::badFile, "The picture cannot be made", "drayline");
        std::lock_guard lock(mutex_);
        asked.push_back(pixelsPerInch);
        return slidestest::png(6, 4);
    }
    double printPixelsPerInch() const override { return printPpi_; }

    mutable std::atomic<int> drawings{0};
    mutable std::vector<double> asked;

  private:
    double printPpi_;
    bool fails_;
    mutable std::mutex mutex_;
};

// The compression method of each entry of the zip at `path`.
std::map<std::string, int> methods(const std::string& path)
{
    std::map<std::string, int> out;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0)
            out[stat.name] = stat.comp_method;
    }
    zip_discard(archive);
    return out;
}

} // namespace

TEST(SlidePictures, APictureIsDrawnAtPrintQualityForTheSizeItIsShown)
{
    struct Case {
        double natural, shown, print, expected;
    };
    constexpr double shown = platform::slides::kSlidePrintDpi;
    const std::vector<Case> cases{
        {11, 9.7, 300, shown * 9.7 / 11}, // a letter page fitted to a slide
        {34, 10, 300, shown * 10 / 34.0}, // a wall chart on a slide: far fewer pixels than the page's
        {5, 10, 300, 300},                // shown larger than it is: no more than its print resolution
        {34, 10, 60, 60},                 // a page whose print resolution is held down already
        {11, 0, 300, 300},                // a size not known: its print resolution
        {0, 9.7, 300, 300},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(platform::slides::shownPixelsPerInch(c.natural, c.shown, c.print), c.expected, 1e-9)
            << c.natural << " shown " << c.shown;
}

// Pictures pasted to be drawn later are drawn when the file is written, at the size their slides
// then show them; the drawing beside the bitmap is made only where it was asked for, and the
// bitmaps are stored as they are while the XML is deflated.
TEST(SlidePictures, PicturesAreDrawnWhenWrittenAtTheirShownSizeAndStoredAsTheyAre)
{
    Scratch scratch;
    auto file = PresentationFile::blank();
    std::vector<std::shared_ptr<CountingDrawer>> drawers;
    for (int page = 1; page <= 12; ++page) {
        auto drawer = std::make_shared<CountingDrawer>(300);
        drawers.push_back(drawer);
        const std::string slide = file->addSlide(page, 12);
        // Pages 11 x 8.5 inches; odd pages as drawings with bitmaps, even ones as bitmaps.
        pugi::xml_node picture = file->addPicture(slide, drawer, page % 2 == 1, 792, 612);
        // The slide shows each page at half its size.
        auto ext = platform::slides::child(
            platform::slides::child(platform::slides::child(picture, "spPr"), "xfrm"), "ext");
        ext.attribute("cx") = 792 * 12700 / 2;
        ext.attribute("cy") = 612 * 12700 / 2;
        EXPECT_TRUE(drawer->asked.empty()) << "drawn before the file is written";
    }
    const std::string path = scratch.path("deck.pptx");
    file->save(path);
    for (size_t i = 0; i < drawers.size(); ++i) {
        ASSERT_EQ(drawers[i]->asked.size(), 1u) << "page " << i + 1;
        EXPECT_NEAR(drawers[i]->asked[0], platform::slides::kSlidePrintDpi / 2, 1e-6);
        EXPECT_EQ(drawers[i]->drawings, i % 2 == 0 ? 1 : 0) << "page " << i + 1;
    }
    const Package written = Package::read(path);
    int pngs = 0, svgs = 0;
    for (const auto& part : written.parts()) {
        if (part.name.ends_with(".png")) {
            ++pngs;
            EXPECT_EQ(part.bytes, slidestest::png(6, 4)) << part.name;
        }
        if (part.name.ends_with(".svg")) ++svgs;
    }
    EXPECT_EQ(pngs, 12);
    EXPECT_EQ(svgs, 6);
    for (const auto& [name, method] : methods(path))
        EXPECT_EQ(method, name.ends_with(".png") ? ZIP_CM_STORE : ZIP_CM_DEFLATE) << name;

    // Written again, the file holds every picture again, drawn once.
    file->save(scratch.path("again.pptx"));
    for (const auto& drawer : drawers)
        EXPECT_EQ(drawer->asked.size(), 1u);
    const Package again = Package::read(scratch.path("again.pptx"));
    ASSERT_EQ(again.parts().size(), written.parts().size());
    for (size_t i = 0; i < written.parts().size(); ++i)
        EXPECT_EQ(again.parts()[i].bytes, written.parts()[i].bytes) << written.parts()[i].name;
}

// A picture that cannot be drawn fails the writing, naming why, and nothing is written.
TEST(SlidePictures, APictureThatCannotBeDrawnWritesNothing)
{
    Scratch scratch;
    auto file = PresentationFile::blank();
    for (int page = 1; page <= 4; ++page)
        file->addPicture(file->addSlide(page, 12), std::make_shared<CountingDrawer>(300, page == 3), false,
                         792, 612);
    const std::string path = scratch.path("deck.pptx");
    try {
        file->save(path);
        FAIL() << "written";
    } catch (const common::AppError& error) {
        EXPECT_NE(error.description.find("cannot be made"), std::string::npos) << error.description;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A slide taken out goes with its part, its relationship, its type and its pictures.
TEST(SlidePictures, ADeletedSlideLeavesNothingOfItselfBehind)
{
    Scratch scratch;
    const std::string path = scratch.path("deck.pptx");
    slidestest::writePresentation(path, 2);
    auto file = PresentationFile::open(path);
    const std::string added = file->addSlide(2, 12);
    auto drawer = std::make_shared<CountingDrawer>(300);
    file->addPicture(added, drawer, true, 792, 612);
    file->deleteSlide(added);
    file->save(path);
    EXPECT_TRUE(drawer->asked.empty());
    auto reread = PresentationFile::open(path);
    ASSERT_EQ(reread->slideCount(), 2);
    const Package written = Package::read(path);
    for (const auto& part : written.parts()) {
        EXPECT_NE(part.name, added);
        EXPECT_EQ(part.bytes.find(added.substr(added.rfind('/') + 1)), std::string::npos) << part.name;
    }
    int media = 0;
    for (const auto& part : written.parts())
        if (part.name.rfind("ppt/media/", 0) == 0) ++media;
    EXPECT_EQ(media, 2);
}

// A zip that would unpack past a presentation's size is refused before it is unpacked, naming
// the file and which limit it passed.
TEST(SlidePictures, AZipPastItsLimitsIsRefusedBeforeItIsUnpacked)
{
    Scratch scratch;
    Package bomb;
    bomb.set("[Content_Types].xml", "<Types/>");
    bomb.set("ppt/media/zeros.bin", std::string(size_t(4) << 20, '\0'));
    bomb.write(scratch.path("bomb.pptx"));
    Package pictures;
    pictures.set("[Content_Types].xml", "<Types/>");
    for (int i = 0; i < 4; ++i)
        pictures.set("ppt/media/picture" + std::to_string(i) + ".png", slidestest::png(300, 200, i / 4.0));
    pictures.write(scratch.path("pictures.pptx"));

    struct Case {
        std::string file;
        PackageLimits limits;
        std::string why; // empty: read
    };
    const std::vector<Case> cases{
        {"bomb.pptx", {}, "times its packed size"},
        {"pictures.pptx", {}, ""},
        {"pictures.pptx",
         {100, std::uint64_t(1) << 20, 100, std::uint64_t(1) << 20},
         "a presentation may hold"},
        {"pictures.pptx", {std::uint64_t(1) << 30, 100, 100, std::uint64_t(1) << 20}, "a part may hold"},
    };
    for (const auto& c : cases) {
        const std::string path = scratch.path(c.file);
        try {
            Package::read(path, c.limits);
            EXPECT_TRUE(c.why.empty()) << c.file << " was read past " << c.why;
        } catch (const common::AppError& error) {
            EXPECT_FALSE(c.why.empty()) << error.description;
            EXPECT_NE(error.description.find(path), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(c.why), std::string::npos) << error.description;
        }
    }
}

// The zip is written by the package itself: every part reads back with its own bytes through a
// zip reader that checks the whole file's consistency, whatever the part holds or is named, and
// parts handed over packed are written as they were packed.
TEST(SlidePictures, AWrittenZipReadsBackPartForPart)
{
    Scratch scratch;
    std::string noise(size_t(300) << 10, '\0');
    std::uint32_t state = 1;
    for (auto& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    Package package;
    package.set("[Content_Types].xml", "<Types/>");
    package.set("ppt/empty.xml", "");
    package.set("ppt/media/b\xc3\xa4nder.svg", std::string(100000, 'x') + "<svg/>");
    package.set("ppt/media/noise.png", noise);
    package.set("ppt/media/drawn.svg", {});
    const std::string drawing =
        "<svg xmlns=\"http://www.w3.org/2000/svg\">" + std::string(5000, ' ') + "</svg>";
    const std::string path = scratch.path("deck.pptx");
    package.write(path,
                  {{"ppt/media/drawn.svg", platform::slides::packedPart("ppt/media/drawn.svg", drawing)}});

    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(archive, nullptr) << "zip error " << code;
    zip_discard(archive);
    const Package written = Package::read(path);
    ASSERT_EQ(written.parts().size(), package.parts().size());
    for (size_t i = 0; i < package.parts().size(); ++i) {
        const auto& part = package.parts()[i];
        EXPECT_EQ(written.parts()[i].name, part.name);
        EXPECT_EQ(written.parts()[i].bytes, part.name == "ppt/media/drawn.svg" ? drawing : part.bytes)
            << part.name;
    }
    for (const auto& [name, method] : methods(path))
        EXPECT_EQ(method, name.ends_with(".png") ? ZIP_CM_STORE : ZIP_CM_DEFLATE) << name;
}
