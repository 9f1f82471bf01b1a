#pragma once
// One Qt desktop for the whole test program: Qt allows one application per process. It is never
// destroyed, because Qt's test input devices are static and must not outlive the application.
#include "platform/qt/qtdesktop.h"

inline platform::qt::QtDesktop& testDesktop()
{
    static auto* desktop = new platform::qt::QtDesktop;
    return *desktop;
}
