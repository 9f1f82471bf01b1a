#include "existingchart/powerpointcopy.h"

#include "common/text.h"
#include "existingchart/operations.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/powerpoint.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/objects.h"
#include "startup/registry.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace existingchart {

namespace {

// A clipboard that another program holds open is given this many short tries.
constexpr int clipboardTries = 5;
constexpr auto clipboardPause = std::chrono::milliseconds(100);

platform::DraylineObject& chartOf(Program& p)
{
    if (!p.existing.objdraypowerpoint)
        throw common::AppError(common::err::objectRequired, "Object required", "objdraypowerpoint");
    return *p.existing.objdraypowerpoint;
}

void say(Program& p, const std::string& text)
{
    if (p.existing.objdraypowerpoint && common::ignoringErrors([&] { chartOf(p).DisplayMessageBox(text); }))
        return;
    p.os.desktop->messageBox(text, platform::MessageButtons::OK);
}

// The end of every copy: the chart stays open in the charting application. A chart copied from
// its file is only read: kept open, the engine would write it back with the copy's page choice.
[[noreturn]] void endcopy(Program& p, common::EndReason reason)
{
    if (p.builder.buildstarted) common::ignoringErrors([&] { chartOf(p).KeepScheduleOpen(); });
    startup::Endprogram(p, reason);
}

std::shared_ptr<platform::PowerPointApplication> createPowerPoint(Program& p)
{
    if (!p.os.powerpoint)
        throw common::AppError(common::err::cannotCreateObject,
                               "ActiveX component can't create object: PowerPoint.application", "PowerPoint");
    p.existing.objpowerpoint = p.os.powerpoint->create("PowerPoint.application");
    return p.existing.objpowerpoint;
}

void copyPageToClipboard(Program& p)
{
    for (int attempt = 1;; ++attempt) {
        try {
            chartOf(p).copymetafiletoclipboard();
            return;
        } catch (const common::AppError& error) {
            if (error.number != common::err::clipboardBusy || attempt == clipboardTries) throw;
        }
        std::this_thread::sleep_for(clipboardPause);
    }
}

void pastePage(Program& p, platform::PowerPointSlide& slide, double version)
{
    auto shapes = slide.Shapes();
    auto shape = version >= 10 ? shapes->PasteSpecial(2) : shapes->Paste();
    // The shape the paste made, whatever else the slide holds.
    RescalePictures(p, slide, *shape);
}

// What the user is told when a copy stopped part way.
std::string failureText(int page, std::int16_t copied, const common::AppError& error)
{
    if (copied == 0 && page <= 1)
        return "Copying the chart to PowerPoint failed: " + error.description + "  Nothing was copied.";
    return "Copying page " + std::to_string(page) +
           " of the chart to PowerPoint failed: " + error.description + "  The " + std::to_string(copied) +
           (copied == 1 ? " slide" : " slides") + " made before it are kept.";
}

void tellLeftOut(Program& p, const std::optional<int>& pages)
{
    if (!pages) return;
    say(p, "The chart has " + std::to_string(*pages) + " pages; slides take the first " +
               std::to_string(maximumSlidePages) + " of them, so pages " +
               std::to_string(maximumSlidePages + 1) + " to " + std::to_string(*pages) + " were left out.");
}

// One copy of the chart's pages to slides, page by page, and the end of the program after it:
// the caller's page count is the number of slides made.
class PageCopy {
  public:
    PageCopy(Program& p, std::int16_t& pages) : p_(p), pages_(pages)
    {
        if (p.builder.escapepressed) endcopy(p, common::EndReason::failed);
    }

    // The chart's page count, held to what slides take (the pages left out are said at the end);
    // a chart without pages ends the copy.
    int pagecount()
    {
        const int pages = static_cast<int>(common::val(chartOf(p_).getnumberofpages().toText()));
        if (pages > maximumSlidePages) leftOut_ = pages;
        if (pages < 1) stop(noPagesMessage);
        return std::min(pages, maximumSlidePages);
    }

    // The chart turned to the page and the page put on the clipboard.
    void topage(int page)
    {
        page_ = page;
        chartOf(p_).setcurrentpage(page);
        copyPageToClipboard(p_);
    }
    // The slide the page goes on, made before the page is pasted.
    void slide(std::shared_ptr<platform::PowerPointSlide> slide) { unfinished_ = std::move(slide); }
    // The page's slide is made.
    void copied()
    {
        copied_ = static_cast<std::int16_t>(page_);
        unfinished_.reset();
    }

    // Says why nothing is copied and ends the copy.
    [[noreturn]] void stop(const std::string& message)
    {
        say(p_, message);
        pages_ = 0;
        endcopy(p_, common::EndReason::failed);
    }
    // The copy stopped part way: the slides made so far are kept.
    [[noreturn]] void failed(const common::AppError& error)
    {
        // A slide the page never reached is no slide made: it goes, so that a copy that copied
        // nothing leaves nothing behind.
        if (unfinished_) common::ignoringErrors([&] { unfinished_->Delete(); });
        pages_ = copied_;
        say(p_, failureText(page_, copied_, error));
        endcopy(p_, common::EndReason::failed);
    }
    [[noreturn]] void done()
    {
        pages_ = copied_;
        tellLeftOut(p_, leftOut_);
        endcopy(p_, common::EndReason::done);
    }

