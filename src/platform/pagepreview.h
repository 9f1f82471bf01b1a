#pragma once
// A chart that can draw its current page as a small picture at the size a preview box shows it,
// without the clipboard: the wizard's live preview asks for it after every change it makes.
#include "platform/desktop.h"

namespace platform {

class PagePreview {
  public:
    virtual ~PagePreview() = default;
    // The current page as PNG, fitted into widthPixels by heightPixels (its shape kept).
    virtual Picture previewpicture(int widthPixels, int heightPixels) = 0;
};

} // namespace platform
