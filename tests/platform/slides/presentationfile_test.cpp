/*
 * Exercises opening, editing and saving presentations through real files in a scratch folder. A
 * deck written by the fixture is opened, changed in memory and put on disk by save; the outcome is
 * then judged by opening the file again, by reading its parts through Package, or by comparing raw
 * bytes. Slide positions count from 1 throughout, and refusals are expected as common::AppError.
 * Each test makes its own Scratch first, because the paths come from it and its destructor removes
 * the folder.
 */
#include "slidesfixture.h"

#include "common/errors.h"
#include "platform/slides/package.h"
#include "platform/slides/presentationfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using platform::slides::Package;
using platform::slides::PresentationFile;
using slidestest::Scratch;

namespace {

std::string readBytes(const std::string& path)
{
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string partText(const std::string& path, const std::string& part)
{
    const Package package = Package::read(path);
    const std::string* bytes = package.find(part);
    // A part that is absent reads as empty text, so a search in it ends in npos and the
    // expectation fails, with no null pointer followed. The text is copied out because the package
    // dies with this function.
    return bytes ? *bytes : std::string();
}

} // namespace

TEST(PresentationFile, ANewPresentationIsTenBySevenAndAHalfInchesWithItsBlankLayout)
{
    Scratch scratch;
    slidestest::writePresentation(scratch.path("deck.pptx"), 2);
    auto file = PresentationFile::open(scratch.path("deck.pptx"));
    // Sizes are in points, 72 to the inch: 10 x 72 = 720 and 7.5 x 72 = 540.
    EXPECT_DOUBLE_EQ(file->slideWidthPoints(), 720);
    EXPECT_DOUBLE_EQ(file->slideHeightPoints(), 540);
    ASSERT_EQ(file->slideCount(), 2);
    EXPECT_EQ(file->slidePart(1), "ppt/slides/slide1.xml");
    // A slide's relationships live in a _rels folder beside it, and their targets are relative to
    // the slide's own folder, hence the leading "../" in both searches.
    const std::string rels = partText(scratch.path("deck.pptx"), "ppt/slides/_rels/slide1.xml.rels");
    EXPECT_NE(rels.find("../slideLayouts/slideLayout1.xml"), std::string::npos) << rels;
    EXPECT_NE(rels.find("../media/chartpage1.png"), std::string::npos) << rels;
    ASSERT_EQ(file->shapes(file->slidePart(2)).size(), 1u);
    EXPECT_STREQ(file->shapes(file->slidePart(2))[0].name(), "p:pic");
}

// Slides go in at the index asked for and move where they are told; the file keeps that order.
TEST(PresentationFile, SlidesAreInsertedAndMovedInTheirOrder)
{
    Scratch scratch;
    slidestest::writePresentation(scratch.path("deck.pptx"), 5);
    auto file = PresentationFile::open(scratch.path("deck.pptx"));
    // Traced by part number: 1 2 3 4 5 becomes 1 2 6 3 4 5 on adding at 3, then 1 2 3 6 4 5 on
    // moving to 4. The second slide gives 1 2 3 7 6 4 5, then 1 2 3 6 7 4 5. Part names follow
    // creation, not position, so the order has to be read from the presentation.
    const std::string first = file->addSlide(3, 12);
    file->moveSlide(first, 4);
    const std::string second = file->addSlide(4, 12);
    file->moveSlide(second, 5);
    file->save(scratch.path("deck.pptx"));

    auto again = PresentationFile::open(scratch.path("deck.pptx"));
    std::vector<std::string> order;
    for (long i = 1; i <= again->slideCount(); ++i)
        order.push_back(again->slidePart(i));
    EXPECT_EQ(order, (std::vector<std::string>{"ppt/slides/slide1.xml", "ppt/slides/slide2.xml",
                                               "ppt/slides/slide3.xml", "ppt/slides/slide6.xml",
                                               "ppt/slides/slide7.xml", "ppt/slides/slide4.xml",
                                               "ppt/slides/slide5.xml"}));
    // With seven slides, 8 would append and 9 leaves a gap, so it is refused; 0 lies before the
    // first position.
    EXPECT_THROW(again->addSlide(9, 12), common::AppError);
    EXPECT_THROW(again->moveSlide(again->slidePart(1), 0), common::AppError);
}

// A presentation that is changed keeps every part it does not touch byte for byte, and the
// file it replaces is kept as .bak.
TEST(PresentationFile, PartsThatAreNotChangedKeepTheirBytesAndTheOldFileIsKept)
{
    Scratch scratch;
    const std::string path = scratch.path("deck.pptx");
    slidestest::writePresentation(path, 3);
    // Taken before the save, which replaces the file at this path.
    const std::string before = readBytes(path);
    const Package original = Package::read(path);

    auto file = PresentationFile::open(path);
    file->addPicture(file->addSlide(2, 12), slidestest::png(4, 3), {}, 40, 30);
    file->save(path);

    EXPECT_EQ(readBytes(path + ".bak"), before);
    const Package changed = Package::read(path);
    // Adding a slide has to change these three: the content types, the slide list and the
    // presentation's relationships.
    const std::set<std::string> touched{"[Content_Types].xml", "ppt/presentation.xml",
                                        "ppt/_rels/presentation.xml.rels"};
    // Walks the original's parts, so the new slide and its picture are not compared. The presence
    // check is fatal because the next line dereferences what find returns.
    for (const auto& part : original.parts()) {
        if (touched.count(part.name)) continue;
        ASSERT_TRUE(changed.has(part.name)) << part.name;
        EXPECT_EQ(*changed.find(part.name), part.bytes) << part.name;
    }
    EXPECT_EQ(changed.parts().front().name, "[Content_Types].xml");
}

TEST(PresentationFile, WhatIsNoPresentationIsRefusedNamingTheFile)
{
    Scratch scratch;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anything opens the file.
    std::ofstream(scratch.path("notes.pptx")) << "just some text";
    // A zip that holds no presentation: a package whose main document is something else.
    Package other;
    other.set("[Content_Types].xml",
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "</Types>");
    other.set("_rels/.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
              "</Relationships>");
    other.set("word/document.xml", "<document/>");
    other.write(scratch.path("letter.pptx"));
    slidestest::writePresentation(scratch.path("deck.pptx"), 1);
    // Starts from a valid deck and spoils only the main part with an unfinished tag, so the
    // refusal must come from parsing the XML and not from the packaging.
    Package broken = Package::read(scratch.path("deck.pptx"));
    broken.set("ppt/presentation.xml", "<p:presentation");
    broken.write(scratch.path("broken.pptx"));
    // A readable zip with neither content types nor relationships; it must get the same answer as
    // the one whose main document is something else.
    Package plain;
    plain.set("readme.txt", "hello");
    plain.write(scratch.path("plain.pptx"));

    struct Case {
        std::string file;
        std::string why;
    };
    const std::vector<Case> cases{
        {scratch.path("missing.pptx"), "does not exist"},
        {scratch.path("notes.pptx"), "not a zip"},
        {scratch.path("letter.pptx"), "not a presentation"},
        {scratch.path("plain.pptx"), "not a presentation"},
        {scratch.path("broken.pptx"), "not well-formed"},
        {scratch.folder.string(), "folder"},
    };
    for (const auto& c : cases) {
        try {
            PresentationFile::open(c.file);
            // Does not stop the loop, so one file wrongly accepted still lets the remaining cases
            // run.
            ADD_FAILURE() << c.file << " was read";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::badFile) << c.file;
            EXPECT_NE(error.description.find(c.file), std::string::npos) << error.description;
            EXPECT_NE(error.description.find(c.why), std::string::npos) << error.description;
        }
    }
}