  private:
    Program& p_;
    std::int16_t& pages_;
    int page_ = 0;
    std::int16_t copied_ = 0;
    std::optional<int> leftOut_;
    std::shared_ptr<platform::PowerPointSlide> unfinished_;
};

} // namespace

void copydraytopower(Program& p)
{
    auto& e = p.existing;
    auto& s = p.startup;
    if (p.builder.escapepressed) return;
    // A "buildppt" build reaches the copy at the driver's end and again in the dispatch.
    if (e.powerpointcopystarted) return;
    e.powerpointcopystarted = true;

    // After a build the chart just built is copied, whichever road built it; a "buildppt" run
    // that built nothing (the wizard was opened instead) has nothing to copy.
    if (s.powerpointafterbuild && !p.builder.buildstarted) return;
    if (p.builder.buildstarted) {
        e.objdraypowerpoint = s.objdraywizard ? s.objdraywizard : p.builder.objdrayline;
    } else {
        const std::string chartfile = startup::getregistrysetting(p, "draylinefilename", "xxx").toText();
        if (chartfile == "xxx") {
            p.os.desktop->messageBox(noChartFileMessage, platform::MessageButtons::OK);
            startup::Endprogram(p, common::EndReason::failed);
        }
        try {
            e.objdraypowerpoint = startup::draylineFactory(p).bind(chartfile);
        } catch (const common::AppError& error) {
            p.os.desktop->messageBox(error.description + "  Nothing was copied to PowerPoint.",
                                     platform::MessageButtons::OK);
            startup::Endprogram(p, common::EndReason::failed);
        }
    }
    std::int16_t pages = 1;
    bool newPresentation = true;
    try {
        newPresentation =
            common::lcase(
                chartOf(p).DisplayMessageBoxYesNo(newPresentationQuestion, "Drayline Studio").toText()) ==
            "yes";
        chartOf(p).setmiscproperty("IncludeShadingOnPrintsMetafiles", common::Variant(1));
    } catch (const common::AppError& error) {
        say(p, failureText(1, 0, error));
        endcopy(p, common::EndReason::failed);
    }
    if (newPresentation) formatslides(p, pages);
    formatslidesafterselection(p, pages);
}

void formatslides(Program& p, std::int16_t& pages)
{
    PageCopy copy(p, pages);
    try {
        auto powerpoint = createPowerPoint(p);
        powerpoint->setVisible(true);
        auto presentation = powerpoint->presentations()->Add();
        const int count = copy.pagecount();
        const double version = common::val(powerpoint->version());
        for (int page = 1; page <= count; ++page) {
            copy.topage(page);
            const long index = powerpoint->activepresentation()->Slides()->count() + 1;
            auto slide = presentation->Slides()->Add(index, 12);
            copy.slide(slide);
            pastePage(p, *slide, version);
            copy.copied();
        }
    } catch (const common::AppError& error) {
        copy.failed(error);
    }
    copy.done();
}

void formatslidesafterselection(Program& p, std::int16_t& pages)
{
    PageCopy copy(p, pages);
    try {
        auto powerpoint = createPowerPoint(p);
        powerpoint->Activate();
        std::shared_ptr<platform::PowerPointPresentation> presentation;
        try {
            presentation = powerpoint->activepresentation();
        } catch (const common::AppError& error) {
            if (error.number != common::err::objectRequired) throw;
            copy.stop(
                "There is no presentation open in PowerPoint to paste the chart pages after.  Answer Yes "
                "for a new presentation, or open one first.  Nothing was copied.");
        }
        const int count = copy.pagecount();
        const double version = common::val(powerpoint->version());
        long index = powerpoint->ActiveWindow()->View()->Slide()->SlideIndex();
        for (int page = 1; page <= count; ++page) {
            copy.topage(page);
            auto slide = presentation->Slides()->Add(index, 12);
            copy.slide(slide);
            pastePage(p, *slide, version);
            ++index;
            slide->moveto(index);
            copy.copied();
        }
    } catch (const common::AppError& error) {
        copy.failed(error);
    }
    copy.done();
}

void RescalePictures(Program& p, platform::PowerPointSlide&, platform::PowerPointShape& shape)
{
    auto setup = p.existing.objpowerpoint->activepresentation()->PageSetup();
    const float w = static_cast<float>(setup->SlideWidth());
    const float h = static_cast<float>(setup->SlideHeight());
    const float rw = w / static_cast<float>(shape.width());
    const float rh = h / static_cast<float>(shape.Height());
    const float r = rw < rh ? rw : rh;
    if (r == rw)
        shape.setHeight(shape.Height() * r);
    else
        shape.setwidth(shape.width() * r);
    shape.setLeft(w / 2 - shape.width() / 2);
    shape.setTop(h / 2 - shape.Height() / 2);
}

} // namespace existingchart
