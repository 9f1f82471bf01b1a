#pragma once
// The presentation program, reached member by member as the program has always called it:
// the application, its open presentations, their slides and the shapes on a slide. Sizes and
// positions are in points (1/72 inch). Slides and shapes count from 1. A failing member throws
// common::AppError.
#include <memory>
#include <string>

namespace platform {

class PowerPointShape {
  public:
    virtual ~PowerPointShape() = default;
    // A pasted picture keeps its proportions: setting one side scales the other.
    virtual double width() = 0;
    virtual void setwidth(double points) = 0;
    virtual double Height() = 0;
    virtual void setHeight(double points) = 0;
    virtual double Left() = 0;
    virtual void setLeft(double points) = 0;
    virtual double Top() = 0;
    virtual void setTop(double points) = 0;
};

class PowerPointShapes {
  public:
    virtual ~PowerPointShapes() = default;
    virtual long count() = 0;
    virtual std::shared_ptr<PowerPointShape> Item(long index) = 0;
    // The picture on the clipboard as a new shape of the slide; the shape the paste made.
    virtual std::shared_ptr<PowerPointShape> Paste() = 0;
    // As Paste, in a chosen data type (2: as a drawing, with the bitmap beside it).
    virtual std::shared_ptr<PowerPointShape> PasteSpecial(long dataType) = 0;
};

class PowerPointSlide {
  public:
    virtual ~PowerPointSlide() = default;
    virtual long SlideIndex() = 0;
    virtual std::shared_ptr<PowerPointShapes> Shapes() = 0;
    // Moves the slide to that position of its presentation.
    virtual void moveto(long index) = 0;
    // Selects the slide in the window of its presentation, which becomes the active one.
    virtual void Select() = 0;
    // Takes the slide out of its presentation.
    virtual void Delete() = 0;
};

class PowerPointSlides {
  public:
    virtual ~PowerPointSlides() = default;
    virtual long count() = 0;
    virtual std::shared_ptr<PowerPointSlide> Item(long index) = 0;
    // A new slide at that position on the given layout (12: blank).
    virtual std::shared_ptr<PowerPointSlide> Add(long index, long layout) = 0;
};

class PowerPointPageSetup {
  public:
    virtual ~PowerPointPageSetup() = default;
    virtual double SlideWidth() = 0;
    virtual double SlideHeight() = 0;
};

class PowerPointPresentation {
  public:
    virtual ~PowerPointPresentation() = default;
    // The presentation's file with its folder; empty for one that was never saved.
    virtual std::string fullname() = 0;
    virtual std::shared_ptr<PowerPointSlides> Slides() = 0;
    virtual std::shared_ptr<PowerPointPageSetup> PageSetup() = 0;
};

class PowerPointPresentations {
  public:
    virtual ~PowerPointPresentations() = default;
    virtual long count() = 0;
    virtual std::shared_ptr<PowerPointPresentation> Item(long index) = 0;
    // A new, empty presentation, which becomes the active one.
    virtual std::shared_ptr<PowerPointPresentation> Add() = 0;
    // Opens the presentation file, which becomes the active one; fails when it cannot be read.
    virtual std::shared_ptr<PowerPointPresentation> Open(const std::string& path) = 0;
};

// What the active window shows.
class PowerPointView {
  public:
    virtual ~PowerPointView() = default;
    // The slide selected in the window; fails when none is.
    virtual std::shared_ptr<PowerPointSlide> Slide() = 0;
};

class PowerPointWindow {
  public:
    virtual ~PowerPointWindow() = default;
    virtual std::shared_ptr<PowerPointView> View() = 0;
};

class PowerPointApplication {
  public:
    virtual ~PowerPointApplication() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void Activate() = 0;
    // The version as text, "16.0".
    virtual std::string version() = 0;
    virtual std::shared_ptr<PowerPointPresentations> presentations() = 0;
    // Fails when no presentation is open.
    virtual std::shared_ptr<PowerPointPresentation> activepresentation() = 0;
    virtual std::shared_ptr<PowerPointWindow> ActiveWindow() = 0;
};

class PowerPointFactory {
  public:
    virtual ~PowerPointFactory() = default;
    // "PowerPoint.application" (any case); anything else fails with error 429.
    virtual std::shared_ptr<PowerPointApplication> create(const std::string& progId) = 0;
    // At the end of the program: what the presentation program does with what it was given.
    virtual void finish() = 0;
};

} // namespace platform