// Writing that fails leaves the file that was there as it was, and no temporary file behind.
TEST(PresentationFile, AWriteThatFailsChangesNothing)
{
    Scratch scratch;
    const std::string path = scratch.path("deck.pptx");
    slidestest::writePresentation(path, 1);
    const std::string before = readBytes(path);
    auto file = PresentationFile::open(path);
    // Leaves an unsaved change in memory, so a save that wrongly reached the original would show
    // in the byte comparison.
    file->addSlide(2, 12);
    EXPECT_THROW(file->save(scratch.path("no-such-folder/deck.pptx")), common::AppError);
    // A folder in the way of the file.
    std::filesystem::create_directories(scratch.path("taken.pptx/inside"));
    // A file cannot be renamed over a directory, so here the target's parent exists and the
    // obstacle is the target itself.
    EXPECT_THROW(file->save(scratch.path("taken.pptx")), common::AppError);
    EXPECT_EQ(readBytes(path), before);
    // Looks only at the top of the scratch folder, which is where a temporary beside taken.pptx
    // would lie.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.folder))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A save clears the temporary a killed run left beside the presentation, and a presentation
// reached through a link is written where the link points, its backup beside it, the link kept.
TEST(PresentationFile, ASaveClearsAKilledRunsTemporaryAndWritesThroughALink)
{
    Scratch scratch;
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the buffered output inherited from the test process. The
    // parent then waits, which reaps the child, so its pid no longer names a process when it goes
    // into the leftover's name.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string left = scratch.path("real.pptx.tmp-" + std::to_string(child));
    std::ofstream(left) << "left by a killed run";
    slidestest::writePresentation(scratch.path("real.pptx"), 1);
    // The target is relative, so it resolves against the link's own folder and not the working
    // directory.
    std::filesystem::create_symlink("real.pptx", scratch.path("deck.pptx"));
    auto file = PresentationFile::open(scratch.path("deck.pptx"));
    file->addSlide(2, 12);
    file->save(scratch.path("deck.pptx"));
    // Renaming a new file onto the link's path would have replaced the link with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.path("deck.pptx")));
    // The slide counts tell the versions apart: two in the file just saved, one in the backup.
    EXPECT_EQ(PresentationFile::open(scratch.path("real.pptx"))->slideCount(), 2);
    EXPECT_EQ(PresentationFile::open(scratch.path("real.pptx.bak"))->slideCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(left));
    for (const auto& entry : std::filesystem::directory_iterator(scratch.folder))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(PresentationFile, ALayoutOtherThanBlankIsTakenFromThePresentationElseItsFirst)
{
    Scratch scratch;
    // A presentation whose only layout is a title layout: the blank slide falls back to it.
    Package package = Package::read([&] {
        // The deck must exist before Package::read runs, so the lambda writes it and then hands
        // over the path. With no slides in it, the one added later becomes slide1.xml.
        slidestest::writePresentation(scratch.path("deck.pptx"), 0);
        return scratch.path("deck.pptx");
    }());
    // A copy, since the text is edited here and then set back into the same package.
    std::string layout = *package.find("ppt/slideLayouts/slideLayout1.xml");
    // The 12 is the length of type="blank". If the layout lacked that text, find would give npos
    // and replace would throw, so the test cannot go on with an unchanged layout.
    layout.replace(layout.find("type=\"blank\""), 12, "type=\"title\"");
    package.set("ppt/slideLayouts/slideLayout1.xml", layout);
    package.write(scratch.path("titled.pptx"));
    auto file = PresentationFile::open(scratch.path("titled.pptx"));
    const std::string slide = file->addSlide(1, 12);
    file->save(scratch.path("titled.pptx"));
    // A slide part that was never written also fails here, because its relationships then read as
    // empty text.
    EXPECT_NE(
        partText(scratch.path("titled.pptx"), "ppt/slides/_rels/slide1.xml.rels").find("slideLayout1.xml"),
        std::string::npos);
}
