#pragma once
// The parts of a new presentation: its own master, one blank layout and a theme, no slides yet.
#include "platform/slides/package.h"

namespace platform::slides {

// 720 x 540 points (10 x 7.5 inches).
Package blankPresentationPackage();

} // namespace platform::slides
